/*
 * Connects the batch engine to what the user sees: the tray, the list's selection, the countdown
 * and the questions before a start. startBatch() may ask about incomplete rows,
 * checkIntervalsAndStart() checks the interval span, and then the engine runs and reports back
 * through signals. The engine decides when to post, while the timer here merely counts the shown
 * seconds down. That number lives in the shared UnitState, and progress() uses it in place of the
 * engine's own so that the displays agree.
 */
#include "batch/BatchRun.h"

#include "batch/BatchListView.h"
#include "batch/BatchSettings.h"
#include "batch/BatchTexts.h"
#include "run/BatchListModel.h"
#include "ui/CommonTexts.h"
#include "ui/MessageBoxes.h"
#include "ui/TrayIcon.h"
#include "ui/UnitState.h"

#include <algorithm>
#include <cmath>

namespace quillora::batch {

BatchRun::BatchRun(BatchContext& context, run::BatchListModel& model, batch::BatchListView& view,
                   BatchSettings& settings, std::vector<ControlSwitch::Control> controls,
                   QWidget& dialogParent)
    : QObject(&dialogParent)
    , m_context(context)
    , m_model(model)
    , m_settings(settings)
    , m_controls(std::move(controls))
    , m_dialogParent(dialogParent) {
    m_engine = new run::BatchEngine(
        {
            .model = model,
            .session = context.session,
            .pacer = context.state.pacer,
            .history = context.state.downloadHistory,
            .random = context.random,
            .pacing =
                [&settings] {
                    // Read from the settings on each call and not copied once, so the engine gets
                    // the values as they stand then. The settings are held by reference and must
                    // outlive the engine.
                    return run::BatchPacing{settings.shortestInterval(), settings.longestInterval(),
                                            settings.restEnabled(), settings.restCount(),
                                            settings.restLength()};
                },
            .timeScale = context.timeScale,
        },
        this);
    m_countdown.setObjectName(QStringLiteral("batchCountdownTimer"));
    // One tick is a second times the scale: 0.01 gives 10 ms. A scale of 0.0001 rounds to 0, which
    // would make the timer fire without pause, so 1 ms is the least.
    m_countdown.setInterval(
        std::max(std::chrono::milliseconds(1),
                 std::chrono::milliseconds(std::llround(1000.0 * context.timeScale))));
    connect(&m_countdown, &QTimer::timeout, this, &BatchRun::tickBatchCountdown);

    connect(m_engine, &run::BatchEngine::started, this, &BatchRun::started);
    connect(m_engine, &run::BatchEngine::rowSelected, &view, &BatchListView::selectOnly);
    // The wait is over once a post goes out, so a countdown that runs slightly behind the engine
    // is cut off here.
    connect(m_engine, &run::BatchEngine::postSent, this, [this] {
        m_countdown.stop();
        m_context.state.batchCountdown = 0;
    });
    connect(m_engine, &run::BatchEngine::rowAnswered, this, [this](int row) {
        // The text is kept in the state as well as shown, because the countdown puts it into its
        // own hints on later ticks. The row counts from 0, hence the + 1.
        ui::UnitState& state = m_context.state;
        state.trayProgressText =
            BatchTexts::progress(row + 1, m_model.count(), m_engine->progress().successes);
        m_context.tray.setHint(state.trayProgressText);
    });
    connect(m_engine, &run::BatchEngine::rowPosted, this, [this](const QString& link) {
        // The callback may be left empty in the context, and calling an empty std::function would
        // throw.
        if (m_context.entryPosted) {
            m_context.entryPosted(link);
        }
    });
    connect(m_engine, &run::BatchEngine::waitStarted, this, &BatchRun::showWait);
    // Waiting for a resource to become ratable has no countdown in seconds, so the number in the
    // tray gives way to the icon.
    connect(m_engine, &run::BatchEngine::awaitingRatable, this, [this] {
        m_countdown.stop();
        m_context.state.batchCountdown = 0;
        m_context.tray.setIconIndex(0);
    });
    connect(m_engine, &run::BatchEngine::progressChanged, this, &BatchRun::progressChanged);
    connect(m_engine, &run::BatchEngine::ended, this,
            [this](run::BatchRunEnding ending, int successes, int, const QString& error) {
                runEnded(ending, successes, error);
            });
}

void BatchRun::startBatch() {
    // The questions do not block, so a second start can arrive while one is still open; it is
    // ignored, as is a start during a run or with an empty list.
    if (running() || ui::isOpen(m_question) || m_model.count() == 0) {
        return;
    }
    if (!m_model.isComplete()) {
        // Returns at once, and the start goes on from the callback when the question is answered.
        m_question = ui::askYesNo(&m_dialogParent, QMessageBox::Question,
                                  ui::CommonTexts::NoticeTitle, BatchTexts::IncompleteQuestion,
                                  this, [this] { checkIntervalsAndStart(); });
        return;
    }
    checkIntervalsAndStart();
}

void BatchRun::checkIntervalsAndStart() {
    // Checked again because this may run from the question's callback, some time after
    // startBatch() looked.
    if (running()) {
        return;
    }
    if (!m_settings.intervalSpanValid()) {
        // The callback corrects the setting and does not start the run, so the user has to start
        // again.
        m_question = ui::askYesNo(&m_dialogParent, QMessageBox::Information,
                                  ui::CommonTexts::NoticeTitle, BatchTexts::SpanQuestion, this,
                                  [this] { m_settings.correctLongestInterval(); });
        return;
    }
    m_context.tray.showBalloon(BatchTexts::ReminderTitle, BatchTexts::Started);
    // Holds the controls switched until runEnded() resets it. It comes before start() so that a
    // run which ends at once still finds it there to reset.
    m_switched.emplace(m_controls);
    m_engine->start();
}

void BatchRun::showWait(int seconds, bool rest, bool siteInterval) {
    m_context.state.batchCountdown = seconds;
    m_countdown.start();
    // The background colour also records which kind of wait this is: tickBatchCountdown() reads it
    // back to choose the hint. The two colours must therefore stay different.
    m_context.tray.setText(QString::number(seconds), rest ? RestColour : IntervalColour);
    // A wait for the site's own interval is counted down in the tray but not announced to
    // listeners.
    if (!siteInterval) {
        Q_EMIT waitStarted(seconds, rest);
    }
}

// Puts the controls and the tray back first and emits ended() last, so that whoever listens finds
// the page ready for another run.
void BatchRun::runEnded(run::BatchRunEnding ending, int successes, const QString& error) {
    m_switched.reset();
    resetTray();
    const QString blog = m_context.blogAddress.toString();
    QString notice;
    switch (ending) {
    case run::BatchRunEnding::Interrupted:
        notice = BatchTexts::interrupted(successes, blog);
        break;
    case run::BatchRunEnding::Cancelled:
        notice = BatchTexts::cancelled(blog);
        break;
    case run::BatchRunEnding::Stopped:
        notice = BatchTexts::stopped(successes, blog);
        break;
    case run::BatchRunEnding::WaitedTooLong:
        notice = BatchTexts::waitedTooLong(successes, m_model.awaitingRows(), blog);
        break;
    case run::BatchRunEnding::Completed:
        notice = BatchTexts::completed(successes, blog);
        break;
    }
    m_context.tray.showBalloon(BatchTexts::ReminderTitle, notice);
    Q_EMIT ended(ending, successes, notice, error);
}

void BatchRun::stop() {
    m_engine->stop(); // a post in flight is cancelled, its row 结果未知
    resetTray();      // also when no run went (the tray's stop entry)
}

void BatchRun::resetTray() {
    m_countdown.stop();
    m_context.tray.setIconIndex(0);
    m_context.state.batchCountdown = 0;
    m_context.tray.setHint(BatchTexts::IdleHint);
}

void BatchRun::tickBatchCountdown() {
    ui::UnitState& state = m_context.state;
    // Between the request to stop and the end of the run a tick may still come; it clears the tray
    // instead of counting on.
    if (stopRequested()) {
        resetTray();
        return;
    }
    // A wait of 3 shows 3, 2 and 1 for one tick each, and the third tick ends up here. The state
    // keeps the 1 until the post is sent, so progress() does not report 0 seconds while the engine
    // is still waiting.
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
    // Stored before the signal, because a listener that calls progress() reads the number from the
    // state.
    state.batchCountdown = left;
    Q_EMIT progressChanged();
}

BatchRun::Progress BatchRun::progress() const {
    Progress now = m_engine->progress();
    if (now.phase == Phase::Waiting || now.phase == Phase::Resting) {
        // As the countdown shows it, so that the line and the tray agree.
        now.secondsLeft += m_context.state.batchCountdown - now.secondsToNext;
        // Replaced last, since the line above still needs the engine's value. If the engine says
        // 12 seconds to the next post and 100 in all while the countdown shows 10, the result is
        // 10 and 98.
        now.secondsToNext = m_context.state.batchCountdown;
    }
    return now;
}

QString BatchRun::statusText() const {
    const Progress now = progress();
    // Idle covers both the time before the first run, when there is no ending and the text is
    // empty, and the time after a run, when its result stays readable.
    if (now.phase == Phase::Idle) {
        return now.ending ? BatchTexts::endStatus(*now.ending, now.successes, now.failures)
                          : QString();
    }
    if (now.phase == Phase::Awaiting) {
        return BatchTexts::awaitStatus(now.awaiting, now.minutesToRatable, now.successes,
                                       now.failures);
    }
    // Idle and Awaiting have returned above, so what is neither posting nor resting here is
    // described as waiting.
    const QString state = now.phase == Phase::Posting   ? QStringLiteral("正在发表")
                          : now.phase == Phase::Resting ? QStringLiteral("休息中")
                                                        : QStringLiteral("等待中");
    return BatchTexts::runStatus(state, now.row, now.rows, now.successes, now.failures,
                                 now.secondsToNext, now.secondsLeft);
}

} // namespace quillora::batch
