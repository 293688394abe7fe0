/*
 * Posts the rows of a comment list to the site one at a time, driven by signals and one timer
 * instead of a blocking loop. start() resets the run and asks the history about rows left in
 * Sending; postNextRow() finds a row and sends it, postAnswered() records the outcome and pauses,
 * and waitEnded() moves on. When just too-early rows remain, the run rereads the history until one
 * becomes ratable or a time cap passes. The phase tells what a timer or a finished job means, and
 * a run ends through finish().
 */
#include "run/BatchEngine.h"

#include "comments/RandomSource.h"
#include "run/CommentPacer.h"
#include "run/DownloadHistory.h"
#include "site/HistoryFetchJob.h"
#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillora::run {

BatchEngine::BatchEngine(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    // One timer serves pauses, rests, the site's interval and history rereads; waitEnded() tells
    // them apart by m_phase and m_pacerWait.
    m_wait.setSingleShot(true);
    m_wait.setTimerType(Qt::PreciseTimer);
    connect(&m_wait, &QTimer::timeout, this, &BatchEngine::waitEnded);
}

// The text is stored with the row. Posted has no reason and gives an empty string; without a
// default case, compilers can warn when a new outcome is not handled.
QString BatchEngine::failureReason(site::PostOutcome outcome) {
    switch (outcome) {
    case site::PostOutcome::AlreadyCommented:
        return QStringLiteral("已经评论过该资源");
    case site::PostOutcome::TooSoon:
        return QStringLiteral("评论太快：站点要求两次评论间隔60秒");
    case site::PostOutcome::Unrecognised:
        return QStringLiteral("站点的回应无法识别（可能未登录或登录已失效）");
    case site::PostOutcome::Unknown:
        return QStringLiteral("回应不完整：评论可能已经发表，不会再次发表");
    case site::PostOutcome::Posted:
        break;
    }
    return {};
}

// Shortens or stretches the engine's own waits: with a timeScale of 0.01, 60000 ms become 600 ms.
std::chrono::milliseconds BatchEngine::scaled(qint64 milliseconds) const {
    return std::chrono::milliseconds(
        std::llround(static_cast<double>(milliseconds) * m_services.timeScale));
}

// Row states carry over from an earlier run, while the tally, flags and clocks start afresh. A
// call during a run is ignored, so the run in progress keeps its place.
void BatchEngine::start() {
    if (running()) {
        return;
    }
    BatchListModel& model = m_services.model;
    m_stopRequested = false;
    m_stopAfterExchange = false;
    m_tally = {};
    m_ending.reset();
    m_row = 0;
    // Both flag lists are indexed by row number and sized here, so rows must not be added, removed
    // or moved during a run.
    m_handled.assign(static_cast<std::size_t>(model.count()), false);
    m_maybePosted.assign(static_cast<std::size_t>(model.count()), false);
    m_awaitingSince.invalidate();
    m_lastRecheck.invalidate();
    m_minutesToWait.clear();
    rememberMinutes(m_services.history.entries());
    m_phase = Phase::Posting;
    Q_EMIT started();
    bool unfinished = false;
    // A row still in Sending went out in an earlier run that recorded no answer. The history is
    // asked about it before anything is posted.
    for (int row = 0; row < model.count(); ++row) {
        if (model.entry(row).state == BatchState::Sending) {
            m_maybePosted[static_cast<std::size_t>(row)] = true;
            unfinished = true;
        }
    }
    if (unfinished) {
        checkUnfinishedPosts();
        return;
    }
    postNextRow();
}

