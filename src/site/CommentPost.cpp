/*
 * Posts a comment with a rating and sorts the site's answer into an outcome. postExchange() checks
 * the link and builds address, headers and callback name without sending anything; the request
 * then goes out, and postOutcomeOf() judges the answer by transport, address and status before its
 * script is read. The callback name ties the steps together, since an answer counts only when it
 * is wrapped in that name. postComment() runs the whole path over a blocking request, while the
 * separate steps let another caller do its own sending.
 */
#include "site/CommentPost.h"

#include "site/BlockingRequest.h"
#include "site/ResourceFetch.h"
#include "site/ResourcePageReader.h"
#include "site/ScriptText.h"
#include "site/SiteAddresses.h"
#include "site/SiteError.h"
#include "site/SitePatterns.h"
#include "site/SiteSession.h"
#include "site/SiteText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace quillora::site {

QByteArray encodeCommentField(const QString& comment) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = comment.toUtf8();
    QByteArray field;
    // Room for the worst case, in which each byte becomes three characters.
    field.reserve(utf8.size() * 3);
    for (const char byte : utf8) {
        // char may be signed: the byte E5 would then be negative and useless as an index into
        // `hex`.
        const auto c = static_cast<unsigned char>(byte);
        // The field ends at a NUL character; text after it is not sent.
        if (c == 0) {
            break;
        }
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '!' || c == '$' || c == '\'' ||
                           c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_' ||
                           c == '@';
        if (plain) {
            field += static_cast<char>(c);
        } else if (c == ' ') {
            // A real plus sign is not in the plain set and becomes %2B, so the two stay distinct.
            field += '+';
        } else {
            field += '%';
            // High half first: 好 is E5 A5 BD in UTF-8 and becomes %E5%A5%BD.
            field += hex[c >> 4];
            field += hex[c & 0x0F];
        }
    }
    return field;
}

// Unwraps the script to its JSON object and reads `succ` and `msg`. With the callback "cb", the
// answer cb({"succ":1}); loses its semicolon, then the name and brackets, and leaves {"succ":1},
// which means Posted. An answer of any other shape returns early with the outcome `read` started
// with.
PostAnswer readPostAnswer(const QString& answer, const QString& callback) {
    PostAnswer read;
    QStringView script = QStringView(answer).trimmed();
    if (script.endsWith(u';')) {
        script = script.chopped(1).trimmed();
    }
    // The size test makes sure that the two brackets are separate characters and comes before the
    // indexing. "cb()" passes here, but its empty inside then fails as JSON.
    if (callback.isEmpty() || !script.startsWith(callback) || !script.endsWith(u')') ||
        script.size() < callback.size() + 2 || script[callback.size()] != u'(') {
        return read;
    }
    const QStringView inside = script.sliced(callback.size() + 1).chopped(1);
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(inside.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        return read;
    }
    const QJsonObject object = json.object();
    const QJsonValue succ = object.value(u"succ");
    // Only a JSON number counts; "1" in quotes is not taken as success.
    if (!succ.isDouble()) {
        return read;
    }
    // The default of -1 also stands for a number that is not whole, such as 0.5, which then
    // matches neither 1 nor 0.
    if (succ.toInteger(-1) == 1) {
        read.outcome = PostOutcome::Posted;
        return read;
    }
    if (succ.toInteger(-1) != 0) {
        return read;
    }
    read.message = object.value(u"msg").toString();
    // The first phrase found decides, so the order matters for a message that holds more than one.
    // A refusal with none of them, or with no message, is Rejected.
    if (read.message.contains(PostRefusals::AlreadyCommented)) {
        read.outcome = PostOutcome::AlreadyCommented;
    } else if (read.message.contains(PostRefusals::TooSoon)) {
        read.outcome = PostOutcome::TooSoon;
    } else if (read.message.contains(PostRefusals::LoginWanted)) {
        read.outcome = PostOutcome::NotLoggedIn;
    } else {
        read.outcome = PostOutcome::Rejected;
    }
    return read;
}

PostOutcome classifyPostAnswer(const QString& answer, const QString& callback) {
    return readPostAnswer(answer, callback).outcome;
}

QString postOutcomeName(PostOutcome outcome) {
    switch (outcome) {
    case PostOutcome::Posted:
        return QStringLiteral("Posted");
    case PostOutcome::AlreadyCommented:
        return QStringLiteral("AlreadyCommented");
    case PostOutcome::TooSoon:
        return QStringLiteral("TooSoon");
    case PostOutcome::Unknown:
        return QStringLiteral("Unknown");
    case PostOutcome::NotLoggedIn:
        return QStringLiteral("NotLoggedIn");
    case PostOutcome::Rejected:
        return QStringLiteral("Rejected");
    case PostOutcome::Failed:
        return QStringLiteral("Failed");
    // Shares the return below, which also gives a value outside the enumeration a name. With no
    // default label, the compiler can warn when a new outcome is not handled here.
    case PostOutcome::Unrecognised:
        break;
    }
    return QStringLiteral("Unrecognised");
}

