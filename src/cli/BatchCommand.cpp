// quillora-cli batch: the window's paced batch run without a window.
#include "cli/Commands.h"
#include "cli/JsonWriter.h"
#include "cli/SiteSetup.h"
#include "cli/Text.h"
#include "cli/TextTable.h"

#include "comments/CommentLibrary.h"
#include "comments/CommentLibraryError.h"
#include "comments/RandomSource.h"
#include "core/MemberSession.h"
#include "core/account/KeptLogin.h"
#include "core/batch/BatchDocument.h"
#include "core/batch/BatchGenerationJob.h"
#include "core/batch/BatchList.h"
#include "core/batch/BatchPacing.h"
#include "core/batch/BatchRunner.h"
#include "core/batch/FollowOwnComments.h"
#include "core/batch/RowGeneration.h"
#include "core/files/KeptFile.h"
#include "core/posting/PostOutcomes.h"
#include "platform/ConsoleStop.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <optional>

namespace quillora::cli {

namespace {

using core::BatchRunEnding;
using core::BatchRunner;

struct BatchOptions {
    core::RowGeneration generation;
    core::BatchPacing pacing;
    bool waitTooEarly = false;
    bool dryRun = false;
    QString stateFile; // where the run keeps its list; empty: nowhere
    bool resume = false;
    bool replace = false;     // --state may write over a list kept there
    bool skipFailing = false; // rows whose comment fails the review pre-check are not posted
    double timeScale = 1.0;
    std::optional<OutputFormat> format; // --format after "batch"; else the global one
};

QString endingName(BatchRunEnding ending) {
    switch (ending) {
    case BatchRunEnding::Completed:
        return QStringLiteral("Completed");
    case BatchRunEnding::Stopped:
        return QStringLiteral("Stopped");
    case BatchRunEnding::Cancelled:
        return QStringLiteral("Cancelled");
    case BatchRunEnding::Interrupted:
        return QStringLiteral("Interrupted");
    case BatchRunEnding::WaitedTooLong:
        return QStringLiteral("WaitedTooLong");
    case BatchRunEnding::LoginExpired:
        return QStringLiteral("LoginExpired");
    }
    return {};
}

// Reads the options after "batch"; a message when they are unusable.
std::optional<QString> readOptions(const QStringList& args, BatchOptions& options) {
    static const QRegularExpression span(QStringLiteral(R"(^(\d{1,5})-(\d{1,5})$)"));
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) {
                return std::nullopt;
            }
            return args[++i];
        };
        const auto number = [&](int lowest, int highest) -> std::optional<int> {
            const auto text = value();
            bool ok = false;
            const int n = text ? text->toInt(&ok) : 0;
            return ok && n >= lowest && n <= highest ? std::optional<int>(n) : std::nullopt;
        };
        if (word == u"--comments") {
            const auto text = value();
            if (text == u"spin") {
                options.generation.comments = core::RowGeneration::Comments::CopyAndSpin;
            } else if (text == u"library") {
                options.generation.comments = core::RowGeneration::Comments::Library;
            } else {
                return Text::tr("--comments takes spin or library");
            }
        } else if (word == u"--library") {
            const auto text = value();
            if (!text) {
                return Text::tr("--library needs a FILE");
            }
            options.generation.libraryPath = *text;
        } else if (word == u"--rating") {
            const auto text = value();
            bool ok = false;
            const int stars = text ? text->toInt(&ok) : 0;
            if (text == u"score") {
                options.generation.rating = core::RowGeneration::Rating::FromScore;
            } else if (text == u"random") {
                options.generation.rating = core::RowGeneration::Rating::RandomThreeToFive;
            } else if (ok && stars >= 1 && stars <= 5) {
                options.generation.rating = core::RowGeneration::Rating::Fixed;
                options.generation.fixedRating = stars;
            } else {
                return Text::tr("--rating takes score, random or a number from 1 to 5");
            }
        } else if (word == u"--interval") {
            const auto text = value();
            const QRegularExpressionMatch match = span.match(text.value_or(QString()));
            if (!match.hasMatch()) {
                return Text::tr("--interval takes MIN-MAX in seconds");
            }
            options.pacing.shortest = match.captured(1).toInt();
            options.pacing.longest = match.captured(2).toInt();
        } else if (word == u"--rest-every") {
            const auto n = number(0, 1'000'000);
            if (!n) {
                return Text::tr("--rest-every takes a number of posts");
            }
            options.pacing.rest = true;
            options.pacing.restEvery = *n;
        } else if (word == u"--rest") {
            const auto n = number(0, 1'000'000);
            if (!n) {
                return Text::tr("--rest takes a number of seconds");
            }
            options.pacing.restLength = *n;
        } else if (word == u"--replace") {
            options.replace = true;
        } else if (word == u"--skip-failing") {
            options.skipFailing = true;
        } else if (word == u"--wait-too-early") {
            options.waitTooEarly = true;
        } else if (word == u"--dry-run") {
            options.dryRun = true;
        } else if (word == u"--format" || word.startsWith(u"--format=")) {
            const auto text = word == u"--format" ? value() : word.mid(9);
            const auto chosen = outputFormatNamed(text.value_or(QString()));
            if (!chosen) {
                return Text::tr("--format takes json or table, not %1")
                    .arg(text.value_or(QString()));
            }
            options.format = chosen;
        } else if (word == u"--state" || word == u"--resume") {
            const auto text = value();
            if (!text) {
                return Text::tr("%1 needs a FILE").arg(word);
            }
            options.stateFile = *text;
            options.resume = word == u"--resume";
        } else if (word == u"--time-scale") {
            const auto text = value();
            bool ok = false;
            const double scale = text ? text->toDouble(&ok) : 0;
            if (!ok || !std::isfinite(scale) || scale <= 0 || scale > 1) {
                return Text::tr("--time-scale takes a factor above 0, at most 1");
            }
            options.timeScale = scale;
        } else {
            return Text::tr("batch: unknown option %1").arg(word);
        }
    }
    // The window's rule, whatever the front end.
    using namespace core::PacingLimits;
    const auto problem = core::pacingProblem(options.pacing);
    switch (problem.value_or(core::PacingProblem::SpanTooShort)) {
    case core::PacingProblem::ShortestOutOfRange:
    case core::PacingProblem::LongestOutOfRange:
    case core::PacingProblem::SpanTooShort:
        if (!problem) {
            break;
        }
        return Text::tr("--interval: MIN from %1 to %2, MAX from %3 to %4 and at least MIN + %5")
            .arg(ShortestMin)
            .arg(ShortestMax)
            .arg(LongestMin)
            .arg(LongestMax)
            .arg(MinimumSpan);
    case core::PacingProblem::RestEveryOutOfRange:
        return Text::tr("--rest-every takes %1 to %2 posts").arg(RestEveryMin).arg(RestEveryMax);
    case core::PacingProblem::RestLengthOutOfRange:
        return Text::tr("--rest takes %1 to %2 seconds").arg(RestLengthMin).arg(RestLengthMax);
    }
    if (options.generation.comments == core::RowGeneration::Comments::Library &&
        options.generation.libraryPath.isEmpty()) {
        options.generation.libraryPath = comments::CommentLibrary::locateDefault();
    }
    if (!options.resume && options.generation.comments == core::RowGeneration::Comments::Keep) {
        return Text::tr("batch: --comments spin or --comments library is needed: a new list has "
                        "no comments to post");
    }
    if (const QString& library = options.generation.libraryPath;
        !options.resume && options.generation.comments == core::RowGeneration::Comments::Library) {
        const QFileInfo file(library);
        if (!file.isFile() || !file.isReadable()) {
            return Text::tr("batch: the comment library %1 cannot be read")
                .arg(QDir::toNativeSeparators(library));
        }
    }
    if (const QString& library = options.generation.libraryPath;
        !options.resume && !library.isEmpty() && QFileInfo::exists(library)) {
        try {
            comments::CommentLibrary(library).readSections();
        } catch (const comments::CommentLibraryError& error) {
            return QStringLiteral("batch: ") + error.message();
        }
    }
    return std::nullopt;
}