// Searches from m_row on and leaves m_row at the row it sends or waits for. After a pacer wait it
// checks the same row again, so rowSelected() can come more than once for a row.
void BatchEngine::postNextRow() {
    BatchListModel& model = m_services.model;
    const int rows = model.count();
    for (; m_row < rows; ++m_row) {
        const BatchEntry& entry = model.entry(m_row);
        if (m_handled[static_cast<std::size_t>(m_row)] ||
            entry.state == BatchState::AwaitingRatable) {
            continue; // done in this run, or not yet ratable
        }
        Q_EMIT rowSelected(m_row);
        if (entry.state == BatchState::Posted || entry.state == BatchState::OutcomeUnknown) {
            m_handled[static_cast<std::size_t>(m_row)] = true;
            continue; // done, or perhaps done: never posted twice
        }
        // A row that Failed in an earlier run passes the state checks above, so it is posted again
        // if it still has a comment and a rating and is not rated.
        if (entry.comment.isEmpty() || entry.rating.isEmpty() ||
            m_services.history.isRated(entry.link)) {
            m_handled[static_cast<std::size_t>(m_row)] = true;
            model.setState(m_row, BatchState::Skipped); // nothing to post, or rated already
            continue;
        }
        break;
    }
    if (m_row >= rows) {
        if (model.awaitingRows() > 0) {
            awaitRatable();
        } else {
            finish(std::nullopt);
        }
        return;
    }
    // The site's interval since the last accepted comment, wherever it came from (an earlier
    // run, a stopped one, the single-comment page) comes first.
    if (const auto wait = m_services.pacer.remaining(); wait.count() > 0) {
        m_phase = Phase::Waiting;
        m_pacerWait = true;
        m_wait.start(wait);
        // Rounded up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2. The timer itself
        // runs on the pacer's real time, without timeScale.
        Q_EMIT waitStarted(static_cast<int>((wait.count() + 999) / 1000), false, true);
        Q_EMIT progressChanged();
        return;
    }
    const BatchEntry& entry = model.entry(m_row);
    site::PostExchange post;
    // The exchange is built before the row becomes Sending, so a failure here ends the run and
    // leaves the row's state as it was.
    try {
        post = site::postExchange(m_services.session.addresses(), entry.resourceId, entry.link,
                                  entry.comment, entry.rating);
    } catch (const site::SiteError& error) {
        finish(error.text());
        return;
    }
    m_phase = Phase::Posting;
    model.setState(m_row, BatchState::Sending); // kept before it goes out
    m_post = m_services.session.get(post.address, post.headers, this);
    const int row = m_row;
    connect(m_post, &site::SiteReply::finished, this, [this, row](const site::SiteAnswer& answer) {
        m_post->deleteLater();
        postAnswered(row, answer);
    });
    Q_EMIT postSent(row);
    Q_EMIT progressChanged();
}

void BatchEngine::postAnswered(int row, const site::SiteAnswer& answer) {
    BatchListModel& model = m_services.model;
    site::PostOutcome outcome{};
    try {
        outcome = site::postOutcomeOf(answer);
    } catch (const site::SiteError& error) {
        // Not sent, or refused with an HTTP error: the row may be posted again.
        model.setOutcome(row, BatchState::Failed, error.text());
        // Ends the run as Interrupted; the row is neither marked as handled nor counted in the
        // tally.
        finish(error.text());
        return;
    }
    // A copy, since the model changes below and the link is still needed afterwards.
    const BatchEntry entry = model.entry(row);
    m_handled[static_cast<std::size_t>(row)] = true;
    if (outcome == site::PostOutcome::AlreadyCommented &&
        m_maybePosted[static_cast<std::size_t>(row)]) {
        outcome = site::PostOutcome::Posted; // its post before the program stopped went in
    }
    if (outcome == site::PostOutcome::Posted) {
        m_services.pacer.recordPost();
        model.setState(row, BatchState::Posted);
        ++m_tally.successes;
        Q_EMIT rowPosted(entry.link);
    } else {
        model.setOutcome(row,
                         outcome == site::PostOutcome::Unknown ? BatchState::OutcomeUnknown
                                                               : BatchState::Failed,
                         failureReason(outcome));
        ++m_tally.failures;
    }
    if (m_stopRequested || !running()) {
        return; // a receiver of the outcome stopped the run
    }
    Q_EMIT rowAnswered(row, outcome);
    if (m_stopAfterExchange) {
        stop();
        return;
    }
    // Failures add up over the whole run; a success in between does not reset them.
    if (m_tally.failures >= MaxFailures) {
        finish(std::nullopt);
        return;
    }
    if (row == model.count() - 1) {
        ++m_row; // the last row waits for nothing: the run ends, or awaits too-early rows
        postNextRow();
        return;
    }
    Q_EMIT progressChanged();
    const BatchPacing pacing = m_services.pacing();
    // m_row stays on the answered row during the pause; waitEnded() advances it.
    pause(Phase::Waiting, m_services.random.between(pacing.shortest, pacing.longest));
}

