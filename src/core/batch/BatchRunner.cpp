#include "core/batch/BatchRunner.h"

#include "comments/RandomSource.h"
#include "core/CoreText.h"
#include "core/batch/BatchAnswers.h"
#include "core/batch/BatchRowAction.h"
#include "core/history/HistoryReader.h"
#include "core/posting/PostOutcomes.h"
#include "core/posting/SessionClock.h"
#include "site/CommentThreadReader.h"
#include "site/ResourcePageReader.h"
#include "site/ThreadReadJob.h"

#include <algorithm>

namespace quillora::core {

using std::chrono::milliseconds;

BatchRunner::BatchRunner(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &BatchRunner::waitEnded);
    connect(&m_services.member.pacer(), &CommentPacer::countdownChanged, this,
            &BatchRunner::countdownChanged);
    connect(&m_services.member.account(), &Account::stateChanged, this,
            &BatchRunner::accountStateChanged);
    connect(
        &m_services.member.poster(), &Poster::answered, this,
        [this](const site::CommentTarget& target, site::PostOutcome outcome, const QString& error) {
            if (m_posting) { // the run's own post
                m_posting = false;
                postAnswered(m_postRow, outcome, error);
            }
            settleRowsOfResource(m_services.list, target.link, outcome);
        });
}

QString BatchRunner::failureReason(site::PostOutcome outcome) {
    return CoreText::tr(postOutcomeInfo(outcome).rowReason);
}

void BatchRunner::settleAsPosted(int row) {
    BatchList& list = m_services.list;
    list.setState(row, BatchState::Posted);
    m_services.member.history().markRated(list.entry(row).link);
    m_services.member.settleJournalled(list.entry(row).resourceId, site::PostOutcome::Posted);
}

void BatchRunner::start() {
    if (running()) {
        return;
    }
    BatchList& list = m_services.list;
    m_stopRequested = false;
    m_stopAfterExchange = false;
    m_loginExpired = false;
    m_tally = {};
    m_ending.reset();
    m_row = 0;
    m_handled.assign(static_cast<std::size_t>(list.count()), false);
    m_maybePosted.assign(static_cast<std::size_t>(list.count()), false);
    m_unknownRows.clear();
    m_ratableWait.reset();
    const DownloadHistory& history = m_services.member.history();
    m_ratableWait.remember(history.entries());
    m_phase = Phase::Posting;
    Q_EMIT started();
    bool uncertain = false;
    for (int row = 0; row < list.count(); ++row) {
        const BatchEntry& entry = list.entry(row);
        if (entry.state != BatchState::Sending && entry.state != BatchState::OutcomeUnknown) {
            continue;
        }
        if (history.isRated(entry.link)) {
            list.setState(row, BatchState::Posted); // the history shows it went in
            m_services.member.settleJournalled(entry.resourceId, site::PostOutcome::Posted);
        } else {
            m_maybePosted[static_cast<std::size_t>(row)] = true;
            uncertain = true;
        }
    }
    if (m_services.member.account().state() == Account::State::Expired) {
        m_loginExpired = true;
        finish(std::nullopt);
        return;
    }
    if (uncertain) {
        checkUnfinishedPosts();
        return;
    }
    postNextRow();
}

BatchRowContext BatchRunner::rowContext() const {
    return {m_services.list, m_services.member.history(), m_handled, m_skipFailing};
}

