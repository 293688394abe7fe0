/*
 * Runs one GET exchange as a chain of hops under time and size limits. startHop() sends a request,
 * readArrived() collects its body, and hopFinished() either starts the next hop for a redirect or
 * inflates and decodes the body into m_answer. Failures go through fail(), which drops the running
 * hop and shares finish() with success; cancel() takes its own way to emitFinished(). m_finished
 * marks the end and is tested before anything else may end the exchange again. requirePage() then
 * turns a failed answer or an HTTP error status into an exception.
 */
#include "site/SiteReply.h"

#include "site/HttpBody.h"
#include "site/SiteError.h"
#include "site/SiteText.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace quillora::site {

namespace {

// Errors that only say what status the server answered with; the answer itself is read.
bool isStatusError(QNetworkReply::NetworkError error) {
    // Qt keeps its codes for 4xx and 5xx answers in two separate runs of the enum, so a 404 falls
    // in the first range and a 503 in the second.
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

// Failures that happen before the request can have reached the site.
bool failsBeforeSending(QNetworkReply::NetworkError error) {
    // Time-outs and closed connections are left to the default: the request may already have gone
    // out when they occur.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return true;
    default:
        return false;
    }
}

QString reasonText(const QNetworkReply& reply) {
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return SiteText::tr("连接被拒绝");
    case QNetworkReply::RemoteHostClosedError:
        return SiteText::tr("连接被对方关闭，回应不完整");
    case QNetworkReply::HostNotFoundError:
        return SiteText::tr("无法解析主机名 %1").arg(reply.url().host());
    case QNetworkReply::TimeoutError:
        return SiteText::tr("连接超时");
    case QNetworkReply::SslHandshakeFailedError:
        return SiteText::tr("TLS 握手失败，证书未通过校验（%1）").arg(reply.errorString());
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return SiteText::tr("网络不可用");
    default:
        return reply.errorString();
    }
}

QString seconds(std::chrono::milliseconds duration) {
    // Dividing as a double keeps fractions: 30000 ms reads "30" and 1500 ms reads "1.5".
    return QString::number(static_cast<double>(duration.count()) / 1000.0);
}

// The address as the error text shows it: without its query, which may be long.
QString shownAddress(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

bool isRedirect(int status) {
    // Other 3xx codes, such as 304, are not followed and reach the caller as ordinary answers.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// How much of a body Qt may hold unread before it stops reading from the network.
constexpr qint64 ReadWindowBytes = 64 * 1024;

QString megabytes(qint64 bytes) {
    return QString::number(bytes / (1024 * 1024));
}

} // namespace

SiteReply::SiteReply(QNetworkAccessManager& network, const QString& address,
                     QList<HttpHeader> headers, const ExchangeLimits& limits, QObject* parent)
    : QObject(parent)
    , m_network(network)
    , m_headers(std::move(headers))
    , m_limits(limits)
    , m_firstUrl(address, QUrl::TolerantMode) {
    // Compressed answers are inflated here, where the inflated size is capped; asking for
    // them ourselves keeps Qt from inflating on its own.
    const bool callerAsks = std::any_of(m_headers.cbegin(), m_headers.cend(), [](const auto& h) {
        return h.name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
    });
    // Header names are compared without regard to case, so a caller's own "accept-encoding" stands
    // and no second one is added.
    if (!callerAsks) {
        m_headers.append(HttpHeader{"Accept-Encoding", "gzip, deflate"});
    }

    // Restarted by each hop, by arriving headers and by arriving data, so it measures silence and
    // not the total time.
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_limits.idleTimeout);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        fail(SiteText::tr("超过 %1 秒没有收到数据，请求已中止").arg(seconds(m_limits.idleTimeout)),
             true);
    });
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(m_limits.deadline);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(SiteText::tr("超过 %1 秒仍未完成，请求已中止").arg(seconds(m_limits.deadline)), true);
    });

    m_answer.url = m_firstUrl;
    const QString scheme = m_firstUrl.scheme();
    if (!m_firstUrl.isValid() || m_firstUrl.host().isEmpty() ||
        (scheme != u"http" && scheme != u"https")) {
        // Reported from the event loop, once the creator has connected to finished().
        QTimer::singleShot(0, this, [this, address] {
            // cancel() may have ended the exchange before this runs; finishing again would emit
            // finished() twice.
            if (!m_finished) {
                m_answer.error = SiteText::tr("请求失败：地址无效（%1）").arg(address);
                finish();
            }
        });
        return;
    }
    // Started once and not restarted by startHop(), so all redirects share the same time.
    m_deadline.start();
    startHop(m_firstUrl);
}