PostExchange postExchange(const SiteAddresses& addresses, const QString& resourceId,
                          const QString& link, const QString& comment, const QString& rating) {
    // The checks come before the address is built, so a bad link or a resource number that does
    // not match it throws with nothing sent.
    requireSitePath(link);
    const QString linkId = resourceIdFromLink(link);
    if (linkId.isEmpty()) {
        throw RequestError(unrecognisedLinkReason(link));
    }
    if (resourceId != linkId) {
        throw RequestError(SiteText::tr("资源编号“%1”与资源链接所指的资源 %2 不符，未发出请求")
                               .arg(resourceId.left(40), linkId));
    }
    const QByteArray field = encodeCommentField(comment);
    const QString t1 = currentTimeMillis();
    const QString t2 = currentTimeMillis();
    const QString address = addresses.commentPost(resourceId, field, rating, t1, t2);
    // Made from the same t1 as the address. With another time the name would differ, and
    // readPostAnswer() would not accept the answer.
    const QString callback = SiteAddresses::commentPostCallback(t1);
    const QList<HttpHeader> headers = {
        {"Accept-Language", "zh-cn"},
        {"Referer", addresses.commentReferer(link).toUtf8()},
        {"Content-Type", "application/x-www-form-urlencoded"},
        {"Accept", "text/javascript, application/javascript, */*"},
        {"x-requested-with", "XMLHttpRequest"},
        {"Accept-Encoding", "gzip, deflate"},
        {"Connection", "Keep-Alive"},
    };
    return {address, headers, callback};
}

PostOutcome postOutcomeOf(const SiteAnswer& answer, const SiteAddresses& addresses,
                          const QString& callback) {
    if (answer.failed()) {
        // Once the request may have arrived, the comment may be stored, and Unknown keeps that
        // doubt for the caller. An exception therefore means that the post did not reach the site.
        if (answer.mayHaveReachedSite) {
            return PostOutcome::Unknown;
        }
        throw RequestError(*answer.error);
    }
    // Tested before status and body, because a login page served with status 200 would otherwise
    // be read as a script and not be seen as a lost login.
    if (addresses.isLoginPage(answer.url)) {
        return PostOutcome::NotLoggedIn;
    }
    if (answer.status >= 500) {
        return PostOutcome::Unknown; // the site may have stored it before it failed
    }
    // Only 400 to 499 and codes beneath 500 get this far: a 404 is Rejected, a 503 has already
    // become Unknown.
    if (answer.status >= 400) {
        return PostOutcome::Rejected;
    }
    return classifyPostAnswer(answer.body, callback);
}

// Gives the text to show for a failure, an HTTP error or a plain rejection. It is empty for the
// other outcomes, among them AlreadyCommented and TooSoon, which the outcome itself tells.
QString postAnswerProblem(const SiteAnswer& answer, const QString& callback) {
    if (answer.failed()) {
        return *answer.error;
    }
    if (answer.isHttpError()) {
        return SiteText::tr("站点回应 HTTP %1").arg(answer.status);
    }
    const PostAnswer read = readPostAnswer(answer.body, callback);
    if (read.outcome == PostOutcome::Rejected) {
        const QString message = read.message.simplified();
        return message.isEmpty() ? SiteText::tr("站点没有说明原因") : message;
    }
    return {};
}

std::optional<QString> postAnswerMessage(const QString& answer) {
    // Searches the raw answer, so it finds a message even where readPostAnswer() rejects the
    // wrapping. An escaped quote does not end the match.
    static const QRegularExpression message(
        QStringLiteral(R"re("msg"\s*:\s*("(?:[^"\\]|\\.)*"))re"));
    const QRegularExpressionMatch match = message.match(answer);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // The JSON string as JSON reads it: \uXXXX, \/ and the other escapes decoded.
    const QJsonDocument decoded = QJsonDocument::fromJson('[' + match.captured(1).toUtf8() + ']');
    // QJsonDocument wants an array or object at the top, hence the brackets around the string. A
    // string that does not parse gives an empty text here and so no message.
    const QString text = decoded.array().at(0).toString().simplified();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// Throws RequestError when the checks fail or the request did not reach the site; whatever else
// happens comes back as an outcome.
PostOutcome postComment(BlockingRequest& request, const SiteAddresses& addresses,
                        const QString& resourceId, const QString& link, const QString& comment,
                        const QString& rating) {
    const PostExchange post = postExchange(addresses, resourceId, link, comment, rating);
    const SiteAnswer answer = request.exchange(post.address, post.headers);
    const PostOutcome outcome = postOutcomeOf(answer, addresses, post.callback);
    // A request over a bare network access has no session to tell.
    if (SiteSession* session = request.session(); session != nullptr &&
                                                  outcome == PostOutcome::NotLoggedIn &&
                                                  !session->landedOnLoginPage(answer)) {
        session->reportLoginLost(); // the site's refusal says so; the login page told already
    }
    return outcome;
}

} // namespace quillora::site