void BatchRunner::postNextRow() {
    BatchList& list = m_services.list;
    const int rows = list.count();
    for (; m_row < rows; ++m_row) {
        const BatchRowAction action = batchRowAction(rowContext(), m_row);
        if (action == BatchRowAction::Handled || action == BatchRowAction::Awaiting ||
            action == BatchRowAction::LeftOut) {
            continue; // done in this run, not yet ratable, or left out
        }
        Q_EMIT rowSelected(m_row);
        if (action == BatchRowAction::Post) {
            break;
        }
        m_handled[static_cast<std::size_t>(m_row)] = true;
        if (settleWithoutPost(list, m_row, action)) {
            ++m_tally.notSent; // no failure of the site's
        }
        if (action == BatchRowAction::UnknownLink) { // its row fails, the run goes on
            Q_EMIT rowAnswered(m_row, site::PostOutcome::Failed);
            if (!running()) {
                return; // a receiver stopped the run
            }
        } else if (action == BatchRowAction::FailsCheck) {
            Q_EMIT rowSkipped(m_row);
        }
    }
    if (m_row >= rows) {
        if (list.awaitingRows() > 0) {
            awaitRatable();
        } else {
            finish(std::nullopt);
        }
        return;
    }
    MemberSession& member = m_services.member;
    if (!member.poster().readyToPost()) {
        // The site's minute since the last comment, wherever it came from (an earlier run, a
        // stopped one, the single-comment page), comes first.
        waitForPacer();
        return;
    }
    const BatchEntry& entry = list.entry(m_row);
    const int row = m_row;
    m_phase = Phase::Posting;
    const BatchState before = entry.state;
    list.setState(row, BatchState::Sending); // kept before it goes out
    if (!saveListNow()) {
        list.setState(row, before); // not sent: what the file says is still true
        return;
    }
    Poster& poster = member.poster();
    m_posting = poster.post({site::resourceIdFromLink(entry.link), entry.link, entry.name},
                            entry.comment, ratingText(entry));
    if (!m_posting && poster.clearance().status == PostClearance::Status::Refused) {
        // Not sent, as nothing could be kept before it: no post can go out now.
        const QString reason = poster.clearance().reason;
        list.setOutcome(row, BatchState::Failed, reason);
        saveListNow();
        finish(reason);
        return;
    }
    if (!m_posting) {
        list.setState(row, before);
        waitForPacer(); // the site's minute, or another program clearing its comment just now
        return;
    }
    m_postRow = row;
    Q_EMIT postSent(row);
    Q_EMIT progressChanged();
}

void BatchRunner::waitForPacer() {
    m_phase = Phase::Waiting;
    m_waitingForPacer = true;
    const CommentPacer& pacer = m_services.member.pacer();
    Q_EMIT waitStarted(pacer.remaining(), false, true);
    Q_EMIT progressChanged();
    if (pacer.mayPostNow()) {
        // Another post is on its way (none should be during a run): look again in a moment.
        m_wait.start(m_services.member.clock().timerSpan(milliseconds(1000)));
    }
}

void BatchRunner::countdownChanged(int seconds) {
    if (m_phase == Phase::Waiting || m_phase == Phase::Resting) {
        if (seconds == 0) {
            waitEnded();
        } else {
            Q_EMIT progressChanged();
        }
    }
}

void BatchRunner::postAnswered(int row, site::PostOutcome outcome, const QString& error) {
    if (m_phase == Phase::Idle) {
        return; // stopped meanwhile: the row was settled then
    }
    if (outcome == site::PostOutcome::AlreadyCommented &&
        !m_maybePosted[static_cast<std::size_t>(row)]) {
        // Ours (a re-sent request the site had stored) or an earlier one of the member's: the
        // resource's thread tells.
        readThread(row, [this, row, error](bool memberCommented) {
            if (memberCommented) {
                m_services.member.settleJournalled(m_services.list.entry(row).resourceId,
                                                   site::PostOutcome::Posted);
            }
            if (m_phase != Phase::Idle) {
                settleAnswer(row,
                             memberCommented ? site::PostOutcome::Posted
                                             : site::PostOutcome::AlreadyCommented,
                             error);
            }
        });
        return;
    }
    settleAnswer(row, outcome, error);
}

