#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "site/SiteReply.h"

namespace quillora::site {

class BlockingRequest;
struct SiteAddresses;

// Unknown: the answer was cut off, never came, or was a server error after the request may have
// reached the site, so the comment may or may not have been stored. Unrecognised: an answer that
// is not the script the post asked for, or says neither yes nor no. NotLoggedIn: the site wants a
// login first. Rejected: the site refused the request (an HTTP 4xx status) or the comment (its
// answer says so, for a reason of its own): nothing was stored. Failed: the request did not go
// out (no connection, an address that is no site path).
enum class PostOutcome {
    Posted,
    AlreadyCommented,
    TooSoon,
    Unrecognised,
    Unknown,
    NotLoggedIn,
    Rejected,
    Failed
};

// The longest comment the site's comment box takes, in characters.
inline constexpr qsizetype MaxCommentLength = 500;

// The comment as the post's query carries it: UTF-8, letters, digits and !$'()*-._@ as they
// are, a space as "+", every other byte as %XX (upper-case hex). Stops at the first zero byte.
QByteArray encodeCommentField(const QString& comment);

// What the site's answer to a post says.
struct PostAnswer {
    PostOutcome outcome = PostOutcome::Unrecognised;
    QString message; // "msg" of a refusal, decoded; may be empty
};

// Reads the answer to a post as the script the post asked for: `callback` (the post's
// jsonpcallback) wrapping one JSON object whose "succ" is 1 (Posted) or 0 (a refusal, read by its
// "msg": the already-commented and too-soon texts, any text that asks for a login, or another
// reason, Rejected). Anything else is Unrecognised.
PostAnswer readPostAnswer(const QString& answer, const QString& callback);
PostOutcome classifyPostAnswer(const QString& answer, const QString& callback);

// The outcome's name as the CLI prints it: "Posted", "AlreadyCommented", ...
QString postOutcomeName(PostOutcome outcome);

// The exchange that posts a comment: its address and its headers in the order the site gets
// them. Throws RequestError when the link is not a site path, names no resource id
// (resourceIdFromLink()) or another one than `resourceId`.
struct PostExchange {
    QString address;
    QList<HttpHeader> headers;
    QString callback; // the script the answer must call
};
PostExchange postExchange(const SiteAddresses& addresses, const QString& resourceId,
                          const QString& link, const QString& comment, const QString& rating);

// What a post's answer says (readPostAnswer() with the post's callback); an answer that ends on
// the site's login page is NotLoggedIn, a server error (5xx) Unknown, a refused request (4xx)
// Rejected. Throws RequestError when the exchange failed before the request can have reached the
// site.
PostOutcome postOutcomeOf(const SiteAnswer& answer, const SiteAddresses& addresses,
                          const QString& callback);

// Why an answer of that outcome does not say the comment went in, for the member: the failure,
// the HTTP status, or the reason a refusal gives; empty when it says nothing more than the
// outcome.
QString postAnswerProblem(const SiteAnswer& answer, const QString& callback);

// The message the site's answer to a post carries for the member ("msg" of its JSON, decoded:
// "评论内容不能为空"), without the script around it; none when the answer carries none.
std::optional<QString> postAnswerMessage(const QString& answer);

// Sends one star rating with a comment for a resource. Throws RequestError as postExchange()
// does, or when the exchange fails before the request can have reached the site.
PostOutcome postComment(BlockingRequest& request, const SiteAddresses& addresses,
                        const QString& resourceId, const QString& link, const QString& comment,
                        const QString& rating);

} // namespace quillora::site
