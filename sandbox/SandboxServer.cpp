#include "sandbox/SandboxServer.h"

#include "sandbox/SandboxConnection.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/WholeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrl>

namespace quillora::sandbox {

namespace {

constexpr qsizetype maxLoggedRequests = 10'000;
const QByteArray sessionCookieName = "sandbox_session";

QString escaped(QStringView text) {
    return SandboxPages::jsonString(text.toString());
}

// A JSONP callback name as the site would accept it; anything else falls back to "jsonp".
QString callbackName(const QString& requested) {
    // Up to 64 characters; "a.b" does not fit, nor does the empty name of a request without the
    // parameter.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return valid.match(requested).hasMatch() ? requested : QStringLiteral("jsonp");
}

SandboxResponse scriptAnswer(const QString& callback, const QString& json) {
    SandboxResponse response;
    response.contentType = "application/javascript; charset=utf-8";
    response.body = SandboxPages::jsonpAnswer(callbackName(callback), json);
    return response;
}

} // namespace

SandboxServer::SandboxServer(SandboxData data, QObject* parent)
    : QObject(parent)
    , m_data(std::move(data)) {
    m_started.start();
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied until it
        // gives null.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // The last callback counts down what handle() counted up. It holds its own reference
            // to the load, because child connections are deleted by the QObject base after the
            // members are gone.
            new SandboxConnection(
                socket, [this](const ReceivedRequest& request) { return handle(request); },
                [load = m_load] { --load->inProgress; }, this);
        }
    });
}

bool SandboxServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

void SandboxServer::close() {
    m_server.close();
}

// The port is 0 unless the server is listening, so listen() must have succeeded before this
// address or a redirect built on it is of use.
QString SandboxServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

QString SandboxServer::sessionToken() const {
    // Stable for a member, so that a login kept by a browser profile survives a restart.
    QByteArray seed = m_data.member.name.toUtf8() + "/quillora-sandbox";
    // Generation 0 adds nothing; expireLogins() makes the seed end in "/1", then "/2", which
    // changes the token. The counter is not saved, so a new server starts with the first token
    // again.
    if (m_loginGeneration > 0) {
        seed += '/' + QByteArray::number(m_loginGeneration);
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(32));
}

// A prefix set before moves to the end of the list, and handle() takes the last match, so the
// latest setting wins. A delay of zero is stored too and overrides the general one.
void SandboxServer::setAnswerDelay(const QString& pathPrefix, std::chrono::milliseconds delay) {
    m_pathDelays.removeIf([&](const auto& entry) { return entry.first == pathPrefix; });
    m_pathDelays.append({pathPrefix, delay});
}

QNetworkCookie SandboxServer::sessionCookie() const {
    QNetworkCookie cookie(sessionCookieName, sessionToken().toLatin1());
    cookie.setDomain(QStringLiteral("127.0.0.1"));
    cookie.setPath(QStringLiteral("/"));
    cookie.setHttpOnly(true);
    return cookie;
}

// The tab-separated fields are domain, subdomains, path, secure, expiry, name and value. Expiry 0
// marks a session cookie, and the "#HttpOnly_" prefix is read as a flag, not as a comment.
QByteArray SandboxServer::netscapeCookies() const {
    return "# Netscape HTTP Cookie File\n#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\t" +
           sessionCookieName + '\t' + sessionToken().toLatin1() + '\n';
}

std::optional<QString> SandboxServer::writeCookiesFile(const QString& path) const {
    return writeWholeFile(path, netscapeCookies());
}

void SandboxServer::setFault(const QString& pathPrefix, Fault fault) {
    m_faults.removeIf([&](const auto& entry) { return entry.first == pathPrefix; });
    if (fault != Fault::None) {
        m_faults.append({pathPrefix, fault});
    }
}

// The first match in the list wins, the reverse of the delays. The path is compared as sent, while
// route() decodes it first.
Fault SandboxServer::faultFor(const QByteArray& path) const {
    const QString text = QString::fromUtf8(path);
    for (const auto& [prefix, fault] : m_faults) {
        if (text.startsWith(prefix)) {
            return fault;
        }
    }
    return Fault::None;
}

