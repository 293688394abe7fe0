#pragma once

#include "batch/BatchContext.h"
#include "batch/ControlSwitch.h"
#include "batch/WaitWithMessages.h"

#include <QColor>
#include <QObject>
#include <QTimer>

#include <vector>

class QWidget;

namespace quillora::site {
class HttpRequest;
}
namespace quillora::batch {

class BatchListModel;
class BatchListView;
class BatchSettings;

// What ended a batch run.
enum class BatchRunEnding { Completed, Stopped, Cancelled, Interrupted };

// "开始评价": posts the batch list row by row with paced waits, and shows its progress and
// countdown in the tray.
class BatchRun final : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxFailures = 5;
    static inline const QColor IntervalColour{255, 255, 255};
    static inline const QColor RestColour{255, 255, 0};

    // `controls`: what a run switches while it goes, in that order.
    BatchRun(BatchContext& context, batch::BatchListModel& model, batch::BatchListView& view,
             BatchSettings& settings, std::vector<ControlSwitch::Control> controls,
             QWidget& dialogParent);

    bool running() const { return m_running; }
    bool stopRequested() const { return m_wait.cancelled(); }

    void startBatch();         // the run, from the questions to the end notice
    void stop();               // "停止评价", on the page and in the tray menu
    void tickBatchCountdown(); // the countdown tick

Q_SIGNALS:
    // A wait begins; the tray shows its length.
    void waitStarted(int seconds, bool rest);
    // The run has ended and shown `notice` in the tray.
    void ended(quillora::batch::BatchRunEnding ending, int successes, const QString& notice);

private:
    struct Tally {
        int successes = 0;
        int failures = 0;
    };

    void postRows(site::HttpRequest& request, Tally& tally);
    bool pause(int seconds, const QColor& colour);
    void finish(const Tally& tally, bool failed);
    // The tray as it is between runs: no countdown, the idle hint.
    void resetTray();

    BatchContext& m_context;
    batch::BatchListModel& m_model;
    batch::BatchListView& m_view;
    BatchSettings& m_settings;
    std::vector<ControlSwitch::Control> m_controls;
    QWidget& m_dialogParent;
    WaitWithMessages m_wait;
    QTimer m_countdown{this};
    bool m_running = false;
};

} // namespace quillora::batch
