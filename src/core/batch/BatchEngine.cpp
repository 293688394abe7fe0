/*
 * Works through a batch list, posting one row's comment at a time, and keeps the row states in
 * step with what the site answers. Control runs from event to event: postNextRow() settles rows
 * that need no post and sends the next one, settleAnswer() records the answer and starts a pause,
 * and waitEnded() goes on to the following row. m_phase says which event is expected, so handlers
 * drop those that come in another phase; m_row is the current row. Posts with an unclear outcome
 * are looked up in the download history, at the start also in the comment threads. A run closes
 * through finish(), which picks the ending, and end(), which reports it.
 */
#include "core/batch/BatchEngine.h"

#include "comments/RandomSource.h"
#include "core/posting/PostOutcomes.h"
#include "core/posting/SessionClock.h"
#include "site/CommentThreadReader.h"
#include "site/HistoryFetchJob.h"
#include "site/ResourceFetch.h"
#include "site/ResourcePageReader.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillora::core {

using std::chrono::milliseconds;

// The connections last as long as the engine, not just for a run, so the handlers check the phase
// themselves before they act.
BatchEngine::BatchEngine(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    // Serves the waits the pacer's countdown does not end: the time to the next history recheck,
    // and short retries when the pacer has nothing to count down.
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &BatchEngine::waitEnded);
    connect(&m_services.member.pacer(), &CommentPacer::countdownChanged, this,
            &BatchEngine::countdownChanged);
    connect(&m_services.member, &MemberSession::accountStateChanged, this,
            &BatchEngine::accountStateChanged);
    connect(
        &m_services.member.poster(), &Poster::answered, this,
        [this](const site::CommentTarget& target, site::PostOutcome outcome, const QString& error) {
            // The poster also answers for posts made outside the run; m_posting tells them apart.
            // It is cleared before postAnswered(), because finish() takes a set m_posting for a
            // post still on its way and would mark the row as unknown.
            if (m_posting) { // the run's own post
                m_posting = false;
                postAnswered(m_postRow, outcome, error);
            }
            settleRowsOfResource(target.link, outcome);
        });
}

// Settles the other rows with the same link once a post for it is done, whether or not the run
// sent that post, so the same resource is not commented on again from another row. The tally stays
// as it is: these rows were not posted by the run.
void BatchEngine::settleRowsOfResource(const QString& link, site::PostOutcome outcome) {
    if (!countsAsDone(outcome)) {
        return;
    }
    BatchList& list = m_services.list;
    for (int row = 0; row < list.count(); ++row) {
        const BatchEntry& entry = list.entry(row);
        if (entry.link != link || entry.state == BatchState::Sending ||
            entry.state == BatchState::Posted || entry.state == BatchState::OutcomeUnknown) {
            continue; // another resource, the run's own post, or done
        }
        if (outcome == site::PostOutcome::Posted) {
            list.setState(row, BatchState::Posted);
        } else {
            list.setOutcome(row, BatchState::Skipped, failureReason(outcome));
        }
    }
}

QString BatchEngine::failureReason(site::PostOutcome outcome) {
    return postOutcomeInfo(outcome).rowReason.toString();
}

milliseconds BatchEngine::scaledWait(int seconds) const {
    return milliseconds(std::llround(static_cast<double>(seconds) * 1000.0 * m_services.timeScale));
}

// A mark that was never set counts as endlessly long ago, so a check of the form "has the interval
// passed" succeeds the first time.
milliseconds BatchEngine::elapsedSince(std::optional<milliseconds> mark) const {
    return mark ? m_services.member.clock().now() - *mark
                : milliseconds(std::numeric_limits<qint64>::max());
}

