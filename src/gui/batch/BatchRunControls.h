#pragma once

#include "core/Availability.h"
#include "core/batch/BatchRunner.h"
#include "gui/batch/BatchContext.h"

#include <QColor>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace quillora::core {
class BatchList;
}
namespace quillora::batch {

using core::BatchRunEnding;
class BatchListView;
class BatchSettings;

// "开始评价" in the window: the questions before a run, the run itself (a core::BatchRunner),
// and what the window shows of it: the selected row, the tray's countdown, progress and
// balloons, the status line. It tells the session's availability while it runs; the controls
// follow that.
class BatchRunControls final : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxFailures = core::BatchRunner::MaxFailures;
    static inline const QColor IntervalColour{255, 255, 255};
    static inline const QColor RestColour{255, 255, 0};
    using Phase = core::BatchRunner::Phase;
    using Progress = core::BatchRunner::Progress;

    // `keep`: keeps the list now, the reason when it could not.
    BatchRunControls(BatchContext& context, core::BatchList& list, batch::BatchListView& view,
                     BatchSettings& settings, std::function<std::optional<QString>()> keep,
                     QWidget& dialogParent);
    ~BatchRunControls() override;

    // How long the run waits with nothing becoming ratable before it ends.
    void setAwaitCap(std::chrono::milliseconds cap) { m_engine->setAwaitCap(cap); }

    // Where the run stands; the seconds to the next post as the pacer counts them.
    Progress progress() const;
    // "进度:n/N | 成功s次": the last answered row, for the tray's hint.
    const QString& progressText() const { return m_progressText; }
    // The status line: state, row n of N, tally, next post, time left; the end once over.
    QString statusText() const;

    bool running() const { return m_engine->running(); }
    // 开始评价 was pressed and waits for the pre-check of rows not judged yet; then it asks.
    bool preparing() const { return m_preparing; }
    // How long 开始评价 may judge rows itself before it leaves the rest to the event loop.
    void setJudgeBudget(std::chrono::milliseconds budget) { m_judgeBudget = budget; }
    bool stopRequested() const { return m_engine->stopRequested(); }

    void startBatch(); // the questions, then the run; returns at once
    void stop();       // "停止评价", on the page and in the tray menu; also ends preparing()

Q_SIGNALS:
    // A wait between two posts begins; the tray shows its length.
    void waitStarted(int seconds, bool rest);
    // A run has begun (its questions answered).
    void started();
    // What progress() or preparing() gives has changed (a post, a wait, a tick of the countdown,
    // rows pre-checked, the end).
    void progressChanged();
    // The run has ended and shown `notice` in the tray.
    // `error`: what interrupted it (Interrupted only).
    void ended(quillora::core::BatchRunEnding ending, int successes, const QString& notice,
               const QString& error);

private:
    void checkIntervalsAndStart();
    // Every row's verdict is made: the question about failing rows can be asked.
    void reviewCompleted();
    // Rows a run would post whose comment fails the review pre-check and that the member has
    // not yet chosen to post anyway.
    QList<int> undecidedFailingRows() const;
    // "跳过这 N 条": those rows are 跳过 at once, their reasons in the state's tooltip.
    void leaveOut(const QList<int>& rows);
    void launch();
    void showWait(std::chrono::milliseconds span, bool rest, bool siteInterval);
    // The pacer's countdown, in the tray while the run waits.
    void showCountdown(int seconds);
    void runEnded(core::BatchRunEnding ending, int successes, const QString& error);
    // The tray as it is between runs: no countdown, the idle hint.
    void resetTray();

    BatchContext& m_context;
    core::BatchList& m_list;
    BatchSettings& m_settings;
    QPointer<core::Availability> m_availability; // the session's; told while a run goes
    QWidget& m_dialogParent;
    core::BatchRunner* m_engine = nullptr; // child
    QString m_progressText;
    bool m_resting = false; // the wait under way is a rest
    bool m_preparing = false;
    // A check costs up to a millisecond against a large journal: a few thousand rows not judged
    // yet are judged in slices, the window answering meanwhile.
    std::chrono::milliseconds m_judgeBudget{50};
    QPointer<QMessageBox> m_question; // a start question, while it is open
    // Failing rows the member chose to post all the same ("全部发表"), by link and comment: not
    // asked about again while their comment stays.
    QSet<std::pair<QString, QString>> m_postAnyway;
};

} // namespace quillora::batch