void BatchRunner::settleAnswer(int row, site::PostOutcome outcome, const QString& error) {
    BatchList& list = m_services.list;
    if (outcome == site::PostOutcome::Failed) {
        // Not sent: the row may be posted again, and nothing can be sent now.
        const AnsweredRow answered = answeredRow(outcome, error);
        list.setOutcome(row, answered.state, answered.reason);
        finish(error);
        return;
    }
    if (outcome == site::PostOutcome::NotLoggedIn) {
        // The row stays to be posted after the next login.
        const AnsweredRow answered = answeredRow(outcome, error);
        list.setOutcome(row, answered.state, answered.reason);
        m_loginExpired = true;
        saveListNow();
        Q_EMIT rowAnswered(row, outcome);
        finish(std::nullopt);
        return;
    }
    m_handled[static_cast<std::size_t>(row)] = true;
    if (outcome == site::PostOutcome::AlreadyCommented &&
        m_maybePosted[static_cast<std::size_t>(row)]) {
        outcome = site::PostOutcome::Posted; // its post before went in
        m_services.member.settleJournalled(list.entry(row).resourceId, outcome);
    }
    const AnsweredRow answered = answeredRow(outcome, error);
    list.setOutcome(row, answered.state, answered.reason);
    m_tally.count(answered.state);
    if (answered.state == BatchState::OutcomeUnknown) {
        m_unknownRows.push_back(row); // looked for in the history when the run ends
    }
    saveListNow();
    if (m_stopRequested || !running()) {
        return; // a receiver of the outcome stopped the run
    }
    Q_EMIT rowAnswered(row, outcome);
    if (m_stopRequested || !running()) {
        return;
    }
    if (m_stopAfterExchange) {
        stop();
        return;
    }
    if (m_loginExpired || m_tally.failures >= MaxFailures) {
        finish(std::nullopt);
        return;
    }
    if (!postsAfter(rowContext(), row)) {
        ++m_row; // the last post waits for nothing: the run ends, or awaits too-early rows
        postNextRow();
        return;
    }
    const BatchPacing pacing = m_services.pacing();
    pause(Phase::Waiting, m_services.random.between(pacing.shortest, pacing.longest));
}

bool BatchRunner::saveListNow() {
    if (!m_services.keep) {
        return true;
    }
    if (const auto error = m_services.keep()) {
        if (running()) {
            finish(*error);
        }
        return false;
    }
    return true;
}

void BatchRunner::readThread(int row, std::function<void(bool)> done) {
    auto* read = new site::ThreadReadJob(m_services.member.site(),
                                         m_services.list.entry(row).resourceId, this);
    m_threadRead = read;
    connect(read, &site::ThreadReadJob::finished, this,
            [this, read, done = std::move(done)](const site::ThreadRead& thread) {
                if (m_threadRead != read) {
                    return; // the run ended
                }
                m_threadRead = nullptr;
                bool commented = false;
                if (thread.ok()) {
                    const QString name = m_services.member.account().name();
                    for (const site::SiteComment& comment : site::readSiteComments(thread.thread)) {
                        commented = commented || (!name.isEmpty() && comment.user == name);
                    }
                }
                done(commented);
            });
    read->start();
}

void BatchRunner::checkThreads(std::vector<int> rows, std::size_t next) {
    while (next < rows.size() && m_services.list.entry(rows[next]).state == BatchState::Posted) {
        ++next;
    }
    if (next >= rows.size()) {
        postNextRow();
        return;
    }
    const int row = rows[next];
    readThread(row, [this, rows = std::move(rows), next, row](bool memberCommented) mutable {
        if (m_phase == Phase::Idle) {
            return;
        }
        if (memberCommented) {
            settleAsPosted(row);
            m_handled[static_cast<std::size_t>(row)] = true;
        } else {
            // No sign of it on the site: it goes out again ("already commented" counts as done).
            m_services.list.setState(row, BatchState::None);
            m_services.member.settleJournalled(m_services.list.entry(row).resourceId,
                                               site::PostOutcome::Failed);
        }
        checkThreads(std::move(rows), next + 1);
    });
}

void BatchRunner::waitEnded() {
    if (m_phase == Phase::Awaiting) {
        recheckHistory();
        return;
    }
    if (m_phase != Phase::Waiting && m_phase != Phase::Resting) {
        return;
    }
    if (m_waitingForPacer) {
        m_waitingForPacer = false;
        postNextRow();
        return;
    }
    const BatchPacing pacing = m_services.pacing();
    if (m_phase == Phase::Waiting && pacing.rest && pacing.restEvery > 0 &&
        (m_row + 1) % pacing.restEvery == 0) {
        pause(Phase::Resting, pacing.restLength);
        return;
    }
    ++m_row;
    postNextRow();
}

