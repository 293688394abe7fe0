/*
 * Runs the subcommands that read from the site (history, resource and thread) and two offline
 * ones, unescape and encode, that apply the site's text codings. The site commands check their
 * arguments, open a session through openSession(), return its exit code if there is none, and then
 * fetch and print. Request failures become a message and ExitFailed. History differs from the
 * others in that it prints what it has before it reports an error.
 */
#include "cli/Commands.h"
#include "cli/JsonWriter.h"
#include "cli/SiteSetup.h"
#include "cli/Text.h"
#include "cli/TextTable.h"

#include "core/MemberSession.h"
#include "core/account/KeptLogin.h"
#include "core/files/KeptFile.h"
#include "core/posting/SessionClock.h"
#include "site/BlockingRequest.h"
#include "site/CommentPost.h"
#include "site/CommentThreadReader.h"
#include "site/NetscapeCookieFile.h"
#include "site/ObtainablePoints.h"
#include "site/ResourceFetch.h"
#include "site/ScriptText.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"
#include "site/WholeNumber.h"

#include <QFile>

#include <memory>
#include <optional>

namespace quillora::cli {

using namespace quillora::site;

namespace {

// Writes one download as an object with its keys in a fixed order. Texts go out as the entry holds
// them, unlike in the table, which tidies white space and leaves out count and link.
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

// Declared here because runHistory() comes before the definitions. The unnamed namespace reopened
// further down is the same one, so these match.
QByteArray historyJson(const DownloadEntries& history, std::optional<qint64> obtainable);
QString historyTable(const DownloadEntries& history, std::optional<qint64> obtainable);

} // namespace

int runHistory(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    // A copy, since takeFormatOption() removes the words it uses. What is left over afterwards is
    // an argument history does not take.
    QStringList words = args;
    // The global format is the default; a --format among the command's own words overrides it.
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
    // Holds the first thing that went wrong. A failed login check skips the fetch, so the history
    // stays empty, but output is still printed before the command fails.
    std::optional<QString> error;
    try {
        // May send a request, and throws RequestError when the probe's answer is no usable page.
        // If openSession() has already probed the login, the stored result is used again.
        if (const auto reason = notLoggedInReason(opened, options)) {
            error = Text::tr("not logged in: %1").arg(*reason);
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
        // An earlier error is kept, as it comes before the number problem. obtainable stays empty,
        // and both output forms then leave the total out.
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
    // A missing key, not a zero, tells the reader that the total could not be worked out.
    if (obtainable) {
        json.key(u"obtainable").value(*obtainable);
    }
    return json.endObject().finish();
}

QString historyTable(const DownloadEntries& history, std::optional<qint64> obtainable) {
    TextTable table({Text::tr("Name"), Text::tr("Type"), Text::tr("Downloaded"), Text::tr("Points"),
                     Text::tr("Status")});
    // Column 3, counted from 0, is Points.
    table.alignRight(3);
    for (const DownloadEntry& entry : history) {
        // simplified() turns line breaks and runs of white space into single spaces, so that one
        // download stays on one line of the table.
        table.addRow({entry.name.simplified(), entry.type.simplified(), entry.time.simplified(),
                      entry.points.simplified(), entry.status.simplified()});
    }
    QString text = table.toText();
    // Two entries with 30 obtainable points end in "2 downloads, 30 points obtainable by rating
    // them"; without a total the line is "2 downloads".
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
        // A page that does not match is an answer, not a failure: the output is {"matched":false}
        // and the exit code is ExitOk. Scripts must therefore look at this key before they read
        // the others.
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
            // The description key is already written, so a value has to follow in either case;
            // null stands for a page without a description document.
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
    // The read reports failure in its result and not by an exception, so this check must come
    // before the thread is used.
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