bool SandboxServer::loggedIn(const ReceivedRequest& request) const {
    const QByteArray token = sessionToken().toLatin1();
    // Goes through the headers itself because header() would give just the first Cookie line.
    for (const auto& [name, value] : request.headers) {
        if (name.compare("Cookie", Qt::CaseInsensitive) != 0) {
            continue;
        }
        for (const QByteArray& pair : value.split(';')) {
            const QByteArray trimmed = pair.trimmed();
            if (trimmed == sessionCookieName + '=' + token) {
                return true;
            }
        }
    }
    return false;
}

SandboxResponse SandboxServer::redirect(const QString& location) const {
    SandboxResponse response;
    response.status = 302;
    response.headers.append({"Location", location.toUtf8()});
    response.body = QStringLiteral("<html><body>Redirecting</body></html>");
    return response;
}

SandboxResponse SandboxServer::redirectToLogin() const {
    QString from = baseUrl() + QStringLiteral("/my");
    // Encoded so that the address travels as one query value: ":/" becomes "%3A%2F", and
    // formFields() turns it back.
    from.replace(u':', QStringLiteral("%3A")).replace(u'/', QStringLiteral("%2F"));
    return redirect(baseUrl() + QStringLiteral("/account/login?from=") + from);
}

SandboxResponse SandboxServer::handle(const ReceivedRequest& request) {
    // Logged before any fault is applied, so a dropped or failed request shows up in requests()
    // too. The oldest entry goes when the list is full.
    if (m_requests.size() >= maxLoggedRequests) {
        m_requests.removeFirst();
    }
    m_requests.append(request);
    updateTooEarly();
    m_load->most = std::max(m_load->most, ++m_load->inProgress);
    const Fault fault = faultFor(request.path());
    // These two return before route(), so a post changes nothing, and the answer delay does not
    // apply.
    if (fault == Fault::ServerError || fault == Fault::UriTooLong) {
        SandboxResponse response;
        response.status = fault == Fault::ServerError ? 500 : 414;
        response.body = SandboxPages::serverErrorPage();
        return response;
    }
    // The request takes effect before the fault: in the three cases below an accepted comment is
    // stored although its answer is lost or replaced.
    SandboxResponse response = route(request);
    response.fault = fault;
    switch (fault) {
    case Fault::DropOnce: {
        const QString path = QString::fromUtf8(request.path());
        // Clears every entry that fits this path, whatever its fault, so a repeated request is
        // answered; this response itself carries the plain Drop.
        m_faults.removeIf([&](const auto& entry) { return path.startsWith(entry.first); });
        response.fault = Fault::Drop;
        break;
    }
    case Fault::BadGatewayAfterWork:
        response.status = 502;
        response.contentType = "text/html; charset=utf-8";
        response.body = SandboxPages::serverErrorPage();
        response.fault = Fault::None;
        break;
    case Fault::UnknownAfterWork:
        response.contentType = "text/html; charset=utf-8";
        response.body = QStringLiteral("<html><body>系统维护中</body></html>");
        response.fault = Fault::None;
        break;
    default:
        break;
    }
    response.delay = m_answerDelay;
    const QString path = QString::fromUtf8(request.path());
    // There is no break, so the last match counts: "/my" at 100 ms followed by "/my/downloads" at
    // 500 ms gives the history 500 ms, the other order 100 ms.
    for (const auto& [prefix, delay] : m_pathDelays) {
        if (path.startsWith(prefix)) {
            response.delay = delay;
        }
    }
    return response;
}