void BatchRunner::pause(Phase phase, int seconds) {
    m_phase = phase;
    CommentPacer& pacer = m_services.member.pacer();
    const milliseconds wait = scaledWait(seconds, m_services.timeScale);
    pacer.holdFor(wait);
    // The wait as drawn, or the site's minute when that ends later.
    Q_EMIT waitStarted(std::max(wait, pacer.siteRemaining()), phase == Phase::Resting, false);
    if (m_phase != phase || m_stopRequested) {
        return; // a receiver stopped the run
    }
    Q_EMIT progressChanged();
    if (pacer.mayPostNow()) {
        // A wait shorter than the pacer can tell: it is over on the next turn of the loop.
        m_wait.start(0);
    }
}

void BatchRunner::readHistory(qint64 pages,
                              std::function<void(const site::DownloadEntries&)> read) {
    auto* reader = new HistoryReader(m_services.member.site(), {.pageLimit = pages}, this);
    m_read = reader;
    connect(reader, &HistoryReader::finished, this,
            [this, reader, read = std::move(read)](const HistoryRead& history) {
                if (m_read != reader) {
                    return; // cancelled when the run ended
                }
                m_read = nullptr;
                if (history.result.loginRequired) {
                    return; // the account expired as the page arrived, which ends the run
                }
                read(history.entries); // a failed read keeps what it read
            });
    reader->start();
}

void BatchRunner::checkUnfinishedPosts() {
    readHistory(0, [this](const site::DownloadEntries& entries) {
        // What the history shows rated went in; the others are looked for in their threads.
        BatchList& list = m_services.list;
        const QSet<QString> rated = ratedLinks(entries);
        std::vector<int> uncertain;
        for (int row = 0; row < list.count(); ++row) {
            if (!m_maybePosted[static_cast<std::size_t>(row)] ||
                list.entry(row).state == BatchState::Posted) {
                continue;
            }
            if (rated.contains(list.entry(row).link)) {
                settleAsPosted(row);
                m_handled[static_cast<std::size_t>(row)] = true;
            } else {
                uncertain.push_back(row);
            }
        }
        checkThreads(std::move(uncertain), 0);
    });
    Q_EMIT progressChanged();
}

void BatchRunner::awaitRatable() {
    m_phase = Phase::Awaiting;
    const milliseconds cap =
        scaledWait(static_cast<int>(m_awaitCap.count() / 1000), m_services.timeScale);
    if (m_ratableWait.waited() >= cap) {
        finish(std::nullopt);
        return;
    }
    // At most one read of the history a minute.
    const milliseconds sinceRecheck = m_ratableWait.sinceRecheck();
    Q_EMIT awaitingRatable(m_services.list.awaitingRows(),
                           m_ratableWait.minutesToRatable(m_services.list));
    if (sinceRecheck >= RecheckInterval) {
        recheckHistory();
    } else {
        m_wait.start(m_services.member.clock().timerSpan(RecheckInterval - sinceRecheck));
    }
    Q_EMIT progressChanged();
}

void BatchRunner::recheckHistory() {
    m_ratableWait.recheckStarted();
    readHistory(RecheckPages,
                [this](const site::DownloadEntries& entries) { historyRechecked(entries); });
}

void BatchRunner::historyRechecked(const site::DownloadEntries& entries) {
    if (m_phase != Phase::Awaiting) {
        return;
    }
    if (const auto firstRatable = m_ratableWait.recheck(m_services.list, entries, m_handled)) {
        m_phase = Phase::Posting;
        m_row = *firstRatable;
        postNextRow();
        return;
    }
    if (m_services.list.awaitingRows() == 0) {
        m_phase = Phase::Posting; // nothing is left to wait for: the run is complete
        finish(std::nullopt);
        return;
    }
    awaitRatable();
}

void BatchRunner::accountStateChanged(Account::State state) {
    if (state != Account::State::Expired || !running()) {
        return;
    }
    m_loginExpired = true;
    if (m_phase == Phase::Posting && m_posting) {
        return; // its answer ends the run
    }
    finish(std::nullopt);
}