SiteReply::~SiteReply() {
    abortHop();
}

void SiteReply::cancel() {
    if (m_finished) {
        return;
    }
    // Once a hop went out, the site may have the request, answered or not.
    const bool sent = m_reply != nullptr || m_hops > 0;
    // The sent flag had to be worked out first, because abortHop() below clears m_reply.
    m_finished = true;
    m_idle.stop();
    m_deadline.stop();
    abortHop();
    m_answer.error = SiteText::tr("请求已取消");
    m_answer.mayHaveReachedSite = sent;
    m_answer.cancelled = true;
    QTimer::singleShot(0, this, &SiteReply::emitFinished);
}

void SiteReply::startHop(const QUrl& url) {
    m_answer.url = url;
    QNetworkRequest request(url);
    // Qt must not follow redirects by itself, or hopFinished() could neither count them nor check
    // where they lead.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (const HttpHeader& header : m_headers) {
        request.setRawHeader(header.name, header.value);
    }
    m_body.clear();
    m_reply = m_network.get(request);
    // Ownership moves from the network manager to this object, so a reply cannot outlive the
    // exchange.
    m_reply->setParent(this);
    // Qt stops reading from the network once this much waits unread; readArrived() takes it at
    // once, so the body is held here and judged against the cap as it comes.
    m_reply->setReadBufferSize(ReadWindowBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_idle.start();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // An announced length over the cap ends the exchange before the body is read; a length
        // equal to the cap is still accepted.
        if (length.isValid() && length.toLongLong() > m_limits.maxBodyBytes) {
            failTooLarge();
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &SiteReply::readArrived);
    connect(m_reply, &QNetworkReply::finished, this, &SiteReply::hopFinished);
    // Started before anything arrives, so a connection that hangs is caught as well.
    m_idle.start();
}

void SiteReply::readArrived() {
    m_idle.start();
    while (m_reply && m_reply->bytesAvailable() > 0) {
        // One byte past the cap is enough to know the answer is too large.
        const qint64 room = m_limits.maxBodyBytes + 1 - m_body.size();
        // m_body is within the cap here, so room is at least 1. With a cap of 10 and 4 bytes held,
        // room is 7, and a full read makes 11, which trips the test below.
        const QByteArray chunk = m_reply->read(std::min(room, m_reply->bytesAvailable()));
        if (chunk.isEmpty()) {
            return;
        }
        m_body += chunk;
        if (m_body.size() > m_limits.maxBodyBytes) {
            failTooLarge();
            return;
        }
    }
}

void SiteReply::failTooLarge() {
    fail(SiteText::tr("回应超过 %1 MB，请求已中止").arg(megabytes(m_limits.maxBodyBytes)), true);
}