SandboxResponse SandboxServer::route(const ReceivedRequest& request) {
    // Nine digits at most keep toInt() within an int. A path without a number is page 1, and
    // qMax() below turns page 0 into 1.
    static const QRegularExpression historyPath(QStringLiteral("^/my/downloads(?:/(\\d{1,9}))?$"));
    static const QRegularExpression threadPath(
        QStringLiteral("^/index\\.php/comment/get_comment_data/([^/]*)/1$"));
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(request.path()));

    if (path == u"/account/login") {
        if (request.method == "POST") {
            return loginSubmit(request);
        }
        SandboxResponse response;
        response.body = SandboxPages::loginPage(request.queryField(u"from"), m_data.member.name,
                                                m_data.loginSubmitsItself);
        return response;
    }
    if (path == u"/logout") {
        SandboxResponse response = redirectToLogin();
        // Makes the browser drop its cookie; the token itself is accepted until expireLogins()
        // changes it.
        response.headers.append({"Set-Cookie", sessionCookieName + "=; Path=/; Max-Age=0"});
        return response;
    }
    if (path == u"/index.php/comment/post_comment") {
        return postComment(request);
    }
    if (const auto thread = threadPath.match(path); thread.hasMatch()) {
        return commentData(request, thread.captured(1));
    }
    if (path == u"/my") {
        if (!loggedIn(request)) {
            return redirectToLogin();
        }
        SandboxResponse response;
        response.body = SandboxPages::personalPage(m_data.member, baseUrl());
        return response;
    }
    if (const auto history = historyPath.match(path); history.hasMatch()) {
        if (!loggedIn(request)) {
            return redirectToLogin();
        }
        SandboxResponse response;
        const int number = history.hasCaptured(1) ? history.captured(1).toInt() : 1;
        response.body = SandboxPages::historyPage(m_data, qMax(1, number));
        return response;
    }
    // Checked last, so the fixed paths win over a resource link. No login is asked for, and a
    // deleted resource ends in the 404 below.
    if (const SandboxResource* resource = m_data.findByLink(path);
        resource != nullptr && resource->kind != BlockKind::Deleted) {
        SandboxResponse response;
        response.body = SandboxPages::resourcePage(*resource);
        return response;
    }
    SandboxResponse response;
    response.status = 404;
    response.body = SandboxPages::notFoundPage();
    return response;
}