void BatchRunner::finish(std::optional<QString> error) {
    if (m_phase == Phase::Idle) {
        return;
    }
    const bool gaveUpWaiting = m_phase == Phase::Awaiting && !m_stopRequested;
    const bool verifying = m_phase == Phase::Verifying;
    m_phase = Phase::Idle;
    m_wait.stop();
    m_waitingForPacer = false;
    m_services.member.pacer().releaseHold();
    if (m_read) {
        HistoryReader* reader = m_read;
        m_read = nullptr;
        reader->cancel(); // it deletes itself
    }
    if (m_threadRead) {
        site::ThreadReadJob* thread = m_threadRead;
        m_threadRead = nullptr;
        thread->cancel();
    }
    if (m_posting) {
        // Stopped while a post was on its way: it may have reached the site, so its row is
        // never posted again by a run, and it does not count as a failure.
        m_posting = false; // its answer is not the run's any more
        m_services.member.poster().cancel();
        m_services.list.setOutcome(m_row, BatchState::OutcomeUnknown,
                                   failureReason(site::PostOutcome::Unknown));
        ++m_tally.unknown;
    }
    if (verifying) {
        end(m_ending.value_or(BatchRunEnding::Stopped), QString());
        return;
    }
    const BatchRunEnding ending =
        batchRunEnding({.interrupted = error.has_value(),
                        .loginExpired = m_loginExpired,
                        .tooManyFailures = m_tally.failures >= MaxFailures,
                        .stopRequested = m_stopRequested,
                        .gaveUpWaiting = gaveUpWaiting});
    if (!m_unknownRows.empty() && ending != BatchRunEnding::Stopped &&
        ending != BatchRunEnding::LoginExpired) {
        verifyUnknownRows(ending, error.value_or(QString()));
        return;
    }
    end(ending, error.value_or(QString()));
}

void BatchRunner::verifyUnknownRows(BatchRunEnding ending, const QString& error) {
    m_phase = Phase::Verifying;
    m_ending = ending;
    Q_EMIT progressChanged();
    readHistory(0, [this, ending, error](const site::DownloadEntries& entries) {
        BatchList& list = m_services.list;
        const QSet<QString> rated = ratedLinks(entries);
        for (const int row : m_unknownRows) {
            if (list.entry(row).state == BatchState::OutcomeUnknown &&
                rated.contains(list.entry(row).link)) {
                settleAsPosted(row);
                --m_tally.unknown;
                ++m_tally.successes;
            }
        }
        m_phase = Phase::Idle;
        end(ending, error);
    });
}

void BatchRunner::end(BatchRunEnding ending, const QString& error) {
    m_phase = Phase::Idle;
    m_stopRequested = true;
    m_ending = ending;
    Q_EMIT ended(ending, m_tally.successes, m_tally.failedRows(), m_tally.unknown, error);
    Q_EMIT progressChanged();
}

void BatchRunner::stop() {
    m_stopRequested = true;
    finish(std::nullopt); // a post in flight is cancelled, its row 结果未知
}

void BatchRunner::stopAfterExchange() {
    if (m_posting) {
        m_stopAfterExchange = true;
        return;
    }
    stop();
}

BatchRunner::Progress BatchRunner::progress() const {
    const BatchList& list = m_services.list;
    Progress progress{.phase = m_phase,
                      .row = std::min(list.countedRows(m_row) + 1, list.countedRows()),
                      .rows = list.countedRows(),
                      .successes = m_tally.successes,
                      .failures = m_tally.failedRows(),
                      .unknown = m_tally.unknown,
                      .awaiting = list.awaitingRows(),
                      .ending = m_ending};
    if (m_phase == Phase::Idle) {
        return progress;
    }
    if (progress.awaiting > 0) {
        progress.minutesToRatable = m_ratableWait.minutesToRatable(list);
    }
    if (m_phase == Phase::Waiting || m_phase == Phase::Resting) {
        progress.secondsToNext = m_services.member.pacer().secondsLeft();
        progress.rowAnswered = !m_waitingForPacer && m_row < list.count();
        progress.rowPosted = progress.rowAnswered && list.entry(m_row).state == BatchState::Posted;
    }
    // The rows still to post: after the one under way, or from the next one on, whose post
    // comes when the countdown ends; each further one a mean interval later.
    const int rowsLeft = list.postableRows(m_waitingForPacer ? m_row : m_row + 1);
    progress.secondsLeft = secondsToPost(
        m_services.pacing(), rowsLeft,
        m_phase == Phase::Posting ? std::nullopt : std::optional<int>(progress.secondsToNext));
    return progress;
}

} // namespace quillora::core
