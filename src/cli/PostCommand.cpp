// quillora-cli post: one comment, through the Poster as the window posts it.
#include "cli/Commands.h"
#include "cli/JsonWriter.h"
#include "cli/SiteSetup.h"
#include "cli/Text.h"

#include "core/MemberSession.h"
#include "core/posting/CommentPacer.h"
#include "core/posting/PostOutcomes.h"
#include "site/CommentPost.h"
#include "site/ResourcePageReader.h"
#include "site/ScriptText.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"

#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace quillora::cli {

using namespace quillora::site;

namespace {

// The site's answer on one line, decoded as the site's scripts would, at most 200 characters.
QString answerLine(const QString& body) {
    constexpr qsizetype longest = 200;
    QString line = unescapeUnicode(u'\r' + body);
    if (line.isEmpty()) {
        line = body;
    }
    line = line.simplified();
    if (line.isEmpty()) {
        return Text::tr("(an empty answer)");
    }
    if (line.size() > longest) {
        line = line.left(longest) + u'…';
    }
    return line;
}

// One line on why a post's outcome is not Posted: the outcome's line, or, where the answer
// says more (an HTTP error, the site's reason), that.
QString notPostedReason(PostOutcome outcome, const SiteAnswer& answer) {
    if (outcome == PostOutcome::Unknown && answer.isHttpError()) {
        return Text::tr("the site answered HTTP %1; the comment may or may not have been stored "
                        "(look at the resource's page before posting again)")
            .arg(answer.status);
    }
    if (outcome == PostOutcome::Rejected && answer.isHttpError()) {
        return Text::tr("not posted: the site refused the request (HTTP %1)").arg(answer.status);
    }
    if (outcome == PostOutcome::Rejected) {
        if (const auto message = postAnswerMessage(answer.body)) {
            return Text::tr("not posted: the site refused the comment, saying “%1”").arg(*message);
        }
    }
    const char* line = core::postOutcomeInfo(outcome).postLine;
    if (*line == '\0' || outcome == PostOutcome::Unrecognised) {
        return Text::tr(core::postOutcomeInfo(PostOutcome::Unrecognised).postLine)
            .arg(answerLine(answer.body));
    }
    return Text::tr(line);
}

// Tells `member` who is logged in, as the login probe finds it, so that the post goes in their
// journal. No request goes out when no cookie would go with it (the site then refuses the post
// for want of a login). Returns why the member could not be read.
std::optional<QString> logInJournalMember(core::MemberSession& member, OpenedSession& opened) {
    const QString personalPage = opened.session->addresses().personalPage();
    if (opened.session->cookieJar().cookiesForUrl(QUrl(personalPage)).isEmpty()) {
        return std::nullopt;
    }
    try {
        requirePage(probedLogin(opened).answer);
        recogniseProbedMember(opened, member.account());
    } catch (const RequestError& error) {
        return error.text();
    }
    return std::nullopt;
}

} // namespace

int runPost(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    if (args.size() != 4) {
        return usage(io, Text::tr("post takes ID LINK RATING COMMENT"));
    }
    const QString& link = args[1];
    const QString& rating = args[2];
    if (!isSitePath(link)) {
        return usage(io,
                     Text::tr("post: LINK must begin with \"/\" and hold no control characters"));
    }
    if (const QString linkId = resourceIdFromLink(link); linkId.isEmpty() || linkId != args[0]) {
        return usage(io, Text::tr("post: ID must be the resource LINK names (the digits that end "
                                  "its last path segment); nothing was sent"));
    }
    if (rating.size() != 1 || rating[0] < u'1' || rating[0] > u'5') {
        return usage(io, Text::tr("post: RATING must be one digit from 1 to 5"));
    }
    if (args[3].trimmed().isEmpty()) {
        return usage(io, Text::tr("post: COMMENT is empty; the site takes no empty comment, "
                                  "nothing was sent"));
    }
    if (args[3].size() > MaxCommentLength) {
        return usage(io, Text::tr("post: COMMENT has %1 characters; the site takes at most %2")
                             .arg(args[3].size())
                             .arg(MaxCommentLength));
    }
    OpenedSession opened = openSession(options, io);
    if (!opened.session) {
        return opened.exitCode;
    }
    const auto& session = opened.session;
    // The site's minute is one for the window and every run: what is left of it is waited out,
    // and the time this post leaves is kept before it goes; the post goes in the member's
    // journal.
    core::MemberSession member(*session, memberOptions(*session, options));
    const auto warn = [&io](const QString& reason) {
        io.err(QStringLiteral("quillora-cli: post: ") + reason);
    };
    core::Poster& poster = member.poster();
    QObject::connect(&poster, &core::Poster::keepFailed, &member, warn);
    QObject::connect(&member, &core::MemberSession::journalProblem, &member, warn);
    if (const auto problem = logInJournalMember(member, opened)) {
        return failed(
            io,
            QStringLiteral("post: ") +
                Text::tr("the comment cannot be journalled, nothing was sent: %1").arg(*problem));
    }
    const CommentTarget target{.resourceId = args[0], .link = link, .title = {}};
    std::optional<PostOutcome> outcome;
    QString error;
    QEventLoop answered;
    QObject::connect(&poster, &core::Poster::answered, &answered,
                     [&](const CommentTarget&, PostOutcome what, const QString& why) {
                         outcome = what;
                         error = why;
                         answered.quit();
                     });
    // Cleared under the lock every program on the profile shares; another program clearing one
    // at this moment holds it for milliseconds.
    while (!poster.post(target, args[3], rating)) {
        const core::PostClearance& clearance = poster.clearance();
        if (clearance.status == core::PostClearance::Status::Refused) {
            return failed(io, QStringLiteral("post: ") +
                                  Text::tr("nothing was sent: %1").arg(clearance.reason));
        }
        QEventLoop wait;
        if (clearance.status == core::PostClearance::Status::LockBusy) {
            QTimer::singleShot(core::PostClearance::LockRetry, &wait, &QEventLoop::quit);
        } else {
            io.err(QStringLiteral("quillora-cli: post: ") +
                   Text::tr("waiting %1 s (the site takes one comment a minute)")
                       .arg(member.pacer().secondsLeft()));
            QObject::connect(&member.pacer(), &core::CommentPacer::countdownChanged, &wait,
                             [&](int seconds) {
                                 if (seconds == 0) {
                                     wait.quit();
                                 }
                             });
        }
        wait.exec();
    }
    if (!outcome) {
        answered.exec();
    }
    if (*outcome == PostOutcome::Failed) {
        return failed(io, QStringLiteral("post: ") + error); // it never left
    }
    io.out(JsonWriter()
               .beginObject()
               .key(u"outcome")
               .value(postOutcomeName(*outcome))
               .endObject()
               .finish());
    if (*outcome != PostOutcome::Posted) {
        io.err(QStringLiteral("quillora-cli: post: ") +
               notPostedReason(*outcome, poster.lastAnswer()));
        return ExitNotPosted;
    }
    return ExitOk;
}

} // namespace quillora::cli