void SandboxServer::updateTooEarly() {
    const qint64 elapsed = m_started.elapsed();
    for (SandboxResource& r : m_data.resources) {
        if (r.kind != BlockKind::TooEarly || !r.ratableAfter) {
            continue;
        }
        const qint64 left = r.ratableAfter->count() - elapsed;
        if (left <= 0) {
            r.kind = BlockKind::Pending;
            r.ratableAfter.reset();
        } else {
            // Rounds up, so a running wait does not show 0: 60'000 ms left give 1 minute, 60'001
            // give 2.
            r.minutesToWait = static_cast<int>((left + 59'999) / 60'000);
        }
    }
}

// Any name and password log in; the form is read just for the return address. The slash after
// baseUrl() makes the port match to its last digit.
SandboxResponse SandboxServer::loginSubmit(const ReceivedRequest& request) {
    QString from;
    for (const auto& [name, value] : request.formFields(request.body)) {
        if (name == u"from") {
            from = value;
        }
    }
    // Only addresses of this site are followed after the login.
    const QString target =
        from.startsWith(baseUrl() + u'/') ? from : baseUrl() + QStringLiteral("/my");
    SandboxResponse response = redirect(target);
    response.headers.append({"Set-Cookie", sessionCookieName + '=' + sessionToken().toLatin1() +
                                               "; Path=/; Max-Age=2592000; HttpOnly"});
    return response;
}

SandboxResponse SandboxServer::commentData(const ReceivedRequest& request,
                                           const QString& resourceId) const {
    const QString callback = request.queryField(u"jsonpcallback");
    const SandboxResource* resource = nullptr;
    for (const SandboxResource& r : m_data.resources) {
        if (r.id == resourceId) {
            resource = &r;
        }
    }
    if (resource == nullptr) {
        return scriptAnswer(callback, QStringLiteral("{\"succ\":0,\"data\":null}"));
    }
    // The markup goes in with the last arg(), so percent signs in comments are not taken for
    // placeholders.
    return scriptAnswer(callback, QStringLiteral("{\"succ\":1,\"data\":{\"total\":%1,\"html\":%2}}")
                                      .arg(resource->comments.size())
                                      .arg(SandboxPages::jsonString(
                                          SandboxPages::threadHtml(*resource, baseUrl()))));
}

std::optional<QString> SandboxServer::keepStateIn(const QString& path) {
    // Set before reading, so later comments are written there even when the read fails.
    m_statePath = path;
    QString error;
    std::optional<SandboxState> kept = SandboxState::read(path, &error);
    if (!kept) {
        m_state = {};
        if (error.isEmpty()) {
            return std::nullopt; // nothing kept yet
        }
        return QStringLiteral("%1 cannot be read (%2): starting afresh")
            .arg(QDir::toNativeSeparators(path), error);
    }
    m_state = std::move(*kept);
    m_state.applyTo(m_data);
    if (m_state.lastAccepted) {
        // A QElapsedTimer cannot start in the past, so the comment's age is kept beside it:
        // accepted 20 s ago, it leaves 40 s of a 60 s interval. A clock set back would give a
        // negative age, which is taken as 0.
        m_lastAccepted.start();
        m_acceptedBefore = std::chrono::milliseconds(
            std::max<qint64>(0, m_state.lastAccepted->msecsTo(QDateTime::currentDateTimeUtc())));
    }
    return std::nullopt;
}

bool SandboxServer::withinCommentInterval() const {
    return m_lastAccepted.isValid() && m_lastAccepted.elapsed() + m_acceptedBefore.count() <
                                           static_cast<qint64>(m_commentInterval.count());
}

void SandboxServer::keepAcceptedComment(const QString& resourceId, const SandboxComment& comment) {
    if (m_statePath.isEmpty()) {
        return;
    }
    m_state.posts.append({resourceId, comment});
    m_state.lastAccepted = QDateTime::currentDateTimeUtc();
    // A failed write is just logged: the comment stands in memory and the client is still told of
    // success.
    if (const auto error = m_state.write(m_statePath)) {
        qWarning().noquote() << QStringLiteral("quillora-sandbox: cannot keep the state in %1: %2")
                                    .arg(QDir::toNativeSeparators(m_statePath), *error);
    }
}

SandboxResponse SandboxServer::postComment(const ReceivedRequest& request) {
    const QString callback = request.queryField(u"jsonpcallback");
    // A fixed answer skips all the checks and stores no comment. replace() works on a copy, so the
    // placeholder is there for the next request.
    if (m_data.postAnswer) {
        SandboxResponse response;
        response.contentType = "application/javascript; charset=utf-8";
        response.body = QString(*m_data.postAnswer).replace(QStringLiteral("{callback}"), callback);
        return response;
    }
    // Each refusal returns before anything changes, so a refused post does not restart the
    // interval.
    const auto refuse = [&](QStringView message) {
        return scriptAnswer(callback,
                            QStringLiteral("{\"succ\":0,\"msg\":%1}").arg(escaped(message)));
    };
    if (!loggedIn(request)) {
        return refuse(u"请先登录");
    }
    SandboxResource* resource = m_data.findById(request.queryField(u"sourceid"));
    if (resource == nullptr || resource->kind == BlockKind::Deleted) {
        return refuse(u"资源不存在");
    }
    if (resource->kind == BlockKind::TooEarly) {
        return refuse(u"下载后10分钟内不能评论");
    }
    const QString content = request.queryField(u"content");
    const QString rating = request.queryField(u"rating");
    if (content.trimmed().isEmpty()) {
        return refuse(u"评论内容不能为空");
    }
    // The size test comes first because rating[0] needs a character; "0", "6" and "10" are
    // refused.
    if (rating.size() != 1 || rating[0] < u'1' || rating[0] > u'5') {
        return refuse(u"请选择评分");
    }
    // The comments are searched as well, for data that holds one by the member without the kind
    // being Rated.
    const bool commented =
        resource->kind == BlockKind::Rated ||
        std::any_of(resource->comments.cbegin(), resource->comments.cend(),
                    [&](const SandboxComment& c) { return c.user == m_data.member.name; });
    if (commented) {
        return refuse(u"您已经发表过评论");
    }
    if (withinCommentInterval()) {
        return refuse(u"两次评论需要间隔60秒");
    }
    m_lastAccepted.start();
    // An age left from an earlier run would shorten the next interval.
    m_acceptedBefore = std::chrono::milliseconds(0);
    const SandboxComment comment{
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        m_data.member.name, content};
    resource->kind = BlockKind::Rated;
    resource->comments.prepend(comment);
    keepAcceptedComment(resource->id, comment);
    return scriptAnswer(callback,
                        QStringLiteral("{\"succ\":1,\"msg\":%1}").arg(escaped(u"评论成功")));
}

} // namespace quillora::sandbox