// Fills each row's comment and rating as the window's generator does, reading several threads
// at once; a row left without a comment says why. The reason when a thread could not be read.
std::optional<QString> generate(site::SiteSession& session, const core::RowGeneration& how,
                                core::BatchList& list, comments::RandomSource& random,
                                const comments::CommentIndex* journal) {
    std::optional<QString> error;
    QEventLoop loop;
    const auto sameForEveryRow = [how] {
        return how;
    };
    // Deletes itself once finished; the loop takes it along if that has not happened yet.
    auto* job = new core::BatchGenerationJob(
        session, {.list = list, .random = random, .journal = journal, .how = sameForEveryRow},
        &loop);
    QObject::connect(job, &core::BatchGenerationJob::finished, &loop,
                     [&](const core::BatchGenerationResult& ended) {
                         error = ended.error;
                         loop.quit();
                     });
    job->start();
    loop.exec();
    return error;
}

// An event about a row, its object left open for more fields: {"event","row","name",...
JsonWriter rowEvent(const QString& event, int row, const core::BatchEntry& entry) {
    JsonWriter json;
    json.beginObject()
        .key(u"event")
        .value(event)
        .key(u"row")
        .value(qint64{row + 1})
        .key(u"name")
        .value(entry.name);
    return json;
}

// The row's review pre-check: "verdict" ("pass", "fail", or "none" without a comment), "rules"
// and "reasons"; "note" when the generator left the row empty.
void addVerdict(JsonWriter& json, const core::BatchList& list, int row) {
    const auto verdict = list.verdict(row);
    json.key(u"verdict")
        .value(!verdict            ? QStringLiteral("none")
               : verdict->passes() ? QStringLiteral("pass")
                                   : QStringLiteral("fail"));
    if (verdict && !verdict->passes()) {
        json.key(u"rules").beginArray();
        for (const QString& id : verdict->ruleIds()) {
            json.value(id);
        }
        json.endArray().key(u"reasons").beginArray();
        for (const QString& reason : verdict->reasons()) {
            json.value(reason);
        }
        json.endArray();
    }
    if (const QString& note = list.entry(row).note; !note.isEmpty()) {
        json.key(u"note").value(note);
    }
}