void BatchEngine::waitEnded() {
    if (m_phase == Phase::Awaiting) {
        recheckHistory();
        return;
    }
    if (m_pacerWait) {
        // The wait came before this row's post, so m_row must not advance, or the row would be
        // left out.
        m_pacerWait = false;
        postNextRow();
        return;
    }
    const BatchPacing pacing = m_services.pacing();
    // Counts list rows, not posts: with restEvery 10 the rest follows row index 9, as (9 + 1) % 10
    // is 0. The phase is Resting when that rest ends, so it does not start a second one.
    if (m_phase == Phase::Waiting && pacing.rest && pacing.restEvery > 0 &&
        (m_row + 1) % pacing.restEvery == 0) {
        pause(Phase::Resting, pacing.restLength);
        return;
    }
    ++m_row;
    postNextRow();
}

void BatchEngine::pause(Phase phase, int seconds) {
    m_phase = phase;
    Q_EMIT waitStarted(seconds, phase == Phase::Resting, false);
    // A receiver of waitStarted() may have stopped the run; starting the timer then would wake an
    // ended run.
    if (m_phase == phase && !m_stopRequested) {
        m_wait.start(scaled(qint64{seconds} * 1000));
        Q_EMIT progressChanged();
    }
}

// Reads the history without the page limit of recheckHistory(), because an unfinished post may
// belong to an old download.
void BatchEngine::checkUnfinishedPosts() {
    auto* job = new site::HistoryFetchJob(m_services.session,
                                          site::HistoryFetchJob::DefaultMaxInFlight, this);
    m_recheck = job;
    connect(job, &site::HistoryFetchJob::finished, this, [this, job] {
        if (m_recheck == job) {
            m_recheck = nullptr;
        }
        job->deleteLater();
        // finish() cancels this job after setting Idle, so a late result must not set off a post.
        if (m_phase == Phase::Idle) {
            return;
        }
        // What the history shows rated went in; the rest is posted, and the site's "already
        // commented" counts as done for them too.
        BatchListModel& model = m_services.model;
        for (const site::DownloadEntry& entry : job->entries()) {
            if (entry.status != site::RatingStatus::Rated) {
                continue;
            }
            for (int row = 0; row < model.count(); ++row) {
                if (m_maybePosted[static_cast<std::size_t>(row)] &&
                    model.entry(row).link == entry.link) {
                    model.setState(row, BatchState::Posted);
                    m_handled[static_cast<std::size_t>(row)] = true;
                    Q_EMIT rowPosted(entry.link);
                }
            }
        }
        // Rows the history did not confirm are still in Sending, a state postNextRow() lets
        // through.
        postNextRow();
    });
    job->start();
    Q_EMIT progressChanged();
}

// Entered again after each reread that frees no row. The clock for the cap starts on the first
// entry and runs on until a row becomes ratable.
void BatchEngine::awaitRatable() {
    m_phase = Phase::Awaiting;
    if (!m_awaitingSince.isValid()) {
        m_awaitingSince.start();
    }
    // The phase is still Awaiting here, which makes finish() report WaitedTooLong.
    if (m_awaitingSince.elapsed() >= scaled(m_awaitCap.count()).count()) {
        finish(std::nullopt);
        return;
    }
    // At most one read of the history a minute.
    const qint64 sinceRecheck =
        m_lastRecheck.isValid() ? m_lastRecheck.elapsed() : std::numeric_limits<qint64>::max();
    const qint64 interval = scaled(RecheckInterval.count()).count();
    Q_EMIT awaitingRatable(m_services.model.awaitingRows(), minutesToRatable());
    // Without an earlier read the elapsed time is the largest value, so the first read starts at
    // once. With a one-minute interval and a read begun 20 s ago, the timer takes the other 40 s.
    if (sinceRecheck >= interval) {
        recheckHistory();
    } else {
        m_wait.start(std::chrono::milliseconds(interval - sinceRecheck));
    }
    Q_EMIT progressChanged();
}