// Resets the state of the run before before, then settles the rows an earlier run left in doubt
// before anything is posted. Rows in Sending or OutcomeUnknown may have reached the site, so
// posting waits until the history and the threads have been asked about them.
void BatchEngine::start() {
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
    // Both vectors are indexed by row number, so they match the list only while no row is added,
    // removed or moved during the run.
    m_handled.assign(static_cast<std::size_t>(list.count()), false);
    m_maybePosted.assign(static_cast<std::size_t>(list.count()), false);
    m_unknownRows.clear();
    m_awaitingSince.reset();
    m_lastRecheck.reset();
    m_minutesToWait.clear();
    const DownloadHistory& history = m_services.member.history();
    // Fills in the waiting times from the history already at hand, so minutesToRatable() has
    // figures before the first recheck.
    rememberMinutes(history.entries());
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
    // Comes after the loop on purpose: rows the kept history shows as rated are settled without a
    // request, even when the login is gone.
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

// Decides what the run does with a row, without changing anything. The order matters: Done is
// tested before the history, or a posted row, whose link is rated by then, would come out as
// NothingToPost and be turned into Skipped. Failed and Skipped rows of an earlier run are not held
// back by their state; they are judged anew.
BatchEngine::RowAction BatchEngine::actionFor(int row) const {
    const BatchList& list = m_services.list;
    const BatchEntry& entry = list.entry(row);
    if (m_handled[static_cast<std::size_t>(row)]) {
        return RowAction::Handled;
    }
    if (entry.state == BatchState::AwaitingRatable) {
        return RowAction::Awaiting;
    }
    if (entry.state == BatchState::SkippedByMember) {
        return RowAction::LeftOut;
    }
    if (entry.state == BatchState::Posted || entry.state == BatchState::OutcomeUnknown) {
        return RowAction::Done;
    }
    if (entry.comment.isEmpty() || entry.rating == 0 ||
        m_services.member.history().isRated(entry.link)) {
        return RowAction::NothingToPost;
    }
    if (site::resourceIdFromLink(entry.link).isEmpty()) {
        return RowAction::UnknownLink;
    }
    // QString::size() counts UTF-16 units, so a character outside the basic plane, such as many
    // emoji, counts as two. A comment of exactly MaxCommentLength is let through.
    if (entry.comment.size() > site::MaxCommentLength) {
        return RowAction::TooLong;
    }
    if (m_skipFailing) {
        // A row without a verdict is posted; only a verdict that exists and does not pass holds it
        // back.
        if (const auto verdict = list.verdict(row); verdict && !verdict->passes()) {
            return RowAction::FailsCheck;
        }
    }
    return RowAction::Post;
}

// Tells settleAnswer() whether a pause is needed. Awaiting rows count as well, since they may
// become postable later in the same run.
bool BatchEngine::anyPostAfter(int row) const {
    for (int next = row + 1; next < m_services.list.count(); ++next) {
        const RowAction action = actionFor(next);
        if (action == RowAction::Post || action == RowAction::Awaiting) {
            return true;
        }
    }
    return false;
}

// Goes on from m_row, settling rows without a post one after the other with no pause, and stops at
// the first one to send. It can be called again for the same row: after a wait for the pacer m_row
// has not moved, and the row is judged afresh.
void BatchEngine::postNextRow() {
    BatchList& list = m_services.list;
    const int rows = list.count();
    for (; m_row < rows; ++m_row) {
        const RowAction action = actionFor(m_row);
        if (action == RowAction::Handled || action == RowAction::Awaiting ||
            action == RowAction::LeftOut) {
            continue; // done in this run, not yet ratable, or left out
        }
        Q_EMIT rowSelected(m_row);
        if (action == RowAction::Post) {
            break;
        }
        // historyRechecked() can move m_row back to an earlier row; this mark keeps the rows
        // passed here from being settled and counted a second time.
        m_handled[static_cast<std::size_t>(m_row)] = true;
        const BatchEntry& entry = list.entry(m_row);
        switch (action) {
        case RowAction::NothingToPost: // nothing to post, or rated already
            list.setState(m_row, BatchState::Skipped);
            break;
        case RowAction::TooLong: // the site would refuse it: not sent, and no failure of the site's
            list.setOutcome(m_row, BatchState::Failed,
                            QStringLiteral("评论有 %1 字，站点最多接受 %2 字：请改短后再评价")
                                .arg(entry.comment.size())
                                .arg(site::MaxCommentLength));
            // Counted apart from m_tally.failures, so rows that were never sent do not bring the
            // run closer to MaxFailures.
            ++m_tally.notSent;
            break;
        case RowAction::UnknownLink: // never requested: its row fails, the run goes on
            list.setOutcome(m_row, BatchState::Failed, site::unrecognisedLinkReason(entry.link));
            ++m_tally.notSent;
            Q_EMIT rowAnswered(m_row, site::PostOutcome::Failed);
            if (!running()) {
                return; // a receiver stopped the run
            }
            break;
        case RowAction::FailsCheck:
            // actionFor() returns FailsCheck only for a row that has a verdict, so there is one to
            // read here.
            list.setOutcome(m_row, BatchState::Skipped,
                            QStringLiteral("未通过审核预检，已跳过：") +
                                list.verdict(m_row)->reasons().join(QStringLiteral("；")));
            Q_EMIT rowSkipped(m_row);
            break;
        default: // done, or perhaps done: never posted twice
            break;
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
    // The state is needed again if the row does not go out: on a failed save or when the poster
    // declines, the row must not stay in Sending, which the next start() would take for a post
    // that may have gone in.
    const BatchState before = entry.state;
    list.setState(row, BatchState::Sending); // kept before it goes out
    // Saving comes before sending, so that if the program ends while the post is on its way, the
    // kept list shows Sending and the next run checks the site before posting again.
    if (!keepNow()) {
        list.setState(row, before); // not sent: what the file says is still true
        return;
    }
    Poster& poster = member.poster();
    m_posting = poster.post({site::resourceIdFromLink(entry.link), entry.link, entry.name},
                            entry.comment, ratingText(entry));
    // The poster declined for one of two reasons. A refusal is final for this run and ends it;
    // anything else is a matter of time, so the row gets its old state back and is tried again
    // after the wait.
    if (!m_posting && poster.clearance().status == PostClearance::Status::Refused) {
        // Not sent, as nothing could be kept before it: no post can go out now.
        const QString reason = poster.clearance().reason;
        list.setOutcome(row, BatchState::Failed, reason);
        keepNow();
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

// Waits until the poster may send again, without having posted the current row. m_waitingForPacer
// makes waitEnded() retry m_row instead of moving past it. Normally the countdown reaching zero
// ends the wait; the timer is started only when the pacer has no time left to count.
void BatchEngine::waitForPacer() {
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

// A countdown matters only while the run waits or rests. Zero ends the wait, any other value just
// refreshes the progress. Awaiting is left out, as that phase is driven by m_wait.
void BatchEngine::countdownChanged(int seconds) {
    if (m_phase == Phase::Waiting || m_phase == Phase::Resting) {
        if (seconds == 0) {
            waitEnded();
        } else {
            Q_EMIT progressChanged();
        }
    }
}

void BatchEngine::postAnswered(int row, site::PostOutcome outcome, const QString& error) {
    if (m_phase == Phase::Idle) {
        return; // stopped meanwhile: the row was settled then
    }
    // For a row that may have been posted before, this answer is already explained and
    // settleAnswer() counts it as posted. For any other row the thread is read first, and the run
    // goes on from the callback.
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

// Records the answer for a row and decides how the run goes on. Failed and NotLoggedIn end it and
// leave the row unhandled; the other outcomes settle the row, save the list, tell the receivers,
// and then stop, go straight on or pause. The run's state is checked again after each step that
// may have ended it.
void BatchEngine::settleAnswer(int row, site::PostOutcome outcome, const QString& error) {
    BatchList& list = m_services.list;
    // Adds the error, when there is one, in full-width brackets: a reason "X" with the error
    // "timeout" becomes "X（timeout）".
    const auto reasonWith = [&](const QString& reason) {
        return error.isEmpty() ? reason : reason + QStringLiteral("（") + error + u'）';
    };
    if (outcome == site::PostOutcome::Failed) {
        // Not sent: the row may be posted again, and nothing can be sent now.
        list.setOutcome(row, BatchState::Failed, error);
        finish(error);
        return;
    }
    if (outcome == site::PostOutcome::NotLoggedIn) {
        // Not posted for want of a login: the row stays to be posted after the next one.
        list.setOutcome(row, BatchState::None, failureReason(outcome));
        // Must be set before finish(), which chooses the LoginExpired ending by it.
        m_loginExpired = true;
        keepNow();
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
    switch (outcome) {
    case site::PostOutcome::Posted:
        list.setState(row, BatchState::Posted);
        ++m_tally.successes;
        break;
    case site::PostOutcome::AlreadyCommented:
        // The member has commented on it before: done, and no failure.
        list.setOutcome(row, BatchState::Skipped, failureReason(outcome));
        break;
    case site::PostOutcome::Unknown:
    case site::PostOutcome::Unrecognised:
        // Neither a clear yes nor a clear no: it may have gone in.
        list.setOutcome(row, BatchState::OutcomeUnknown, reasonWith(failureReason(outcome)));
        // Remembered for verifyUnknownRows(), which looks these rows up in the history when the
        // run ends.
        m_unknownRows.push_back(row);
        ++m_tally.unknown;
        break;
    default:
        list.setOutcome(row, BatchState::Failed, reasonWith(failureReason(outcome)));
        // Counts over the whole run: a success in between does not set it back, and reaching
        // MaxFailures ends the run.
        ++m_tally.failures;
        break;
    }
    // Saved before rowAnswered goes out, so receivers hear of an outcome after the attempt to keep
    // it. The result is not needed here: a failed save ends the run, which the next check notices.
    keepNow();
    if (m_stopRequested || !running()) {
        return; // a receiver of the outcome stopped the run
    }
    Q_EMIT rowAnswered(row, outcome);
    if (m_stopRequested || !running()) {
        return;
    }
    // The answer a gentle stop was waiting for is now settled and saved, so no post is left in
    // doubt.
    if (m_stopAfterExchange) {
        stop();
        return;
    }
    if (m_loginExpired || m_tally.failures >= MaxFailures) {
        finish(std::nullopt);
        return;
    }
    if (!anyPostAfter(row)) {
        ++m_row; // the last post waits for nothing: the run ends, or awaits too-early rows
        postNextRow();
        return;
    }
    // The pacing is asked for at each wait, so a changed answer applies from the next pause on.
    // The length is drawn anew for each row.
    const BatchPacing pacing = m_services.pacing();
    pause(Phase::Waiting, m_services.random.between(pacing.shortest, pacing.longest));
}

// Saves the list through the keep service; without one there is nothing to do and it succeeds. A
// failure ends a running run with the reason, so a caller that gets false must not send anything.
bool BatchEngine::keepNow() {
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

// Reads the comment thread of the row's resource and tells `done` whether the member's account
// name is among its authors. False means no sign was found, which includes a failed read and an
// unknown account name. When the run ends first, `done` is not called at all.
void BatchEngine::readThread(int row, std::function<void(bool)> done) {
    MemberSession& member = m_services.member;
    site::SiteSession& session = member.site();
    site::SiteReply* reply = session.get(
        site::commentThreadAddress(session.addresses(), m_services.list.entry(row).resourceId), {},
        this);
    // Marks the read the run is waiting for. finish() clears it before cancelling, so an answer
    // that comes afterwards no longer matches and is dropped.
    m_threadRead = reply;
    connect(reply, &site::SiteReply::finished, this,
            [this, reply, done = std::move(done)](const site::SiteAnswer& answer) {
                if (m_threadRead != reply) {
                    return; // the run ended
                }
                m_threadRead = nullptr;
                bool commented = false;
                if (!answer.failed() && !answer.isHttpError()) {
                    const QString name = m_services.member.accountName();
                    for (const site::SiteComment& comment :
                         site::readSiteComments(site::decodeCommentThread(answer.body))) {
                        commented = commented || (!name.isEmpty() && comment.user == name);
                    }
                }
                done(commented);
            });
}

// Looks up the doubtful rows one thread at a time: each answer calls this again with the next
// index, and after the last one the posting begins. A row without a sign on the site goes back to
// None but keeps its m_maybePosted mark, so that if the site then answers "already commented",
// settleAnswer() counts it as posted.
void BatchEngine::checkThreads(std::vector<int> rows, std::size_t next) {
    while (next < rows.size() && m_services.list.entry(rows[next]).state == BatchState::Posted) {
        ++next;
    }
    if (next >= rows.size()) {
        postNextRow();
        return;
    }
    // Taken out before `rows` is moved into the callback below.
    const int row = rows[next];
    readThread(row, [this, rows = std::move(rows), next, row](bool memberCommented) mutable {
        if (m_phase == Phase::Idle) {
            return;
        }
        BatchList& list = m_services.list;
        if (memberCommented) {
            list.setState(row, BatchState::Posted);
            m_handled[static_cast<std::size_t>(row)] = true;
            m_services.member.history().markRated(list.entry(row).link);
        } else {
            // No sign of it on the site: it goes out again ("already commented" counts as done).
            list.setState(row, BatchState::None);
        }
        m_services.member.settleJournalled(list.entry(row).resourceId,
                                           memberCommented ? site::PostOutcome::Posted
                                                           : site::PostOutcome::Failed);
        checkThreads(std::move(rows), next + 1);
    });
}

// Both the timer and the countdown end up here, and the phase decides what was waited for: a
// history recheck, the pacer (the same row again), or a pause after an answered row, which may
// lead to a rest and then to the next row.
void BatchEngine::waitEnded() {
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
    // With restEvery at 10, m_row 9 gives (9 + 1) % 10 == 0, so a rest follows the post in the
    // tenth row. Only the end of a Waiting phase may start one: m_row is still the same when the
    // rest ends, and without that test it would rest again and again.
    if (m_phase == Phase::Waiting && pacing.rest && pacing.restEvery > 0 &&
        (m_row + 1) % pacing.restEvery == 0) {
        pause(Phase::Resting, pacing.restLength);
        return;
    }
    ++m_row;
    postNextRow();
}

// Starts the wait after an answered row, or a rest. The hold is put on the pacer, whose countdown
// later calls waitEnded(). The announced length is the longer of the two waits: 45 seconds drawn
// with 60 left of the site's minute are shown as 60.
void BatchEngine::pause(Phase phase, int seconds) {
    m_phase = phase;
    CommentPacer& pacer = m_services.member.pacer();
    const milliseconds wait = scaledWait(seconds);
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

// Starts a read of the download history and hands over the entries unless the run ends first or
// the site asks for a login. In the latter case the expired account state ends the run through
// accountStateChanged(), and `read` is not called.
void BatchEngine::readHistory(qint64 pages,
                              std::function<void(const site::DownloadEntries&)> read) {
    auto* job = new site::HistoryFetchJob(m_services.member.site(),
                                          site::HistoryFetchJob::DefaultMaxInFlight, this);
    m_read = job;
    job->setPageLimit(pages);
    connect(job, &site::HistoryFetchJob::finished, this,
            [this, job, read = std::move(read)](const site::HistoryFetchResult& result) {
                if (m_read != job) {
                    return; // cancelled when the run ended
                }
                // Cleared before the entries are handed over, because `read` may start another
                // history read or finish the run, and finish() cancels whatever m_read points to.
                m_read = nullptr;
                if (result.loginRequired) {
                    m_services.member.setLoginExpired(); // ends the run
                    return;
                }
                read(job->entries()); // a failed read keeps what it read
            });
    job->start();
}

// First step for rows that may have been posted: one read of the history can settle many rows, and
// only those it does not show as rated cost a request for their thread. No row is posted until
// checkThreads() is through.
void BatchEngine::checkUnfinishedPosts() {
    readHistory(0, [this](const site::DownloadEntries& entries) {
        // What the history shows rated went in; the others are looked for in their threads.
        BatchList& list = m_services.list;
        QSet<QString> rated;
        for (const site::DownloadEntry& entry : entries) {
            if (entry.status == site::RatingStatus::Rated) {
                rated.insert(entry.link);
            }
        }
        std::vector<int> uncertain;
        for (int row = 0; row < list.count(); ++row) {
            if (!m_maybePosted[static_cast<std::size_t>(row)] ||
                list.entry(row).state == BatchState::Posted) {
                continue;
            }
            if (rated.contains(list.entry(row).link)) {
                list.setState(row, BatchState::Posted);
                m_handled[static_cast<std::size_t>(row)] = true;
                m_services.member.history().markRated(list.entry(row).link);
                m_services.member.settleJournalled(list.entry(row).resourceId,
                                                   site::PostOutcome::Posted);
            } else {
                // Missing from the history read is no proof that the post failed, so the thread
                // has to tell.
                uncertain.push_back(row);
            }
        }
        checkThreads(std::move(uncertain), 0);
    });
    Q_EMIT progressChanged();
}

// Entered when no row is left to post but some are not yet ratable. It is called again after each
// fruitless recheck, so m_awaitingSince is set only the first time; otherwise the cap on the
// waiting time would never be reached.
void BatchEngine::awaitRatable() {
    m_phase = Phase::Awaiting;
    const SessionClock& clock = m_services.member.clock();
    if (!m_awaitingSince) {
        m_awaitingSince = clock.now();
    }
    if (elapsedSince(m_awaitingSince) >= scaledWait(static_cast<int>(m_awaitCap.count() / 1000))) {
        // The phase is still Awaiting here, and from that finish() concludes that the run gave up
        // waiting.
        finish(std::nullopt);
        return;
    }
    // At most one read of the history a minute.
    const milliseconds sinceRecheck = elapsedSince(m_lastRecheck);
    Q_EMIT awaitingRatable(m_services.list.awaitingRows(), minutesToRatable());
    if (sinceRecheck >= RecheckInterval) {
        recheckHistory();
    } else {
        // Waits only for the rest of the interval: if 20 of 60 seconds have passed since the last
        // recheck, the timer gets 40.
        m_wait.start(clock.timerSpan(RecheckInterval - sinceRecheck));
    }
    Q_EMIT progressChanged();
}

void BatchEngine::recheckHistory() {
    // Taken when the read starts, so the time the read itself takes counts towards the interval.
    m_lastRecheck = m_services.member.clock().now();
    readHistory(RecheckPages,
                [this](const site::DownloadEntries& entries) { historyRechecked(entries); });
}

// Applies a fresh look at the history to the awaiting rows: pending ones become postable, ones
// rated meanwhile are skipped, and those still too early or not found go on waiting. Posting then
// resumes at the first postable row, the run ends if nothing is awaited any more, or the wait
// continues.
void BatchEngine::historyRechecked(const site::DownloadEntries& entries) {
    if (m_phase != Phase::Awaiting) {
        return;
    }
    BatchList& list = m_services.list;
    // Points into `entries`, so the map must not outlive this call.
    QHash<QString, const site::DownloadEntry*> byLink;
    for (const site::DownloadEntry& entry : entries) {
        byLink.insert(entry.link, &entry);
    }
    rememberMinutes(entries);
    int firstRatable = -1;
    for (int row = 0; row < list.count(); ++row) {
        if (list.entry(row).state != BatchState::AwaitingRatable) {
            continue;
        }
        const site::DownloadEntry* entry = byLink.value(list.entry(row).link);
        if (entry == nullptr) {
            continue; // on a later page, or gone: it keeps waiting
        }
        if (entry->status == site::RatingStatus::Pending) {
            list.setState(row, BatchState::None);
            firstRatable = firstRatable < 0 ? row : firstRatable;
        } else if (entry->status == site::RatingStatus::Rated) {
            list.setState(row, BatchState::Skipped); // rated elsewhere meanwhile
            m_handled[static_cast<std::size_t>(row)] = true;
        }
    }
    if (firstRatable >= 0) {
        // Some progress was made, so a later wait for the remaining rows gets the full cap again.
        m_awaitingSince.reset();
        m_phase = Phase::Posting;
        // Usually a step back in the list. The rows after it that this run has settled are passed
        // over by their m_handled mark.
        m_row = firstRatable;
        postNextRow();
        return;
    }
    if (list.awaitingRows() == 0) {
        // Left at Awaiting, finish() would report WaitedTooLong.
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
    // The remembered minutes count from this moment; minutesToRatable() takes off the time that
    // has passed since.
    m_minutesRead = m_services.member.clock().now();
}

// Estimates when the last of the awaiting rows becomes ratable, not the first. With 30 and 12
// minutes remembered 5 minutes ago the result is 30 - 5 = 25. It does not go below 1, so an
// overdue row still shows a minute.
int BatchEngine::minutesToRatable() const {
    int minutes = 0;
    for (const BatchEntry& entry : m_services.list.entries()) {
        if (entry.state == BatchState::AwaitingRatable) {
            minutes = std::max(minutes, m_minutesToWait.value(entry.link));
        }
    }
    const auto read = static_cast<int>(elapsedSince(m_minutesRead).count() / 60'000);
    return std::max(minutes - read, 1);
}

void BatchEngine::accountStateChanged(Account::State state) {
    if (state != Account::State::Expired || !running()) {
        return;
    }
    m_loginExpired = true;
    // Finishing now would cancel the post and leave its row in doubt. settleAnswer() sees
    // m_loginExpired once the answer is in.
    if (m_phase == Phase::Posting && m_posting) {
        return; // its answer ends the run
    }
    finish(std::nullopt);
}

// Ends the run from whatever phase it is in: stops the waits and reads, settles a post on its way,
// and chooses the ending. In Idle it does nothing, so calling it again after the run has ended is
// harmless.
void BatchEngine::finish(std::optional<QString> error) {
    if (m_phase == Phase::Idle) {
        return;
    }
    // Both are read before the phase is overwritten. Idle is then set ahead of the clean-up, so
    // signals raised by releasing the hold or cancelling are ignored by the handlers that check
    // the phase.
    const bool gaveUpWaiting = m_phase == Phase::Awaiting && !m_stopRequested;
    const bool verifying = m_phase == Phase::Verifying;
    m_phase = Phase::Idle;
    m_wait.stop();
    m_waitingForPacer = false;
    m_services.member.pacer().releaseHold();
    if (m_read) {
        site::HistoryFetchJob* job = m_read;
        // Cleared before cancel(), so that a finished signal from the cancelled job is not taken
        // for a result. The thread read below is treated the same way.
        m_read = nullptr;
        job->cancel(); // it deletes itself
    }
    if (m_threadRead) {
        site::SiteReply* reply = m_threadRead;
        m_threadRead = nullptr;
        reply->cancel();
    }
    if (m_posting) {
        // Stopped while a post was on its way: it may have reached the site, so its row is
        // never posted again by a run, and it does not count as a failure.
        m_posting = false; // its answer is not the run's any more
        m_services.member.poster().cancel();
        // While a post is on its way m_row is still its row. It is not added to m_unknownRows, so
        // the check at the end of this run leaves it alone; the next start() looks into it.
        m_services.list.setOutcome(m_row, BatchState::OutcomeUnknown,
                                   failureReason(site::PostOutcome::Unknown));
        ++m_tally.unknown;
    }
    // A stop or an expired login during the final check cuts the check short. The run ends the way
    // that was decided before it, as the posting itself was already over.
    if (verifying) {
        end(m_ending.value_or(BatchRunEnding::Stopped), QString());
        return;
    }
    // The order sets the priority when several reasons hold: an error comes before an expired
    // login, then too many failures, a stop, and last the wait that ran out.
    BatchRunEnding ending = BatchRunEnding::Completed;
    if (error) {
        ending = BatchRunEnding::Interrupted;
    } else if (m_loginExpired) {
        ending = BatchRunEnding::LoginExpired;
    } else if (m_tally.failures >= MaxFailures) {
        ending = BatchRunEnding::Cancelled;
    } else if (m_stopRequested) {
        ending = BatchRunEnding::Stopped;
    } else if (gaveUpWaiting) {
        ending = BatchRunEnding::WaitedTooLong;
    }
    // A member who stopped the run is not kept waiting for another read, and without a login the
    // history cannot be read.
    if (!m_unknownRows.empty() && ending != BatchRunEnding::Stopped &&
        ending != BatchRunEnding::LoginExpired) {
        verifyUnknownRows(ending, error.value_or(QString()));
        return;
    }
    end(ending, error.value_or(QString()));
}

// Reads the history once more and turns unknown rows it shows as rated into posted ones. The
// others stay unknown. The chosen ending is kept in m_ending so that finish() can still report it
// if this is interrupted.
void BatchEngine::verifyUnknownRows(BatchRunEnding ending, const QString& error) {
    m_phase = Phase::Verifying;
    m_ending = ending;
    Q_EMIT progressChanged();
    readHistory(0, [this, ending, error](const site::DownloadEntries& entries) {
        BatchList& list = m_services.list;
        QSet<QString> rated;
        for (const site::DownloadEntry& entry : entries) {
            if (entry.status == site::RatingStatus::Rated) {
                rated.insert(entry.link);
            }
        }
        for (const int row : m_unknownRows) {
            const QString link = list.entry(row).link;
            if (list.entry(row).state == BatchState::OutcomeUnknown && rated.contains(link)) {
                list.setState(row, BatchState::Posted);
                m_services.member.history().markRated(link);
                m_services.member.settleJournalled(list.entry(row).resourceId,
                                                   site::PostOutcome::Posted);
                // Moves the row from one count to the other, so the sum stays the same: 7
                // successes and 2 unknown with one found become 8 and 1.
                --m_tally.unknown;
                ++m_tally.successes;
            }
        }
        m_phase = Phase::Idle;
        end(ending, error);
    });
}

// Reports the result. The phase, the stop mark and the ending are set before the signals, so
// receivers see a finished run, and callers further up the stack, such as settleAnswer() and
// pause(), return instead of going on.
void BatchEngine::end(BatchRunEnding ending, const QString& error) {
    m_phase = Phase::Idle;
    m_stopRequested = true;
    m_ending = ending;
    Q_EMIT ended(ending, m_tally.successes, m_tally.failedRows(), m_tally.unknown, error);
    Q_EMIT progressChanged();
}

void BatchEngine::stop() {
    m_stopRequested = true;
    finish(std::nullopt); // a post in flight is cancelled, its row 结果未知
}

// Waits only for a post on its way, whose answer settleAnswer() follows with stop(). During a
// pause or a read no post can be left in doubt, so the run stops at once.
void BatchEngine::stopAfterExchange() {
    if (m_posting) {
        m_stopAfterExchange = true;
        return;
    }
    stop();
}

// A snapshot for display, worked out anew on each call. In Idle it holds just the counts and the
// ending; the time estimates follow only for a run under way.
BatchEngine::Progress BatchEngine::progress() const {
    const BatchList& list = m_services.list;
    Progress progress;
    progress.phase = m_phase;
    progress.rows = list.countedRows();
    // Counted from 1 and capped at the total, because m_row stands past the last row once the list
    // is through.
    progress.row = std::min(list.countedRows(m_row) + 1, progress.rows);
    progress.successes = m_tally.successes;
    progress.failures = m_tally.failedRows();
    progress.unknown = m_tally.unknown;
    progress.ending = m_ending;
    progress.awaiting = list.awaitingRows();
    if (m_phase == Phase::Idle) {
        return progress;
    }
    if (progress.awaiting > 0) {
        progress.minutesToRatable = minutesToRatable();
    }
    if (m_phase == Phase::Waiting || m_phase == Phase::Resting) {
        progress.secondsToNext = m_services.member.pacer().secondsLeft();
        // While waiting for the pacer the current row has not been sent yet, so it must not be
        // shown as answered.
        progress.rowAnswered = !m_waitingForPacer && m_row < list.count();
        progress.rowPosted = progress.rowAnswered && list.entry(m_row).state == BatchState::Posted;
    }
    // The rows still to post: after the one under way, or from the next one on, whose post
    // comes when the countdown ends; each further one a mean interval later.
    const BatchPacing pacing = m_services.pacing();
    const int meanInterval = (pacing.shortest + pacing.longest) / 2;
    // In a wait for the pacer m_row itself is still to be posted; otherwise the count starts after
    // it.
    const int rowsLeft = list.postableRows(m_waitingForPacer ? m_row : m_row + 1);
    // With 5 rows left, a mean interval of 90 and 40 seconds on the countdown, this gives 40 + 4 *
    // 90 = 400, as the first of the five goes out when the countdown ends. In the Posting phase
    // there is no countdown and it is 5 * 90 = 450.
    int seconds = m_phase == Phase::Posting
                      ? rowsLeft * meanInterval
                      : progress.secondsToNext + std::max(rowsLeft - 1, 0) * meanInterval;
    if (pacing.rest && pacing.restEvery > 0) {
        // The division comes first and drops the remainder, so only full groups add a rest: 5 rows
        // with a rest every 2 add two rests.
        seconds += rowsLeft / pacing.restEvery * pacing.restLength;
    }
    progress.secondsLeft = seconds;
    return progress;
}

} // namespace quillora::core
