#include "batch/BatchRun.h"

#include "batch/BatchListView.h"
#include "batch/BatchSettings.h"
#include "batch/BatchTexts.h"
#include "comments/RandomSource.h"
#include "run/BatchListModel.h"
#include "site/CommentPost.h"
#include "site/HistoryFetchJob.h"
#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"
#include "ui/CommonTexts.h"
#include "ui/MessageBoxes.h"
#include "ui/TrayIcon.h"
#include "ui/UnitState.h"

#include <cmath>
#include <limits>
#include <optional>

namespace quillora::batch {

using run::BatchEntry;

namespace BatchState = run::BatchState;

BatchRun::BatchRun(BatchContext& context, run::BatchListModel& model, batch::BatchListView& view,
                   BatchSettings& settings, std::vector<ControlSwitch::Control> controls,
                   QWidget& dialogParent)
    : QObject(&dialogParent)
    , m_context(context)
    , m_model(model)
    , m_view(view)
    , m_settings(settings)
    , m_controls(std::move(controls))
    , m_dialogParent(dialogParent)
    , m_timeScale(context.timeScale) {
    m_countdown.setObjectName(QStringLiteral("batchCountdownTimer"));
    m_countdown.setInterval(std::max(std::chrono::milliseconds(1), scaled(1000)));
    connect(&m_countdown, &QTimer::timeout, this, &BatchRun::tickBatchCountdown);
    m_wait.setSingleShot(true);
    m_wait.setTimerType(Qt::PreciseTimer);
    connect(&m_wait, &QTimer::timeout, this, &BatchRun::waitEnded);
}

std::chrono::milliseconds BatchRun::scaled(qint64 milliseconds) const {
    return std::chrono::milliseconds(std::llround(static_cast<double>(milliseconds) * m_timeScale));
}

void BatchRun::startBatch() {
    if (running() || ui::isOpen(m_question) || m_model.count() == 0) {
        return;
    }
    if (!m_model.isComplete()) {
        m_question = ui::askYesNo(&m_dialogParent, QMessageBox::Question,
                                  ui::CommonTexts::NoticeTitle, BatchTexts::IncompleteQuestion,
                                  this, [this] { checkIntervalsAndStart(); });
        return;
    }
    checkIntervalsAndStart();
}

void BatchRun::checkIntervalsAndStart() {
    if (running()) {
        return;
    }
    if (!m_settings.intervalSpanValid()) {
        m_question = ui::askYesNo(&m_dialogParent, QMessageBox::Information,
                                  ui::CommonTexts::NoticeTitle, BatchTexts::SpanQuestion, this,
                                  [this] { m_settings.correctLongestInterval(); });
        return;
    }

    m_context.tray.showBalloon(BatchTexts::ReminderTitle, BatchTexts::Started);
    m_stopRequested = false;
    m_tally = {};
    m_ending.reset();
    m_row = 0;
    m_handled.assign(static_cast<std::size_t>(m_model.count()), false);
    m_awaitingSince.invalidate();
    m_lastRecheck.invalidate();
    rememberMinutes(m_context.state.downloadHistory.entries());
    m_phase = Phase::Posting;
    m_switched.emplace(m_controls);
    Q_EMIT started();
    m_maybePosted.assign(static_cast<std::size_t>(m_model.count()), false);
    bool unfinished = false;
    for (int row = 0; row < m_model.count(); ++row) {
        if (m_model.entry(row).state == BatchState::Sending) {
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

void BatchRun::postNextRow() {
    const int rows = m_model.count();
    for (; m_row < rows; ++m_row) {
        const run::BatchEntry& entry = m_model.entry(m_row);
        if (m_handled[static_cast<std::size_t>(m_row)] ||
            entry.state == BatchState::AwaitingRatable) {
            continue; // done in this run, or not yet ratable
        }
        m_view.selectOnly(m_row);
        if (entry.state == BatchState::Posted || entry.state == BatchState::OutcomeUnknown) {
            m_handled[static_cast<std::size_t>(m_row)] = true;
            continue; // done, or perhaps done: never posted twice
        }
        if (entry.comment.isEmpty() || entry.rating.isEmpty() ||
            m_context.state.downloadHistory.isRated(entry.link)) {
            m_handled[static_cast<std::size_t>(m_row)] = true;
            m_model.setState(m_row, BatchState::Skipped); // nothing to post, or rated already
            continue;
        }
        break;
    }
    if (m_row >= rows) {
        if (m_model.awaitingRows() > 0) {
            awaitRatable();
        } else {
            finish(std::nullopt);
        }
        return;
    }
    // The site's interval since the last accepted comment, wherever it came from (an earlier
    // run, a stopped one, the single-comment page) comes first.
    if (const auto wait = m_context.state.pacer.remaining(); wait.count() > 0) {
        m_phase = Phase::Waiting;
        m_pacerWait = true;
        m_wait.start(wait);
        // Shown as a countdown like any wait, in whole seconds.
        m_context.state.batchCountdown = static_cast<int>((wait.count() + 999) / 1000);
        m_context.tray.setText(QString::number(m_context.state.batchCountdown), IntervalColour);
        m_countdown.start();
        Q_EMIT progressChanged();
        return;
    }
    const run::BatchEntry& entry = m_model.entry(m_row);
    site::PostExchange post;
    try {
        post = site::postExchange(m_context.session.addresses(), entry.resourceId, entry.link,
                                  entry.comment, entry.rating);
    } catch (const site::SiteError& error) {
        finish(error.text());
        return;
    }
    m_phase = Phase::Posting;
    m_context.state.batchCountdown = 0;
    m_model.setState(m_row, BatchState::Sending); // kept before it goes out
    m_post = m_context.session.get(post.address, post.headers, this);
    const int row = m_row;
    connect(m_post, &site::SiteReply::finished, this, [this, row](const site::SiteAnswer& answer) {
        m_post->deleteLater();
        postAnswered(row, answer);
    });
    Q_EMIT progressChanged();
}

void BatchRun::postAnswered(int row, const site::SiteAnswer& answer) {
    site::PostOutcome outcome{};
    try {
        outcome = site::postOutcomeOf(answer);
    } catch (const site::SiteError& error) {
        // Not sent, or refused with an HTTP error: the row may be posted again.
        m_model.setOutcome(row, BatchState::Failed, error.text());
        finish(error.text());
        return;
    }
    const run::BatchEntry entry = m_model.entry(row);
    m_handled[static_cast<std::size_t>(row)] = true;
    if (outcome == site::PostOutcome::AlreadyCommented &&
        m_maybePosted[static_cast<std::size_t>(row)]) {
        outcome = site::PostOutcome::Posted; // its post before the program stopped went in
    }
    if (outcome == site::PostOutcome::Posted) {
        m_context.state.pacer.recordPost();
        m_model.setState(row, BatchState::Posted);
        ++m_tally.successes;
        if (m_context.entryPosted) {
            m_context.entryPosted(entry.link);
        }
    } else {
        m_model.setOutcome(row,
                           outcome == site::PostOutcome::Unknown ? BatchState::OutcomeUnknown
                                                                 : BatchState::Failed,
                           BatchTexts::failureReason(outcome));
        ++m_tally.failures;
    }
    if (m_stopRequested) {
        return; // a receiver of the outcome stopped the run
    }
    const int rows = m_model.count();
    ui::UnitState& state = m_context.state;
    state.trayProgressText = BatchTexts::progress(row + 1, rows, m_tally.successes);
    m_context.tray.setHint(state.trayProgressText);
    if (m_tally.failures >= MaxFailures) {
        finish(std::nullopt);
        return;
    }
    if (row == rows - 1) {
        ++m_row; // the last row waits for nothing: the run ends, or awaits too-early rows
        postNextRow();
        return;
    }
    Q_EMIT progressChanged();
    pause(Phase::Waiting,
          m_context.random.between(m_settings.shortestInterval(), m_settings.longestInterval()),
          IntervalColour);
}

void BatchRun::waitEnded() {
    if (m_phase == Phase::Awaiting) {
        recheckHistory();
        return;
    }
    if (m_pacerWait) {
        m_pacerWait = false;
        postNextRow();
        return;
    }
    m_countdown.stop();
    if (m_phase == Phase::Waiting && m_settings.restEnabled() &&
        (m_row + 1) % m_settings.restCount() == 0) {
        pause(Phase::Resting, m_settings.restLength(), RestColour);
        return;
    }
    ++m_row;
    postNextRow();
}

void BatchRun::pause(Phase phase, int seconds, const QColor& colour) {
    m_phase = phase;
    m_context.state.batchCountdown = seconds;
    m_countdown.start();
    m_context.tray.setText(QString::number(seconds), colour);
    Q_EMIT waitStarted(seconds, colour == RestColour);
    if (m_phase == phase && !m_stopRequested) {
        m_wait.start(scaled(qint64{seconds} * 1000));
        Q_EMIT progressChanged();
    }
}

void BatchRun::finish(std::optional<QString> error) {
    if (m_phase == Phase::Idle) {
        return;
    }
    const bool gaveUpWaiting = m_phase == Phase::Awaiting && !m_stopRequested;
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
        m_model.setState(m_row, BatchState::OutcomeUnknown);
    }
    m_switched.reset();
    resetTray();

    const QString blog = m_context.blogAddress.toString();
    BatchRunEnding ending = BatchRunEnding::Completed;
    QString notice;
    if (error) {
        ending = BatchRunEnding::Interrupted;
        notice = BatchTexts::interrupted(m_tally.successes, blog);
    } else if (m_tally.failures >= MaxFailures) {
        ending = BatchRunEnding::Cancelled;
        notice = BatchTexts::cancelled(blog);
    } else if (m_stopRequested) {
        ending = BatchRunEnding::Stopped;
        notice = BatchTexts::stopped(m_tally.successes, blog);
    } else if (gaveUpWaiting) {
        ending = BatchRunEnding::WaitedTooLong;
        notice = BatchTexts::waitedTooLong(m_tally.successes, m_model.awaitingRows(), blog);
    } else {
        notice = BatchTexts::completed(m_tally.successes, blog);
    }
    m_context.tray.showBalloon(BatchTexts::ReminderTitle, notice);
    m_stopRequested = true;
    m_ending = ending;
    Q_EMIT ended(ending, m_tally.successes, notice, error.value_or(QString()));
    Q_EMIT progressChanged();
}

void BatchRun::stop() {
    m_stopRequested = true;
    if (running()) {
        finish(std::nullopt); // a post in flight is cancelled, its row left as it was
        return;
    }
    resetTray();
}

void BatchRun::resetTray() {
    m_countdown.stop();
    m_context.tray.setIconIndex(0);
    m_context.state.batchCountdown = 0;
    m_context.tray.setHint(BatchTexts::IdleHint);
}

void BatchRun::tickBatchCountdown() {
    ui::UnitState& state = m_context.state;
    if (m_stopRequested) {
        resetTray();
        return;
    }
    if (state.batchCountdown <= 1) {
        m_countdown.stop();
        m_context.tray.setIconIndex(0);
        return;
    }
    const int left = state.batchCountdown - 1;
    const QColor background = m_context.tray.textBackground();
    m_context.tray.setText(QString::number(left), background);
    m_context.tray.setHint(background == IntervalColour
                               ? BatchTexts::intervalCountdown(state.trayProgressText, left)
                               : BatchTexts::restCountdown(state.trayProgressText, left));
    state.batchCountdown = left;
    Q_EMIT progressChanged();
}

void BatchRun::checkUnfinishedPosts() {
    auto* job = new site::HistoryFetchJob(m_context.session,
                                          site::HistoryFetchJob::DefaultMaxInFlight, this);
    m_recheck = job;
    connect(job, &site::HistoryFetchJob::finished, this, [this, job] {
        if (m_recheck == job) {
            m_recheck = nullptr;
        }
        job->deleteLater();
        if (m_phase == Phase::Idle) {
            return;
        }
        // What the history shows rated went in; the rest is posted, and the site's "already
        // commented" counts as done for them too.
        for (const site::DownloadEntry& entry : job->entries()) {
            if (entry.status != site::RatingStatus::Rated) {
                continue;
            }
            for (int row = 0; row < m_model.count(); ++row) {
                if (m_maybePosted[static_cast<std::size_t>(row)] &&
                    m_model.entry(row).link == entry.link) {
                    m_model.setState(row, BatchState::Posted);
                    m_handled[static_cast<std::size_t>(row)] = true;
                    if (m_context.entryPosted) {
                        m_context.entryPosted(entry.link);
                    }
                }
            }
        }
        postNextRow();
    });
    job->start();
    Q_EMIT progressChanged();
}

void BatchRun::awaitRatable() {
    m_phase = Phase::Awaiting;
    m_countdown.stop();
    m_context.state.batchCountdown = 0;
    m_context.tray.setIconIndex(0);
    if (!m_awaitingSince.isValid()) {
        m_awaitingSince.start();
    }
    if (m_awaitingSince.elapsed() >= scaled(m_awaitCap.count()).count()) {
        finish(std::nullopt);
        return;
    }
    // At most one read of the history a minute.
    const qint64 sinceRecheck =
        m_lastRecheck.isValid() ? m_lastRecheck.elapsed() : std::numeric_limits<qint64>::max();
    const qint64 interval = scaled(RecheckInterval.count()).count();
    if (sinceRecheck >= interval) {
        recheckHistory();
    } else {
        m_wait.start(std::chrono::milliseconds(interval - sinceRecheck));
    }
    Q_EMIT progressChanged();
}

void BatchRun::recheckHistory() {
    m_lastRecheck.start();
    auto* job = new site::HistoryFetchJob(m_context.session,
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

void BatchRun::historyRechecked(const site::DownloadEntries& entries) {
    if (m_phase != Phase::Awaiting) {
        return;
    }
    QHash<QString, const site::DownloadEntry*> byLink;
    for (const site::DownloadEntry& entry : entries) {
        byLink.insert(entry.link, &entry);
    }
    rememberMinutes(entries);
    int firstRatable = -1;
    for (int row = 0; row < m_model.count(); ++row) {
        if (m_model.entry(row).state != BatchState::AwaitingRatable) {
            continue;
        }
        const site::DownloadEntry* entry = byLink.value(m_model.entry(row).link);
        if (entry == nullptr) {
            continue; // on a later page, or gone: it keeps waiting
        }
        if (entry->status == site::RatingStatus::Pending) {
            m_model.setState(row, {});
            firstRatable = firstRatable < 0 ? row : firstRatable;
        } else if (entry->status == site::RatingStatus::Rated) {
            m_model.setState(row, BatchState::Skipped); // rated elsewhere meanwhile
            m_handled[static_cast<std::size_t>(row)] = true;
        }
    }
    if (firstRatable >= 0) {
        m_awaitingSince.invalidate();
        m_phase = Phase::Posting;
        m_row = firstRatable;
        postNextRow();
        return;
    }
    if (m_model.awaitingRows() == 0) {
        m_phase = Phase::Posting; // nothing is left to wait for: the run is complete
        finish(std::nullopt);
        return;
    }
    awaitRatable();
}

void BatchRun::rememberMinutes(const site::DownloadEntries& entries) {
    for (const site::DownloadEntry& entry : entries) {
        if (entry.status == site::RatingStatus::TooEarly) {
            m_minutesToWait.insert(entry.link, entry.minutesToWait);
        }
    }
    m_minutesRead.start();
}

BatchRun::Progress BatchRun::progress() const {
    Progress progress;
    progress.phase = m_phase;
    progress.rows = m_model.count();
    progress.row = std::min(m_row + 1, progress.rows);
    progress.successes = m_tally.successes;
    progress.failures = m_tally.failures;
    progress.ending = m_ending;
    progress.awaiting = m_model.awaitingRows();
    if (m_phase == Phase::Idle) {
        return progress;
    }
    if (progress.awaiting > 0) {
        int minutes = 0;
        for (const BatchEntry& entry : m_model.entries()) {
            if (entry.state == BatchState::AwaitingRatable) {
                minutes = std::max(minutes, m_minutesToWait.value(entry.link));
            }
        }
        const auto read = static_cast<int>(m_minutesRead.elapsed() / 60'000);
        progress.minutesToRatable = std::max(minutes - read, 1);
    }
    progress.secondsToNext = m_phase == Phase::Posting ? 0 : m_context.state.batchCountdown;
    // The rows still to post: after the one under way, or from the next one on, whose post
    // comes when the countdown ends; each further one a mean interval later.
    const int meanInterval = (m_settings.shortestInterval() + m_settings.longestInterval()) / 2;
    const int rowsLeft = m_model.postableRows(m_pacerWait ? m_row : m_row + 1);
    int seconds = m_phase == Phase::Posting
                      ? rowsLeft * meanInterval
                      : progress.secondsToNext + std::max(rowsLeft - 1, 0) * meanInterval;
    if (m_settings.restEnabled() && m_settings.restCount() > 0) {
        seconds += rowsLeft / m_settings.restCount() * m_settings.restLength();
    }
    progress.secondsLeft = seconds;
    return progress;
}

QString BatchRun::statusText() const {
    const Progress now = progress();
    if (now.phase == Phase::Idle) {
        return now.ending ? BatchTexts::endStatus(static_cast<int>(*now.ending), now.successes,
                                                  now.failures)
                          : QString();
    }
    if (now.phase == Phase::Awaiting) {
        return BatchTexts::awaitStatus(now.awaiting, now.minutesToRatable, now.successes,
                                       now.failures);
    }
    const QString state = now.phase == Phase::Posting   ? QStringLiteral("正在发表")
                          : now.phase == Phase::Resting ? QStringLiteral("休息中")
                                                        : QStringLiteral("等待中");
    return BatchTexts::runStatus(state, now.row, now.rows, now.successes, now.failures,
                                 now.secondsToNext, now.secondsLeft);
}

} // namespace quillora::batch
