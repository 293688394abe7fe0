// quillora-cli batch: the window's paced batch run without a window.
#include "cli/BatchOptions.h"
#include "cli/BatchReport.h"
#include "cli/Commands.h"
#include "cli/SiteSetup.h"
#include "cli/SystemErrorText.h"
#include "cli/Text.h"

#include "comments/RandomSource.h"
#include "core/MemberSession.h"
#include "core/batch/BatchDocument.h"
#include "core/batch/BatchGenerationJob.h"
#include "core/batch/BatchList.h"
#include "core/batch/BatchRunner.h"
#include "core/batch/FollowOwnComments.h"
#include "core/batch/RowGeneration.h"
#include "platform/ConsoleStop.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"

#include <QEventLoop>

#include <chrono>
#include <optional>

namespace quillora::cli {

using core::BatchRunEnding;
using core::BatchRunner;

namespace {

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

} // namespace

int runBatch(const QStringList& args, const GlobalOptions& global, CliIo& io) {
    BatchOptions options;
    if (const auto error = readBatchOptions(args, options)) {
        return usage(io, *error);
    }
    OpenedSession opened = openSession(global, io);
    if (!opened.session) {
        return opened.exitCode;
    }
    const auto& session = opened.session;
    try {
        if (const auto reason = notLoggedInReason(opened, global)) {
            return failed(io, Text::tr("batch: not logged in: %1").arg(*reason));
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
                return failed(io,
                              Text::tr("batch: %1 holds rows that cannot be read (%2) "
                                       "and they cannot be set aside (%3)")
                                  .arg(path, kept.badRowsText(), systemErrorText(kept.problem)));
            }
            if (setAside == SetAside::Nothing) {
                break;
            }
            if (kept.movedTo) {
                return failed(io, Text::tr("batch: %1 cannot be read (%2); it was moved to %3")
                                      .arg(path, systemErrorText(kept.problem), *kept.movedTo));
            }
            return failed(
                io,
                Text::tr("batch: %1 cannot be read (%2)").arg(path, systemErrorText(kept.problem)));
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
    recogniseProbedMember(opened, member.account()); // the probe above read who it is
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

    const BatchReport report(io, model,
                             options.format.value_or(global.format) == OutputFormat::Table);
    if (options.dryRun) {
        report.plan(options.skipFailing);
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
    document.saveChangesOf(model);

    BatchRunner runner({
        .list = model,
        .member = member,
        .random = random,
        .pacing = [&options] { return options.pacing; },
        .timeScale = options.timeScale,
        .keep = [&document] { return document.saveNow(); },
    });
    runner.setAwaitCap(BatchRunner::DefaultAwaitCap);
    runner.setSkipFailing(options.skipFailing);

    QObject::connect(
        &runner, &BatchRunner::rowAnswered, &runner,
        [&report](int row, site::PostOutcome outcome) { report.rowAnswered(row, outcome); });
    QObject::connect(&runner, &BatchRunner::rowSkipped, &runner,
                     [&report](int row) { report.rowSkipped(row); });
    QObject::connect(&runner, &BatchRunner::waitStarted, &runner,
                     [&report](std::chrono::milliseconds span, bool rest, bool) {
                         report.waitStarted(span, rest);
                     });
    QObject::connect(&runner, &BatchRunner::awaitingRatable, &runner,
                     [&report](int rows, int minutes) { report.awaitingRatable(rows, minutes); });

    int exitCode = ExitOk;
    QEventLoop loop; // the command's own loop: the runner is driven by its replies and timer
    QObject::connect(
        &runner, &BatchRunner::ended, &loop,
        [&](BatchRunEnding ending, int successes, int failures, int unknown, const QString& error) {
            report.ended(ending, successes, failures, unknown, error);
            exitCode =
                ending == BatchRunEnding::Interrupted || ending == BatchRunEnding::LoginExpired
                    ? ExitFailed
                : ending == BatchRunEnding::Cancelled ? ExitNotPosted
                                                      : ExitOk;
            loop.quit();
        });
    // SIGINT and SIGTERM stop after the exchange under way; the state is kept.
    platform::ConsoleStop signals;
    QObject::connect(&signals, &platform::ConsoleStop::received, &runner,
                     &BatchRunner::stopAfterExchange);
    runner.start();
    if (runner.running()) {
        loop.exec();
    }
    document.saveNow();
    return exitCode;
}

} // namespace quillora::cli
