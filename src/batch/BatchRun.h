#pragma once

#include "batch/BatchContext.h"
#include "batch/ControlSwitch.h"

#include "site/DownloadEntry.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>
#include <vector>

class QWidget;

namespace quillora::site {
class HistoryFetchJob;
class SiteReply;
struct SiteAnswer;
} // namespace quillora::site
namespace quillora::run {
class BatchListModel;
}
namespace quillora::batch {

using run::BatchListModel;
class BatchListView;
class BatchSettings;

// What ended a batch run.
enum class BatchRunEnding { Completed, Stopped, Cancelled, Interrupted, WaitedTooLong };

// "开始评价": posts the batch list row by row with paced waits, and shows its progress and
// countdown in the tray. A small state machine driven by the post's answer and one timer: the
// start returns at once, and stop() takes effect at once (a post in flight is cancelled and not
// counted).
class BatchRun final : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxFailures = 5;
    static inline const QColor IntervalColour{255, 255, 255};
    static inline const QColor RestColour{255, 255, 0};

    // `controls`: what a run switches while it goes, in that order.
    BatchRun(BatchContext& context, run::BatchListModel& model, batch::BatchListView& view,
             BatchSettings& settings, std::vector<ControlSwitch::Control> controls,
             QWidget& dialogParent);

    // Awaiting: every ratable row is done; rows too early after their download wait, and the
    // history is read again at most once a minute until they may be rated.
    enum class Phase { Idle, Posting, Waiting, Resting, Awaiting };

    static constexpr std::chrono::milliseconds RecheckInterval{60'000};
    static constexpr std::chrono::milliseconds DefaultAwaitCap{15 * 60'000};
    static constexpr int RecheckPages = 2; // the newest downloads come first
    // How long the run waits with nothing becoming ratable before it ends.
    void setAwaitCap(std::chrono::milliseconds cap) { m_awaitCap = cap; }

    // Where a run stands, for the window's status line.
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
    Progress progress() const;
    // The status line: state, row n of N, tally, next post, time left; the end once over.
    QString statusText() const;

    bool running() const { return m_phase != Phase::Idle; }
    bool stopRequested() const { return m_stopRequested; }

    void startBatch();         // the questions, then the run; returns at once
    void stop();               // "停止评价", on the page and in the tray menu
    void tickBatchCountdown(); // the countdown tick

Q_SIGNALS:
    // A wait begins; the tray shows its length.
    void waitStarted(int seconds, bool rest);
    // A run has begun (its questions answered).
    void started();
    // What progress() gives has changed (a post, a wait, a tick of the countdown, the end).
    void progressChanged();
    // The run has ended and shown `notice` in the tray.
    // `error`: what interrupted it (Interrupted only).
    void ended(quillora::batch::BatchRunEnding ending, int successes, const QString& notice,
               const QString& error);

private:
    struct Tally {
        int successes = 0;
        int failures = 0;
    };

    std::chrono::milliseconds scaled(qint64 milliseconds) const;
    void checkIntervalsAndStart();
    void postNextRow();
    void awaitRatable();
    // Rows left 发表中 by a program that stopped mid-post: the history says whether they went in.
    void checkUnfinishedPosts();
    void recheckHistory();
    void historyRechecked(const site::DownloadEntries& entries);
    // The minutes the history last said each awaiting row still waits, as of m_minutesRead.
    void rememberMinutes(const site::DownloadEntries& entries);
    void postAnswered(int row, const site::SiteAnswer& answer);
    void waitEnded();
    void pause(Phase phase, int seconds, const QColor& colour);
    void finish(std::optional<QString> error);
    // The tray as it is between runs: no countdown, the idle hint.
    void resetTray();

    BatchContext& m_context;
    run::BatchListModel& m_model;
    batch::BatchListView& m_view;
    BatchSettings& m_settings;
    std::vector<ControlSwitch::Control> m_controls;
    QWidget& m_dialogParent;
    double m_timeScale;
    QTimer m_countdown{this};
    QTimer m_wait{this};      // the interval or rest between two posts
    bool m_pacerWait = false; // the wait is the site's interval before the next post
    Phase m_phase = Phase::Idle;
    bool m_stopRequested = false;
    int m_row = 0; // the row posted, or the next one to look at
    Tally m_tally;
    std::optional<BatchRunEnding> m_ending;  // of the last run
    std::optional<ControlSwitch> m_switched; // the controls, while the run goes
    QPointer<site::SiteReply> m_post;
    QPointer<site::HistoryFetchJob> m_recheck;
    std::vector<bool> m_handled;     // rows this run has posted, failed or skipped
    std::vector<bool> m_maybePosted; // rows left 发表中 when the program last stopped
    std::chrono::milliseconds m_awaitCap = DefaultAwaitCap;
    QElapsedTimer m_awaitingSince; // since something last became ratable
    QElapsedTimer m_lastRecheck;
    QElapsedTimer m_minutesRead;
    QHash<QString, int> m_minutesToWait; // by link
    QPointer<QMessageBox> m_question;    // a start question, while it is open
};

} // namespace quillora::batch