// The dry run's plan for people: one aligned row per entry.
QString planTable(const core::BatchList& list) {
    TextTable table({Text::tr("Row"), Text::tr("Name"), Text::tr("Stars"), Text::tr("Pre-check"),
                     Text::tr("Comment")});
    table.alignRight(0);
    for (int row = 0; row < list.count(); ++row) {
        const core::BatchEntry& entry = list.entry(row);
        const auto verdict = list.verdict(row);
        table.addRow(
            {QString::number(row + 1), entry.name.simplified(), core::ratingText(entry),
             !verdict            ? Text::tr("none")
             : verdict->passes() ? Text::tr("pass")
                                 : Text::tr("fail"),
             entry.comment.isEmpty() ? entry.note.simplified() : entry.comment.simplified()});
    }
    return table.toText();
}

// How a run ended, as the summary line on standard error begins.
QString endingSentence(BatchRunEnding ending) {
    switch (ending) {
    case BatchRunEnding::Completed:
        return Text::tr("batch completed");
    case BatchRunEnding::Stopped:
        return Text::tr("batch stopped");
    case BatchRunEnding::Cancelled:
        return Text::tr("batch cancelled");
    case BatchRunEnding::Interrupted:
        return Text::tr("batch interrupted");
    case BatchRunEnding::WaitedTooLong:
        return Text::tr("batch waited too long");
    case BatchRunEnding::LoginExpired:
        return Text::tr("batch ended: the login expired");
    }
    return {};
}

} // namespace

