#include "cli/Commands.h"
#include "cli/JsonWriter.h"
#include "cli/SiteSetup.h"
#include "cli/Text.h"
#include "cli/TextTable.h"

#include "core/MemberSession.h"
#include "core/account/KeptLogin.h"
#include "core/files/KeptFile.h"
#include "core/posting/CommentPacer.h"
#include "core/posting/PostOutcomes.h"
#include "core/posting/SessionClock.h"
#include "site/BlockingRequest.h"
#include "site/CommentPost.h"
#include "site/CommentPostJob.h"
#include "site/CommentThreadReader.h"
#include "site/NetscapeCookieFile.h"
#include "site/ObtainablePoints.h"
#include "site/ResourceFetch.h"
#include "site/ScriptText.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"
#include "site/WholeNumber.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

namespace quillora::cli {

using namespace quillora::site;

namespace {

// How soon a post looks again when another program holds the lock of the site's minute.
constexpr int LockRetryMs = 50;

void writeEntry(JsonWriter& json, const DownloadEntry& entry) {
    json.beginObject()
        .key(u"name")
        .value(entry.name)
        .key(u"type")
        .value(entry.type)
        .key(u"time")
        .value(entry.time)
        .key(u"count")
        .value(entry.count)
        .key(u"points")
        .value(entry.points)
        .key(u"status")
        .value(entry.status)
        .key(u"link")
        .value(entry.link)
        .endObject();
}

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
            return Text::tr("not posted: the site refused the comment, saying: %1").arg(*message);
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
        const core::LoginProbeResult& probe = probedLogin(opened);
        requirePage(probe.answer);
        if (probe.member.account) {
            member.account().recognise(probe.member.account->name, probe.member.account->points);
        }
    } catch (const RequestError& error) {
        return error.text();
    }
    return std::nullopt;
}

QByteArray historyJson(const DownloadEntries& history, std::optional<qint64> obtainable);
QString historyTable(const DownloadEntries& history, std::optional<qint64> obtainable);

} // namespace

int runHistory(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    QStringList words = args;
    OutputFormat format = options.format;
    if (const auto problem = takeFormatOption(words, format)) {
        return usage(io, QStringLiteral("history: ") + *problem);
    }
    if (!words.isEmpty()) {
        return usage(io, Text::tr("history takes no arguments but --format"));
    }
    OpenedSession opened = openSession(options, io);
    if (!opened.session) {
        return opened.exitCode;
    }
    const auto& session = opened.session;
    std::optional<QString> error;
    try {
        if (const auto reason = notLoggedInReason(opened, options)) {
            error = Text::tr("not logged in (未登录或登录已失效): %1").arg(*reason);
        }
    } catch (const RequestError& failure) {
        error = failure.text();
    }
    DownloadEntries history;
    if (!error) {
        error = readHistory(*session, history);
    }

    std::optional<qint64> obtainable;
    try {
        obtainable = obtainablePoints(history);
    } catch (const NumberFormatError& conversion) {
        error = error.value_or(conversion.text());
    }
    // What was read is printed even when the fetch ended early.
    if (format == OutputFormat::Table) {
        io.print(historyTable(history, obtainable));
    } else {
        io.out(historyJson(history, obtainable));
    }
    if (error) {
        return failed(io, QStringLiteral("history: ") + *error);
    }
    return ExitOk;
}

namespace {

QByteArray historyJson(const DownloadEntries& history, std::optional<qint64> obtainable) {
    JsonWriter json;
    json.beginObject().key(u"entries").beginArray();
    for (const DownloadEntry& entry : history) {
        writeEntry(json, entry);
    }
    json.endArray();
    if (obtainable) {
        json.key(u"obtainable").value(*obtainable);
    }
    return json.endObject().finish();
}

QString historyTable(const DownloadEntries& history, std::optional<qint64> obtainable) {
    TextTable table({Text::tr("Name"), Text::tr("Type"), Text::tr("Downloaded"), Text::tr("Points"),
                     Text::tr("Status")});
    table.alignRight(3);
    for (const DownloadEntry& entry : history) {
        table.addRow({entry.name.simplified(), entry.type.simplified(), entry.time.simplified(),
                      entry.points.simplified(), entry.status.simplified()});
    }
    QString text = table.toText();
    text += obtainable ? Text::tr("%1 downloads, %2 points obtainable by rating them")
                             .arg(history.size())
                             .arg(*obtainable)
                       : Text::tr("%1 downloads").arg(history.size());
    return text + u'\n';
}

} // namespace

int runResource(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    if (args.size() != 1) {
        return usage(io, Text::tr("resource takes one LINK"));
    }
    const QString& link = args[0];
    if (!isSitePath(link)) {
        return usage(
            io, Text::tr("resource: LINK must begin with \"/\" and hold no control characters"));
    }
    const OpenedSession opened = openSession(options, io);
    if (!opened.session) {
        return opened.exitCode;
    }
    const auto& session = opened.session;
    BlockingRequest request = session->blockingRequest();
    try {
        const auto page = fetchResourcePage(request, session->addresses(), link);
        JsonWriter json;
        json.beginObject().key(u"matched").value(page.has_value());
        if (page) {
            json.key(u"id")
                .value(resourceIdFromLink(link))
                .key(u"type")
                .value(page->typeWord)
                .key(u"icon")
                .value(qint64{page->iconIndex})
                .key(u"title")
                .value(page->title)
                .key(u"description");
            if (page->descriptionDocument) {
                json.value(*page->descriptionDocument);
            } else {
                json.null();
            }
        }
        io.out(json.endObject().finish());
    } catch (const RequestError& error) {
        return failed(io, QStringLiteral("resource: ") + error.text());
    }
    return ExitOk;
}

int runThread(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    if (args.size() != 1) {
        return usage(io, Text::tr("thread takes one resource ID"));
    }
    const OpenedSession opened = openSession(options, io);
    if (!opened.session) {
        return opened.exitCode;
    }
    const ThreadRead read = readThread(*opened.session, args[0]);
    if (!read.ok()) {
        return failed(io, QStringLiteral("thread: ") + *read.error);
    }
    JsonWriter json;
    json.beginObject()
        .key(u"score")
        .value(qint64{resourceScore(read.thread)})
        .key(u"comments")
        .beginArray();
    for (const SiteComment& comment : readSiteComments(read.thread)) {
        json.beginObject()
            .key(u"time")
            .value(comment.time)
            .key(u"user")
            .value(comment.user)
            .key(u"content")
            .value(comment.content)
            .endObject();
    }
    io.out(json.endArray().endObject().finish());
    return ExitOk;
}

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
            QTimer::singleShot(LockRetryMs, &wait, &QEventLoop::quit);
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

int runUnescape(const QStringList& args, CliIo& io) {
    if (!args.isEmpty()) {
        return usage(io, Text::tr("unescape reads standard input and takes no arguments"));
    }
    QByteArray input = io.readAllInput();
    // The line break that ends a line of input (as echo and here-strings give it) is not part of
    // the answer.
    if (input.endsWith("\r\n")) {
        input.chop(2);
    } else if (input.endsWith('\n')) {
        input.chop(1);
    }
    io.out(unescapeUnicode(QString::fromUtf8(input)).toUtf8());
    return ExitOk;
}

int runEncode(const QStringList& args, CliIo& io) {
    if (args.size() != 1) {
        return usage(io, Text::tr("encode takes one COMMENT"));
    }
    io.out(encodeCommentField(args[0]));
    return ExitOk;
}

} // namespace quillora::cli
