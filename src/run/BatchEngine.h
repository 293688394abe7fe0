#pragma once

#include "run/BatchListModel.h"
#include "site/CommentPost.h"
#include "site/DownloadEntry.h"

#include <QElapsedTimer>
#include <QHash>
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
class HistoryFetchJob;
class SiteReply;
class SiteSession;
struct SiteAnswer;
} // namespace quillora::site

namespace quillora::run {

class CommentPacer;
class DownloadHistory;

// What ended a batch run.
enum class BatchRunEnding { Completed, Stopped, Cancelled, Interrupted, WaitedTooLong };

// How a run paces its posts, in seconds; read when each wait begins.
struct BatchPacing {
    int shortest = 70;
    int longest = 120;
    bool rest = false;
    int restEvery = 2;
    int restLength = 60;
};

// A batch run without a window: posts the batch list row by row with paced waits. A small state
// machine driven by the answers of its exchanges and one timer: start() returns at once, stop()
// takes effect at once (a post in flight is cancelled, its row 结果未知, not a failure).
//
// A row is posted at most once a run, never when 成功 or 结果未知, and not when the history shows
// it rated. Rows 等待可评价 wait until the history shows them ratable (read at most once a minute
// once every other row is done; the run gives up after a cap with nothing new). Rows 发表中, left
// by a program that stopped mid-post, are checked against the history first, and the site's
// "already commented" counts as done for them. The fifth failure ends the run.
class BatchEngine final : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxFailures = 5;
    static constexpr std::chrono::milliseconds RecheckInterval{60'000};
    static constexpr std::chrono::milliseconds DefaultAwaitCap{15 * 60'000};
    static constexpr int RecheckPages = 2; // the newest downloads come first

    enum class Phase { Idle, Posting, Waiting, Resting, Awaiting };

    struct Services {
        BatchListModel& model;
        site::SiteSession& session;
        CommentPacer& pacer;
        DownloadHistory& history;
        comments::RandomSource& random;
        std::function<BatchPacing()> pacing;
        double timeScale = 1.0; // every wait multiplied by it (tests)
    };

    struct Progress {
        Phase phase = Phase::Idle;
        int row = 0;  // 1-based row posted or next
        int rows = 0; // rows of the list
        int successes = 0;
        int failures = 0;
        int secondsToNext = 0;    // while waiting or resting
        int secondsLeft = 0;      // estimate: the rows still to post at the mean interval
        int awaiting = 0;         // rows waiting until they may be rated
        int minutesToRatable = 0; // estimate: until the last of them may be rated
        std::optional<BatchRunEnding> ending; // once a run has ended
    };

    explicit BatchEngine(Services services, QObject* parent = nullptr);

    bool running() const { return m_phase != Phase::Idle; }
    bool stopRequested() const { return m_stopRequested; }
    Phase phase() const { return m_phase; }
    // With `secondsToNext` from the engine's own clock.
    Progress progress() const;
    void setAwaitCap(std::chrono::milliseconds cap) { m_awaitCap = cap; }

    void start();
    void stop();
    // Stops once the exchange under way has its answer (at once when none is).
    void stopAfterExchange();

    // Why a post of this outcome failed (kept with the row).
    static QString failureReason(site::PostOutcome outcome);

Q_SIGNALS:
    void started();
    // The run looks at `row` (before posting it, or while skipping it).
    void rowSelected(int row);
    void postSent(int row);
    // The site answered the post of `row`; its state is set.
    void rowAnswered(int row, site::PostOutcome outcome);
    // A wait of `seconds` begins: the interval after a post, a rest, or the site's minute.
    void waitStarted(int seconds, bool rest, bool siteInterval);
    // Every ratable row is done; `rows` wait until they may be rated.
    void awaitingRatable(int rows, int minutes);
    void rowPosted(const QString& link);
    void progressChanged();
    // `error`: what interrupted it (Interrupted only).
    void ended(quillora::run::BatchRunEnding ending, int successes, int failures,
               const QString& error);

private:
    struct Tally {
        int successes = 0;
        int failures = 0;
    };

    std::chrono::milliseconds scaled(qint64 milliseconds) const;
    void postNextRow();
    void awaitRatable();
    void checkUnfinishedPosts();
    void recheckHistory();
    void historyRechecked(const site::DownloadEntries& entries);
    void rememberMinutes(const site::DownloadEntries& entries);
    void postAnswered(int row, const site::SiteAnswer& answer);
    void waitEnded();
    void pause(Phase phase, int seconds);
    void finish(std::optional<QString> error);
    int minutesToRatable() const;

    Services m_services;
    QTimer m_wait{this}; // the interval, rest or site's minute before the next post
    bool m_pacerWait = false;
    Phase m_phase = Phase::Idle;
    bool m_stopRequested = false;
    bool m_stopAfterExchange = false;
    int m_row = 0; // the row posted, or the next one to look at
    Tally m_tally;
    std::optional<BatchRunEnding> m_ending;
    QPointer<site::SiteReply> m_post;
    QPointer<site::HistoryFetchJob> m_recheck;
    std::vector<bool> m_handled;     // rows this run has posted, failed or skipped
    std::vector<bool> m_maybePosted; // rows left 发表中 when the program last stopped
    std::chrono::milliseconds m_awaitCap = DefaultAwaitCap;
    QElapsedTimer m_awaitingSince; // since something last became ratable
    QElapsedTimer m_lastRecheck;
    QElapsedTimer m_minutesRead;
    QHash<QString, int> m_minutesToWait; // by link
};

} // namespace quillora::run