int runBatch(const QStringList& args, const GlobalOptions& global, CliIo& io) {
    BatchOptions options;
    if (const auto error = readOptions(args, options)) {
        return usage(io, *error);
    }
    OpenedSession opened = openSession(global, io);
    if (!opened.session) {
        return opened.exitCode;
    }
    const auto& session = opened.session;
    try {
        if (const auto reason = notLoggedInReason(opened, global)) {
            return failed(io,
                          Text::tr("batch: not logged in (未登录或登录已失效): %1").arg(*reason));
        }
    } catch (const site::RequestError& error) {
        return failed(io, QStringLiteral("batch: ") + error.text());
    }

    core::BatchList model;
    core::BatchDocument document([&model] { return model.entries(); });
    core::BatchOpening kept;
    if (!options.stateFile.isEmpty()) {
        // One list, one program: a window or another run that holds it keeps it. A dry run only
        // reads it; a list that replaces it leaves it whole until then.
        using SetAside = core::BatchDocument::SetAside;
        const SetAside setAside = !options.resume && options.replace  ? SetAside::Nothing
                                  : options.resume && !options.dryRun ? SetAside::FileAndRows
                                                                      : SetAside::FileOnly;
        kept = document.open(options.stateFile, setAside, !options.dryRun);
        const QString& path = options.stateFile;
        using Result = core::BatchOpening::Result;
        switch (kept.result) {
        case Result::Locked:
            return failed(
                io,
                Text::tr("batch: %1 is in use by %2; nothing is posted").arg(path, kept.holder));
        case Result::Missing:
            if (options.resume) {
                return usage(io, Text::tr("batch: %1 holds no batch list").arg(path));
            }
            break;
        case Result::Newer:
            return failed(io, Text::tr("batch: %1 was kept by a newer version of the program; "
                                       "it is left as it is")
                                  .arg(path));
        case Result::Unreadable:
            if (!kept.badRows.isEmpty()) {
                return failed(io, Text::tr("batch: %1 holds rows that cannot be read (%2) "
                                           "and they cannot be set aside (%3)")
                                      .arg(path, kept.badRowsText(), kept.problem));
            }
            if (setAside == SetAside::Nothing) {
                break;
            }
            if (kept.movedTo) {
                return failed(io, Text::tr("batch: %1 cannot be read (%2); it was moved to %3")
                                      .arg(path, kept.problem, *kept.movedTo));
            }
            return failed(io, Text::tr("batch: %1 cannot be read (%2)").arg(path, kept.problem));
        case Result::Loaded:
            if (!options.resume && !options.replace) {
                return usage(io, Text::tr("batch: %1 holds a batch list already (%2 rows left): "
                                          "--resume it, or --replace it")
                                     .arg(path)
                                     .arg(core::postableRows(kept.rows)));
            }
            document.keepHeld();
            if (options.resume && !kept.badRows.isEmpty()) {
                io.err(QStringLiteral("quillora-cli: ") +
                       (kept.movedTo ? Text::tr("batch: %1 holds rows that cannot be read (%2); "
                                                "they were moved to %3, the other rows are resumed")
                                           .arg(path, kept.badRowsText(), *kept.movedTo)
                                     : Text::tr("batch: %1 holds rows that cannot be read (%2); "
                                                "the other rows are resumed")
                                           .arg(path, kept.badRowsText())));
            }
            break;
        }
    }

    comments::RandomSource& random = comments::RandomSource::shared();
    // The site's minute is one for the window and every run: its last comment is kept in the
    // site profile's file, read before each post and written before a post leaves.
    core::MemberSession member(*session, memberOptions(*session, global));
    QObject::connect(&member, &core::MemberSession::journalProblem, &member,
                     [&io](const QString& message) {
                         io.err(QStringLiteral("quillora-cli: batch: ") + message);
                     });
    // The member's name tells their comments apart in a resource's thread; the probe above
    // read it.
    if (const auto& account = probedLogin(opened).member.account) {
        member.account().recognise(account->name, account->points);
    }
    site::DownloadEntries entries;
    if (const auto error = readHistory(*session, entries)) {
        return failed(io, QStringLiteral("batch: ") + *error);
    }
    member.history().replace(entries);
    core::followOwnComments(model, member);
    if (options.resume) {
        model.setEntries(kept.rows);
    } else {
        model.setEntries(core::BatchList::entriesFrom(entries, options.waitTooEarly));
        if (const auto error =
                generate(*session, options.generation, model, random, &member.ownComments())) {
            return failed(io, QStringLiteral("batch: ") + *error);
        }
    }

    const bool table = options.format.value_or(global.format) == OutputFormat::Table;
    // One event: its JSON line, or in table form the sentence for people.
    const auto report = [&io, table](JsonWriter& json, const QString& line) {
        if (table) {
            io.print(line + u'\n');
        } else {
            io.out(json.endObject().finish());
        }
    };
    const auto rowLabel = [&model](int row) {
        return Text::tr("row %1 (%2)").arg(row + 1).arg(model.entry(row).name.simplified());
    };

    if (options.dryRun && table) {
        io.print(planTable(model));
    }
    if (options.dryRun) {
        for (int row = 0; row < model.count() && !table; ++row) {
            const core::BatchEntry& entry = model.entry(row);
            JsonWriter json = rowEvent(QStringLiteral("plan"), row, entry);
            json.key(u"link")
                .value(entry.link)
                .key(u"comment")
                .value(entry.comment)
                .key(u"rating")
                .value(core::ratingText(entry))
                .key(u"state")
                .value(core::batchStateKey(entry.state));
            addVerdict(json, model, row);
            io.out(json.endObject().finish());
        }
        io.err(QStringLiteral("quillora-cli: batch: ") +
               (options.skipFailing
                    ? Text::tr("%1 rows planned, %2 to post (%3 failing the review pre-check, to "
                               "be skipped), nothing posted")
                    : Text::tr("%1 rows planned, %2 to post (%3 failing the review pre-check), "
                               "nothing posted"))
                   .arg(model.count())
                   .arg(model.postableRows())
                   .arg(model.failingRows()));
        return ExitOk;
    }

    // The list is kept at each post's boundaries (a kill loses at most the answer of the post in
    // flight), and other changes a moment after the last.
    QObject::connect(
        &document, &core::BatchDocument::saveFailed, &document,
        [&io](const QString& error) { io.err(QStringLiteral("quillora-cli: batch: ") + error); });
    if (document.saveNow()) {
        return failed(io, Text::tr("batch: nothing is posted while the list cannot be kept"));
    }
    QObject::connect(&model, &core::BatchList::rowChanged, &document,
                     &core::BatchDocument::rowsChanged);
    QObject::connect(&model, &core::BatchList::reviewChanged, &document,
                     &core::BatchDocument::rowsChanged);

    BatchRunner engine({
        .list = model,
        .member = member,
        .random = random,
        .pacing = [&options] { return options.pacing; },
        .timeScale = options.timeScale,
        .keep = [&document] { return document.saveNow(); },
    });
    engine.setAwaitCap(BatchRunner::DefaultAwaitCap);
    engine.setSkipFailing(options.skipFailing);

    QObject::connect(
        &engine, &BatchRunner::rowAnswered, &engine, [&](int row, site::PostOutcome outcome) {
            const core::BatchEntry& entry = model.entry(row);
            const core::PostOutcomeInfo& info = core::postOutcomeInfo(outcome);
            if (outcome == site::PostOutcome::Posted) {
                JsonWriter json = rowEvent(QStringLiteral("posted"), row, entry);
                addVerdict(json, model, row);
                report(json, Text::tr(info.rowLine).arg(rowLabel(row), core::ratingText(entry)));
                return;
            }
            // Unknown, Unrecognised: it may have gone in (never posted again); NotLoggedIn: not
            // posted, the run ends and the row waits for the next login.
            JsonWriter json =
                rowEvent(info.uncertain                              ? QStringLiteral("unknown")
                         : outcome == site::PostOutcome::NotLoggedIn ? QStringLiteral("refused")
                                                                     : QStringLiteral("failed"),
                         row, entry);
            json.key(u"outcome")
                .value(site::postOutcomeName(outcome))
                .key(u"reason")
                .value(entry.reason);
            report(json, *info.rowLine != '\0'
                             ? Text::tr(info.rowLine).arg(rowLabel(row))
                             : Text::tr("%1: failed: %2").arg(rowLabel(row), entry.reason));
        });
    QObject::connect(&engine, &BatchRunner::rowSkipped, &engine, [&](int row) {
        JsonWriter json = rowEvent(QStringLiteral("skipped"), row, model.entry(row));
        addVerdict(json, model, row);
        const auto verdict = model.verdict(row);
        report(json, Text::tr("%1: skipped, the comment fails the review pre-check: %2")
                         .arg(rowLabel(row), verdict ? verdict->reasons().join(u"；") : QString()));
    });
    // The seconds the run will wait, as its clock counts them.
    QObject::connect(&engine, &BatchRunner::waitStarted, &engine,
                     [&](std::chrono::milliseconds span, bool rest, bool) {
                         JsonWriter json;
                         json.beginObject()
                             .key(u"event")
                             .value(rest ? QStringLiteral("resting") : QStringLiteral("waiting"))
                             .key(u"seconds")
                             .value(static_cast<double>(span.count()) / 1000.0);
                         const auto seconds =
                             QString::number(static_cast<double>(span.count()) / 1000.0, 'f', 0);
                         report(json,
                                rest ? Text::tr("resting %1 s").arg(seconds)
                                     : Text::tr("waiting %1 s before the next post").arg(seconds));
                     });
    QObject::connect(&engine, &BatchRunner::awaitingRatable, &engine, [&](int rows, int minutes) {
        JsonWriter json;
        json.beginObject()
            .key(u"event")
            .value(QStringLiteral("awaiting"))
            .key(u"rows")
            .value(qint64{rows})
            .key(u"minutes")
            .value(qint64{minutes});
        report(json, Text::tr("%1 rows are too early to rate; waiting for the site to allow them "
                              "(%2 min so far)")
                         .arg(rows)
                         .arg(minutes));
    });

    int exitCode = ExitOk;
    QEventLoop loop; // the command's own loop: the engine is driven by its replies and timer
    QObject::connect(
        &engine, &BatchRunner::ended, &loop,
        [&](BatchRunEnding ending, int successes, int failures, int unknown, const QString& error) {
            JsonWriter json;
            json.beginObject()
                .key(u"event")
                .value(QStringLiteral("finished"))
                .key(u"ending")
                .value(endingName(ending))
                .key(u"posted")
                .value(qint64{successes})
                .key(u"failed")
                .value(qint64{failures})
                .key(u"unknown")
                .value(qint64{unknown})
                .key(u"left")
                .value(qint64{model.postableRows()});
            if (!error.isEmpty()) {
                json.key(u"error").value(error);
            }
            const QString tally = Text::tr("%1 posted, %2 failed, %3 unknown, %4 left")
                                      .arg(successes)
                                      .arg(failures)
                                      .arg(unknown)
                                      .arg(model.postableRows());
            report(json, Text::tr("finished: %1").arg(tally));
            io.err(QStringLiteral("quillora-cli: ") + endingSentence(ending) +
                   Text::tr(": %1").arg(tally) +
                   (error.isEmpty() ? QString() : Text::tr(" (%1)").arg(error)));
            exitCode =
                ending == BatchRunEnding::Interrupted || ending == BatchRunEnding::LoginExpired
                    ? ExitFailed
                : ending == BatchRunEnding::Cancelled ? ExitNotPosted
                                                      : ExitOk;
            loop.quit();
        });
    // SIGINT and SIGTERM stop after the exchange under way; the state is kept.
    platform::ConsoleStop signals;
    QObject::connect(&signals, &platform::ConsoleStop::received, &engine,
                     &BatchRunner::stopAfterExchange);
    engine.start();
    if (engine.running()) {
        loop.exec();
    }
    document.saveNow();
    return exitCode;
}

} // namespace quillora::cli