void BatchEngine::recheckHistory() {
    m_lastRecheck.start();
    auto* job = new site::HistoryFetchJob(m_services.session,
                                          site::HistoryFetchJob::DefaultMaxInFlight, this);
    m_recheck = job;
    job->setPageLimit(RecheckPages);
    connect(job, &site::HistoryFetchJob::finished, this, [this, job] {
        if (m_recheck == job) {
            m_recheck = nullptr;
        }
        job->deleteLater();
        // A failed read keeps what it read; the next one comes a minute later.
        historyRechecked(job->entries());
    });
    job->start();
}

// Sorts the waiting rows by what the reread shows, then posts, ends or waits again. The phase
// check drops the result of a job that outlived its wait.
void BatchEngine::historyRechecked(const site::DownloadEntries& entries) {
    if (m_phase != Phase::Awaiting) {
        return;
    }
    BatchListModel& model = m_services.model;
    // Holds pointers into `entries`, so it must not outlive this call.
    QHash<QString, const site::DownloadEntry*> byLink;
    for (const site::DownloadEntry& entry : entries) {
        byLink.insert(entry.link, &entry);
    }
    rememberMinutes(entries);
    int firstRatable = -1;
    for (int row = 0; row < model.count(); ++row) {
        if (model.entry(row).state != BatchState::AwaitingRatable) {
            continue;
        }
        const site::DownloadEntry* entry = byLink.value(model.entry(row).link);
        if (entry == nullptr) {
            continue; // on a later page, or gone: it keeps waiting
        }
        if (entry->status == site::RatingStatus::Pending) {
            model.setState(row, {});
            firstRatable = firstRatable < 0 ? row : firstRatable;
        } else if (entry->status == site::RatingStatus::Rated) {
            model.setState(row, BatchState::Skipped); // rated elsewhere meanwhile
            m_handled[static_cast<std::size_t>(row)] = true;
        }
    }
    if (firstRatable >= 0) {
        m_awaitingSince.invalidate();
        m_phase = Phase::Posting;
        // May go back to a row far above the last one posted; m_handled keeps the rows already
        // done after it from being taken again.
        m_row = firstRatable;
        postNextRow();
        return;
    }
    // The phase has to leave Awaiting before finish(), which would otherwise report WaitedTooLong
    // instead of Completed.
    if (model.awaitingRows() == 0) {
        m_phase = Phase::Posting; // nothing is left to wait for: the run is complete
        finish(std::nullopt);
        return;
    }
    awaitRatable();
}

void BatchEngine::rememberMinutes(const site::DownloadEntries& entries) {
    for (const site::DownloadEntry& entry : entries) {
        if (entry.status == site::RatingStatus::TooEarly) {
            m_minutesToWait.insert(entry.link, entry.minutesToWait);
        }
    }
    m_minutesRead.start();
}