void SiteReply::abortHop() {
    m_body.clear();
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // abort() emits the reply's finished() signal. Clearing m_reply and disconnecting first
        // keeps that from entering hopFinished() for a hop that was given up.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void SiteReply::hopFinished() {
    if (m_finished || !m_reply) {
        return;
    }
    readArrived(); // whatever came with the end
    // That last read may have passed the cap, in which case fail() has already released m_reply
    // and reported the end.
    if (m_finished) {
        return;
    }
    QNetworkReply& reply = *m_reply;
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply.error();
    // A status error counts as an answer only if a status really arrived. A connection reset after
    // the headers has a status too, but its error is not a status error, so it fails here.
    if (error != QNetworkReply::NoError && !(statusAttribute.isValid() && isStatusError(error))) {
        // After a redirect the first request has been answered, so even a refused connection on a
        // later hop counts as possibly having reached the site.
        fail(reasonText(reply), m_hops > 0 || !failsBeforeSending(error));
        return;
    }
    const int status = statusAttribute.toInt();
    // A redirect status without a Location header falls through and is delivered with its body. A
    // relative Location such as "/my" is resolved against this hop's address.
    if (isRedirect(status) && reply.hasRawHeader("Location")) {
        const QUrl target = reply.url().resolved(
            QUrl::fromEncoded(reply.rawHeader("Location").trimmed(), QUrl::TolerantMode));
        const QString scheme = target.scheme();
        // The count rises before the test: with a limit of 10, ten redirects are followed and the
        // eleventh fails.
        if (++m_hops > m_limits.maxRedirects) {
            fail(SiteText::tr("重定向次数过多"), true);
        } else if (!target.isValid() || target.host().isEmpty() ||
                   (scheme != u"http" && scheme != u"https")) {
            fail(SiteText::tr("重定向地址无效（%1）").arg(shownAddress(target)), true);
        } else if (reply.url().scheme() == u"https" && scheme == u"http") {
            fail(SiteText::tr("拒绝从 HTTPS 重定向到不安全的地址"), true);
        } else {
            // This code runs inside the reply's own finished() signal, so the reply is released
            // with deleteLater() and not deleted at once. Disconnecting it keeps late signals from
            // touching the next hop's body and timer.
            QNetworkReply* done = m_reply;
            m_reply = nullptr;
            done->disconnect(this);
            done->deleteLater();
            startHop(target);
        }
        return;
    }

    // Content-Length counts the bytes on the wire, so the length is compared before inflating; an
    // answer without that header skips the check.
    const QByteArray received = std::exchange(m_body, {});
    // An answer shorter than it announced was cut off, whatever the network layer made of it.
    if (const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
        length.isValid() && received.size() < length.toLongLong()) {
        fail(SiteText::tr("连接被对方关闭，回应不完整"), true);
        return;
    }
    QByteArray body;
    // The inflated size has its own cap, since a small compressed body can grow far beyond what
    // was received.
    switch (inflateBody(received, reply.rawHeader("Content-Encoding"), m_limits.maxInflatedBytes,
                        body)) {
    case InflateStatus::Ok:
        break;
    case InflateStatus::Corrupt:
        fail(SiteText::tr("回应的压缩数据已损坏"), true);
        return;
    case InflateStatus::TooLarge:
        fail(SiteText::tr("解压后的回应超过 %1 MB，请求已中止")
                 .arg(megabytes(m_limits.maxInflatedBytes)),
             true);
        return;
    }
    // The status is stored without judging it, so a 404 ends here as a finished answer with a body
    // and no error.
    m_answer.status = status;
    m_answer.body = decodeBody(body, reply.rawHeader("Content-Type"));
    finish();
}

void SiteReply::fail(const QString& reason, bool mayHaveReachedSite) {
    if (m_finished) {
        return;
    }
    abortHop();
    // The text names the address first asked for, even when a later hop failed; m_answer.url keeps
    // that hop's address.
    m_answer.error = SiteText::tr("请求 %1 失败：%2").arg(shownAddress(m_firstUrl), reason);
    m_answer.mayHaveReachedSite = mayHaveReachedSite;
    finish();
}

void SiteReply::finish() {
    m_finished = true;
    m_idle.stop();
    m_deadline.stop();
    // Still set after a successful last hop; after fail() it is already null.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emitFinished();
}

void SiteReply::emitFinished() {
    Q_EMIT finished(m_answer);
    // Deletion waits for the event loop, so receivers can still use this object while they handle
    // the signal.
    deleteLater();
}

void requirePage(const SiteAnswer& answer) {
    // Tested first because a failed exchange leaves the status at 0, which would pass the HTTP
    // test below.
    if (answer.failed()) {
        throw RequestError(*answer.error);
    }
    if (answer.isHttpError()) {
        throw RequestError(SiteText::tr("请求 %1 失败：站点回应 HTTP %2")
                               .arg(shownAddress(answer.url), QString::number(answer.status)));
    }
}

} // namespace quillora::site
