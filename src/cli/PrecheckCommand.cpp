/*
 * Checks a comment before it is posted, against the comments of its own thread and the user's
 * earlier ones, and prints the verdict as JSON. The arguments are parsed first, then two indexes
 * are filled: one from the --thread file, the other from --own or, failing that, from the journals
 * of the window's profile. ReviewCheck judges the comment against both, and the exit code follows
 * its verdict. Nothing is posted here.
 */
#include "cli/Commands.h"
#include "cli/JsonWriter.h"
#include "cli/SiteSetup.h"
#include "cli/Text.h"

#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"
#include "core/account/KeptLogin.h"
#include "core/journal/CommentJournal.h"
#include "site/SiteSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>
#include <tuple>

namespace quillora::cli {

namespace {

const QString synopsis() {
    return QStringLiteral(
        "precheck COMMENT [--title T] [--description D] [--thread FILE] [--own FILE]");
}

int precheckUsage(CliIo& io, const QString& problem) {
    io.err(QStringLiteral("quillora-cli: precheck: ") + problem);
    io.err(Text::tr("usage: quillora-cli %1").arg(synopsis()));
    return ExitUsage;
}

// One comment per line of a UTF-8 file, blank lines skipped; none when it cannot be read.
std::optional<QStringList> readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QStringList lines;
    // Splitting at the line feed leaves a carriage return on each line of a CRLF file; trimmed()
    // takes it off along with other outer white space.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (const QString text = line.trimmed(); !text.isEmpty()) {
            lines.append(text);
        }
    }
    return lines;
}

// The comments of every journal the window keeps for the site profile of `options`.
std::optional<QString> readJournals(const GlobalOptions& options, CliIo& io,
                                    comments::CommentIndex& own) {
    // The session is opened for its site addresses, from which the profile name is derived.
    // openSession() has already printed the exact cause when it fails, so the text returned here
    // is general.
    const OpenedSession opened = openSession(options, io);
    if (!opened.session) {
        return Text::tr("the window's login profile cannot be used");
    }
    const QString profile = core::profileNameFor(opened.session->addresses());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString& path : core::CommentJournal::pathsOf(folder, profile)) {
        core::CommentJournal journal(path);
        // A journal that reports a problem is a warning, not an end: the comments it did reach are
        // still added below, and the next journal is read.
        if (const auto problem = journal.open()) {
            io.err(QStringLiteral("quillora-cli: precheck: ") + *problem);
        }
        journal.addReachedComments(own);
    }
    return std::nullopt;
}

} // namespace

int runPrecheck(const QStringList& args, const GlobalOptions& options, CliIo& io) {
    // An optional tells "no comment given" from an empty one: an empty argument counts as the
    // comment, and a second one is then refused.
    std::optional<QString> comment;
    comments::ReviewSubject subject;
    QString threadFile;
    QString ownFile;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        const bool takesValue = word == u"--title" || word == u"--description" ||
                                word == u"--thread" || word == u"--own";
        if (takesValue) {
            if (i + 1 >= args.size()) {
                return precheckUsage(io, Text::tr("%1 needs a value").arg(word));
            }
            // Stepping i takes the next word as the value whatever it looks like, so "--title
            // --own" sets the title to "--own". When an option is repeated, the last value wins.
            const QString& value = args[++i];
            if (word == u"--title") {
                subject.title = value;
            } else if (word == u"--description") {
                subject.description = value;
            } else if (word == u"--thread") {
                threadFile = value;
            } else {
                ownFile = value;
            }
        } else if (word.startsWith(u"--")) {
            // This also catches a comment that itself begins with "--".
            return precheckUsage(io, Text::tr("unknown option %1").arg(word));
        } else if (!comment) {
            comment = word;
        } else {
            return precheckUsage(io, Text::tr("takes one comment"));
        }
    }
    if (!comment) {
        return precheckUsage(io, Text::tr("no comment given"));
    }

    // Both indexes are built with the forms of this check, so that it is declared first and, as
    // locals are destroyed in reverse order, outlives them.
    const comments::ReviewCheck check;
    comments::CommentIndex thread(check.forms());
    comments::CommentIndex own(check.forms());
    // The comment is for a resource of its own: every other comment is another resource's.
    subject.resourceId = QStringLiteral("this");
    // Each line of `path` into `index`, under `resourceId`; false when it cannot be read.
    const auto readInto = [](const QString& path, comments::CommentIndex& index,
                             const QString& resourceId) {
        const auto lines = readLines(path);
        for (const QString& line : lines.value_or(QStringList())) {
            index.add(line, resourceId);
        }
        return lines.has_value();
    };
    // The resource ids tell the two sources apart: thread lines carry the subject's own id "this",
    // and the user's earlier comments carry "other". The indexes go in as pointers so that the
    // lines land in the locals above, not in copies. An empty path means the option was not used,
    // and its index stays empty.
    for (const auto& [path, index, resourceId] :
         {std::tuple{threadFile, &thread, subject.resourceId},
          std::tuple{ownFile, &own, QStringLiteral("other")}}) {
        if (!path.isEmpty() && !readInto(path, *index, resourceId)) {
            return precheckUsage(io,
                                 Text::tr("cannot read %1").arg(QDir::toNativeSeparators(path)));
        }
    }
    // An --own file takes the place of the journals, which are read only with --profile and
    // without that file.
    if (ownFile.isEmpty() && options.profile) {
        if (const auto problem = readJournals(options, io, own)) {
            return failed(io, QStringLiteral("precheck: ") + *problem);
        }
    }

    const comments::ReviewVerdict verdict = check.check(*comment, subject, &thread, &own);
    JsonWriter json;
    json.beginObject()
        .key(u"verdict")
        .value(comments::reviewLevelId(verdict.level()))
        .key(u"rules")
        .beginArray();
    // The arrays are written even when they have no items, so a reader of the output finds "rules"
    // and "reasons" in each verdict.
    for (const QString& id : verdict.ruleIds()) {
        json.value(id);
    }
    json.endArray().key(u"reasons").beginArray();
    for (const QString& reason : verdict.reasons()) {
        json.value(reason);
    }
    json.endArray();
    io.out(json.endObject().finish());
    return verdict.fails() ? ExitNotPosted : ExitOk; // a doubt is a warning
}

} // namespace quillora::cli
