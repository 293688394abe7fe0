#include "batch/BatchRun.h"

#include "batch/BatchListModel.h"
#include "batch/BatchListView.h"
#include "batch/BatchSettings.h"
#include "batch/BatchTexts.h"
#include "comments/RandomSource.h"
#include "site/CommentPost.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"
#include "ui/CommonTexts.h"
#include "ui/MessageBoxes.h"
#include "ui/TrayIcon.h"
#include "ui/UnitState.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <optional>

namespace quillora::batch {

namespace BatchState = batch::BatchState;

BatchRun::BatchRun(BatchContext& context, batch::BatchListModel& model, batch::BatchListView& view,
                   BatchSettings& settings, std::vector<ControlSwitch::Control> controls,
                   QWidget& dialogParent)
    : QObject(&dialogParent)
    , m_context(context)
    , m_model(model)
    , m_view(view)
    , m_settings(settings)
    , m_controls(std::move(controls))
    , m_dialogParent(dialogParent)
    , m_wait(context.timeScale) {
    m_countdown.setObjectName(QStringLiteral("batchCountdownTimer"));
    m_countdown.setInterval(
        std::max(std::chrono::milliseconds(1), m_wait.scaled(std::chrono::milliseconds(1000))));
    connect(&m_countdown, &QTimer::timeout, this, &BatchRun::tickBatchCountdown);
}

void BatchRun::startBatch() {
    if (m_running || m_model.count() == 0) {
        return;
    }
    if (!m_model.isComplete() &&
        !ui::askYesNo(&m_dialogParent, QMessageBox::Question, ui::CommonTexts::NoticeTitle,
                      BatchTexts::IncompleteQuestion)) {
        return;
    }
    if (!m_settings.intervalSpanValid()) {
        if (ui::askYesNo(&m_dialogParent, QMessageBox::Information, ui::CommonTexts::NoticeTitle,
                         BatchTexts::SpanQuestion)) {
            m_settings.correctLongestInterval();
        }
        return;
    }

    m_context.tray.showBalloon(BatchTexts::ReminderTitle, BatchTexts::Started);
    m_wait.reset();
    Tally tally;
    std::optional<QString> error;
    {
        const QScopedValueRollback running(m_running, true);
        const ControlSwitch controls(m_controls);
        try {
            site::HttpRequest request = m_context.session.newRequest();
            postRows(request, tally);
        } catch (const site::SiteError& failure) {
            error = failure.text();
        }
    }
    finish(tally, error.has_value());
    if (error) {
        ui::showErrorBox(&m_dialogParent, *error);
    }
}

void BatchRun::postRows(site::HttpRequest& request, Tally& tally) {
    ui::UnitState& state = m_context.state;
    const int rows = m_model.count();
    for (int i = 0; i < rows; ++i) {
        if (m_wait.cancelled() || tally.failures >= MaxFailures) {
            return;
        }
        m_view.selectOnly(i);
        if (const batch::BatchEntry& entry = m_model.entry(i);
            entry.state == BatchState::Posted || entry.state == BatchState::OutcomeUnknown) {
            continue; // done, or perhaps done: never posted twice
        } else if (entry.comment.isEmpty() || entry.rating.isEmpty()) {
            m_model.setState(i, BatchState::Skipped);
            continue;
        }
        if (m_wait.cancelled()) {
            return;
        }
        QCoreApplication::processEvents();

        const batch::BatchEntry entry = m_model.entry(i);
        const site::PostOutcome outcome =
            site::postComment(request, m_context.session.addresses(), entry.resourceId, entry.link,
                              entry.comment, entry.rating);
        QCoreApplication::processEvents();
        if (outcome == site::PostOutcome::Posted) {
            m_model.setState(i, BatchState::Posted);
            ++tally.successes;
            if (m_context.entryPosted) {
                m_context.entryPosted(entry.link);
            }
        } else {
            m_model.setState(i, outcome == site::PostOutcome::Unknown ? BatchState::OutcomeUnknown
                                                                      : BatchState::Failed);
            ++tally.failures;
        }
        if (m_wait.cancelled()) {
            return;
        }
        state.trayProgressText = BatchTexts::progress(i + 1, rows, tally.successes);
        m_context.tray.setHint(state.trayProgressText);
        if (i == rows - 1 || tally.failures >= MaxFailures) {
            return;
        }

        const int interval =
            m_context.random.between(m_settings.shortestInterval(), m_settings.longestInterval());
        if (!pause(interval, IntervalColour)) {
            return;
        }
        if (m_settings.restEnabled() && (i + 1) % m_settings.restCount() == 0 &&
            !pause(m_settings.restLength(), RestColour)) {
            return;
        }
    }
}

bool BatchRun::pause(int seconds, const QColor& colour) {
    QCoreApplication::processEvents();
    m_context.state.batchCountdown = seconds;
    m_countdown.start();
    m_context.tray.setText(QString::number(seconds), colour);
    Q_EMIT waitStarted(seconds, colour == RestColour);
    return m_wait(std::chrono::seconds(seconds));
}

void BatchRun::finish(const Tally& tally, bool failed) {
    resetTray();

    const QString blog = m_context.blogAddress.toString();
    BatchRunEnding ending = BatchRunEnding::Completed;
    QString notice;
    if (failed) {
        ending = BatchRunEnding::Interrupted;
        notice = BatchTexts::interrupted(tally.successes, blog);
    } else if (tally.failures >= MaxFailures) {
        ending = BatchRunEnding::Cancelled;
        notice = BatchTexts::cancelled(blog);
    } else if (m_wait.cancelled()) {
        ending = BatchRunEnding::Stopped;
        notice = BatchTexts::stopped(tally.successes, blog);
    } else {
        notice = BatchTexts::completed(tally.successes, blog);
    }
    m_context.tray.showBalloon(BatchTexts::ReminderTitle, notice);
    m_wait.cancel();
    Q_EMIT ended(ending, tally.successes, notice);
}

void BatchRun::stop() {
    m_wait.cancel();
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
    if (m_wait.cancelled()) {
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
}

} // namespace quillora::batch