// Takes the longest wait among the awaiting rows, less the whole minutes since the read, and at
// least 1. For 30 minutes read 12.5 minutes ago it gives 30 - 12 = 18.
int BatchEngine::minutesToRatable() const {
    int minutes = 0;
    for (const BatchEntry& entry : m_services.model.entries()) {
        if (entry.state == BatchState::AwaitingRatable) {
            minutes = std::max(minutes, m_minutesToWait.value(entry.link));
        }
    }
    const auto read = static_cast<int>(m_minutesRead.elapsed() / 60'000);
    return std::max(minutes - read, 1);
}

// Takes effect once per run, as the Idle check turns later calls away. It clears the timer, the
// history job and the post before ended() goes out.
void BatchEngine::finish(std::optional<QString> error) {
    if (m_phase == Phase::Idle) {
        return;
    }
    const bool gaveUpWaiting = m_phase == Phase::Awaiting && !m_stopRequested;
    // Set before the cancel below, so that a job handler called from it finds the run over.
    m_phase = Phase::Idle;
    m_wait.stop();
    m_pacerWait = false;
    if (m_recheck) {
        site::HistoryFetchJob* job = m_recheck;
        m_recheck = nullptr;
        job->cancel(); // its finished() deletes it
    }
    if (m_post && !m_post->isFinished()) {
        // Stopped while a post was on its way: it may have reached the site, so its row is
        // never posted again by a run, and it does not count as a failure.
        m_post->cancel();
        m_post->deleteLater();
        // m_row does not move while a post is in flight, so it still names that post's row.
        m_services.model.setState(m_row, BatchState::OutcomeUnknown);
    }
    // The order decides when several apply: an error comes first, then the failure limit, so a
    // stop requested after the limit was reached is reported as Cancelled.
    BatchRunEnding ending = BatchRunEnding::Completed;
    if (error) {
        ending = BatchRunEnding::Interrupted;
    } else if (m_tally.failures >= MaxFailures) {
        ending = BatchRunEnding::Cancelled;
    } else if (m_stopRequested) {
        ending = BatchRunEnding::Stopped;
    } else if (gaveUpWaiting) {
        ending = BatchRunEnding::WaitedTooLong;
    }
    // Set after the ending is chosen, or a completed run would look Stopped. Callers further up
    // the stack check it to see that the run is over.
    m_stopRequested = true;
    m_ending = ending;
    Q_EMIT ended(ending, m_tally.successes, m_tally.failures, error.value_or(QString()));
    Q_EMIT progressChanged();
}

void BatchEngine::stop() {
    m_stopRequested = true;
    finish(std::nullopt); // a post in flight is cancelled, its row 结果未知
}

// With a post in flight, postAnswered() stops the run once the outcome is recorded; during a pause
// or a history read there is nothing to wait for, so it stops at once.
void BatchEngine::stopAfterExchange() {
    if (m_post && !m_post->isFinished()) {
        m_stopAfterExchange = true;
        return;
    }
    stop();
}

BatchEngine::Progress BatchEngine::progress() const {
    const BatchListModel& model = m_services.model;
    Progress progress;
    progress.phase = m_phase;
    progress.rows = model.count();
    // Counted from 1, and capped because m_row equals the row count once the list is through.
    progress.row = std::min(m_row + 1, progress.rows);
    progress.successes = m_tally.successes;
    progress.failures = m_tally.failures;
    progress.ending = m_ending;
    progress.awaiting = model.awaitingRows();
    if (m_phase == Phase::Idle) {
        return progress;
    }
    if (progress.awaiting > 0) {
        progress.minutesToRatable = minutesToRatable();
    }
    if ((m_phase == Phase::Waiting || m_phase == Phase::Resting) && m_wait.isActive()) {
        // Undoes timeScale to show nominal seconds: 3000 ms left at a scale of 0.1 is 30 s. A
        // pacer wait was never scaled.
        const double scale = m_pacerWait ? 1.0 : m_services.timeScale;
        progress.secondsToNext = static_cast<int>(
            std::ceil(static_cast<double>(m_wait.remainingTime()) / scale / 1000.0));
    }
    // The rows still to post: after the one under way, or from the next one on, whose post
    // comes when the countdown ends; each further one a mean interval later.
    const BatchPacing pacing = m_services.pacing();
    const int meanInterval = (pacing.shortest + pacing.longest) / 2;
    // During a pacer wait the row at m_row is still unposted and counts; otherwise counting starts
    // after it. With 3 rows left, 20 s to the next and a mean of 70 s, the estimate is 20 + 2 * 70
    // = 160 s.
    const int rowsLeft = model.postableRows(m_pacerWait ? m_row : m_row + 1);
    int seconds = m_phase == Phase::Posting
                      ? rowsLeft * meanInterval
                      : progress.secondsToNext + std::max(rowsLeft - 1, 0) * meanInterval;
    if (pacing.rest && pacing.restEvery > 0) {
        // Whole rests only: 25 rows with a rest every 10 add two rest lengths.
        seconds += rowsLeft / pacing.restEvery * pacing.restLength;
    }
    progress.secondsLeft = seconds;
    return progress;
}

} // namespace quillora::run
