#pragma once

#include "core/MemberSession.h"
#include "core/batch/BatchList.h"
#include "core/batch/BatchPacing.h"
#include "core/batch/BatchRowAction.h"
#include "core/batch/BatchRunEnding.h"
#include "core/batch/RatableWait.h"
#include "site/CommentPost.h"
#include "site/DownloadEntry.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace quillora::comments {
class RandomSource;
}
namespace quillora::site {
class ThreadReadJob;
}

namespace quillora::core {

// A batch run without a window: posts the batch list row by row with paced waits. A small state
// machine driven by the answers of its exchanges and the member's pacer: start() returns at
// once, stop() takes effect at once (a post in flight is cancelled, its row 结果未知).
//
// Every post goes through the member's session, which credits its answer to its own resource
// and keeps the site's minute; the pacer decides when the next one may go (the site's minute
// and the run's own wait, which it holds). A row is posted at most once a run, never when 成功 or
// 结果未知, and not when the history shows it rated. Rows 等待可评价 wait until the history shows
// them ratable (read at most once a minute once every other row is done; the run gives up after
// a cap with nothing new). Rows 发表中, left by a program that stopped mid-post, are checked
// against the history first, and the site's "already commented" counts as done for them. The
// fifth failure ends the run; 结果未知 is no failure, and after a run that left such rows the
// history is read again to find those that went in. A login gone ends the run at once, the row
// refused for it left to be posted after the next login. A post from elsewhere (the
// single-comment page) settles the rows of its resource, also while no run is under way.
class BatchRunner final : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxFailures = 5;
    static constexpr std::chrono::milliseconds RecheckInterval{60'000};
    static constexpr std::chrono::milliseconds DefaultAwaitCap{15 * 60'000};
    static constexpr int RecheckPages = 2; // the newest downloads come first

    enum class Phase { Idle, Posting, Waiting, Resting, Awaiting, Verifying };

    struct Services {
        BatchList& list;
        MemberSession& member;
        comments::RandomSource& random;
        std::function<BatchPacing()> pacing;
        // The member's own waits (intervals, rests) last this fraction of their time; the
        // site's minute is the pacer's and never shortened.
        double timeScale = 1.0;
        // Keeps the list now, at a post's boundaries; the reason when it could not. A row whose
        // 发表中 mark cannot be kept is not posted. None: kept by nobody.
        std::function<std::optional<QString>()> keep = {};
    };

    struct Progress {
        Phase phase = Phase::Idle;
        // Both leave out the rows the member left out.
        int row = 0;  // 1-based row posted or next
        int rows = 0; // rows of the list
        // While waiting or resting: the wait follows the answer of `row` (otherwise it comes
        // before its post), and that answer was 成功.
        bool rowAnswered = false;
        bool rowPosted = false;
        int successes = 0;
        int failures = 0;         // rows failed in this run, those never sent included
        int unknown = 0;          // rows whose post may or may not have gone in
        int secondsToNext = 0;    // while waiting or resting: the pacer's countdown
        int secondsLeft = 0;      // estimate: the rows still to post at the mean interval
        int awaiting = 0;         // rows waiting until they may be rated
        int minutesToRatable = 0; // estimate: until the last of them may be rated
        std::optional<BatchRunEnding> ending; // once a run has ended
    };

    explicit BatchRunner(Services services, QObject* parent = nullptr);

    bool running() const { return m_phase != Phase::Idle; }
    bool stopRequested() const { return m_stopRequested; }
    Phase phase() const { return m_phase; }
    Progress progress() const;
    void setAwaitCap(std::chrono::milliseconds cap) { m_awaitCap = cap; }
    // Rows whose comment fails the review pre-check are skipped, with the reasons, instead of
    // posted (the member chose so); from the next row on.
    void setSkipFailing(bool skip) { m_skipFailing = skip; }

    void start();
    void stop();
    // Stops once the exchange under way has its answer (at once when none is).
    void stopAfterExchange();

    // Why a post of this outcome did not count as done (kept with the row).
    static QString failureReason(site::PostOutcome outcome);

Q_SIGNALS:
    // A row was left out because its comment fails the review pre-check (its reason is the
    // row's).
    void rowSkipped(int row);
    void started();
    // The run looks at `row` (before posting it, or while skipping it).
    void rowSelected(int row);
    void postSent(int row);
    // The site answered the post of `row`, or (Failed) its link names no resource and it was
    // never sent; its state is set.
    void rowAnswered(int row, site::PostOutcome outcome);
    // A wait begins: `span` until the next post may go (the site's minute, the run's interval or
    // a rest).
    void waitStarted(std::chrono::milliseconds span, bool rest, bool siteInterval);
    // Every ratable row is done; `rows` wait until they may be rated.
    void awaitingRatable(int rows, int minutes);
    void progressChanged();
    // `error`: what interrupted it (Interrupted only).
    void ended(quillora::core::BatchRunEnding ending, int successes, int failures, int unknown,
               const QString& error);

private:
    void postNextRow();
    // What the run decides the action of a row it comes to on.
    BatchRowContext rowContext() const;
    void waitForPacer();
    void countdownChanged(int seconds);
    void awaitRatable();
    void checkUnfinishedPosts();
    void recheckHistory();
    void historyRechecked(const site::DownloadEntries& entries);
    // The history or the resource's thread shows the row's comment went in: the row, the history
    // and the journal say so.
    void settleAsPosted(int row);
    void postAnswered(int row, site::PostOutcome outcome, const QString& error);
    void settleAnswer(int row, site::PostOutcome outcome, const QString& error);
    // Reads the resource's comment thread; `done` learns whether the member has a comment there
    // (false also when the thread cannot be read).
    void readThread(int row, std::function<void(bool memberCommented)> done);
    // Rows left 发表中 or 结果未知 that the history does not show rated: their threads, one after
    // the other from `next`; a comment of the member's there makes the row 成功, otherwise it is
    // posted again (the site's "already commented" then counts as done).
    void checkThreads(std::vector<int> rows, std::size_t next);
    // Saves the list now (Services::keep); false (after ending the run with the reason) when it
    // could not.
    bool saveListNow();
    void waitEnded();
    void pause(Phase phase, int seconds);
    // Starts a read of the history; `pages` 0 reads it whole. `read` gets what it read, unless
    // the run ended meanwhile or the login is gone.
    void readHistory(qint64 pages, std::function<void(const site::DownloadEntries&)> read);
    void accountStateChanged(Account::State state);
    void finish(std::optional<QString> error);
    void verifyUnknownRows(BatchRunEnding ending, const QString& error);
    void end(BatchRunEnding ending, const QString& error);

    Services m_services;
    QTimer m_wait{this}; // until the next history read while rows await
    bool m_waitingForPacer = false;
    Phase m_phase = Phase::Idle;
    bool m_stopRequested = false;
    bool m_stopAfterExchange = false;
    bool m_loginExpired = false;
    int m_row = 0; // the row posted, or the next one to look at
    BatchTally m_tally;
    std::optional<BatchRunEnding> m_ending;
    bool m_posting = false; // the run's post awaits its answer
    int m_postRow = 0;      // the row it is for
    QPointer<HistoryReader> m_read;
    QPointer<site::ThreadReadJob> m_threadRead;
    std::vector<bool> m_handled;     // rows this run has posted, failed or skipped
    std::vector<bool> m_maybePosted; // rows left 发表中 when the program last stopped
    std::vector<int> m_unknownRows;  // rows this run left 结果未知
    std::chrono::milliseconds m_awaitCap = DefaultAwaitCap;
    bool m_skipFailing = false;
    RatableWait m_ratableWait{m_services.member.clock()};
};

} // namespace quillora::core
