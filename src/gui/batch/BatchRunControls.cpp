/*
 * Takes a batch run from the start request to its closing balloon, with a core::BatchRunner doing
 * the posting. startBatch leads through the questions about incomplete rows, the interval span and
 * failing comments; each answer carries on through a callback, until launch marks the session as
 * running and starts the runner. From then on control comes back as signals: the runner's and the
 * pacer's move the tray, and runEnded undoes what launch marked. m_preparing links a start to the
 * end of the pre-check, and whoever clears it first, reviewCompleted or stop, decides whether the
 * start goes on.
 */
#include "gui/batch/BatchRunControls.h"

#include "core/batch/BatchList.h"
#include "gui/batch/BatchListView.h"
#include "gui/batch/BatchSettings.h"
#include "gui/batch/BatchTexts.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBoxes.h"
#include "gui/widgets/TrayIcon.h"

#include <algorithm>
#include <cmath>

namespace quillora::batch {

BatchRunControls::BatchRunControls(BatchContext& context, core::BatchList& list,
                                   batch::BatchListView& view, BatchSettings& settings,
                                   std::function<std::optional<QString>()> keep,
                                   QWidget& dialogParent)
    : QObject(&dialogParent)
    , m_context(context)
    , m_list(list)
    , m_settings(settings)
    , m_availability(&context.member.availability())
    , m_dialogParent(dialogParent) {
    // The pacing is handed over as a callback on `settings`, not as values, so the runner gets
    // what the fields hold at each call. The callback keeps a reference, so the settings group has
    // to outlive the runner.
    m_engine = new core::BatchRunner(
        {
            .list = list,
            .member = context.member,
            .random = context.random,
            .pacing = [&settings] { return settings.pacing(); },
            .timeScale = 1.0,
            .keep = std::move(keep),
        },
        this);

    connect(m_engine, &core::BatchRunner::started, this, &BatchRunControls::started);
    connect(m_engine, &core::BatchRunner::rowSelected, &view, &BatchListView::selectOnly);
    connect(m_engine, &core::BatchRunner::postSent, this,
            [this] { m_context.tray.setIconIndex(0); });
    // The text is stored as well as shown, because showCountdown puts it in front of the seconds
    // at each tick of the wait that follows.
    connect(m_engine, &core::BatchRunner::rowAnswered, this, [this] {
        const Progress now = m_engine->progress(); // the answered row, among the rows counted
        m_progressText = BatchTexts::progress(now.row, now.rows, now.successes);
        m_context.tray.setHint(m_progressText);
    });
    connect(m_engine, &core::BatchRunner::waitStarted, this, &BatchRunControls::showWait);
    // The pacer belongs to the member, not to this run, so showCountdown checks the runner's phase
    // before it touches the tray.
    connect(&context.member.pacer(), &core::CommentPacer::countdownChanged, this,
            &BatchRunControls::showCountdown);
    connect(m_engine, &core::BatchRunner::awaitingRatable, this,
            [this] { m_context.tray.setIconIndex(0); });
    connect(m_engine, &core::BatchRunner::progressChanged, this,
            &BatchRunControls::progressChanged);
    connect(&list, &core::BatchList::reviewCompleted, this, &BatchRunControls::reviewCompleted);
    // Judging matters to the status line only while a start waits for it; at other times
    // statusText does not mention it.
    connect(&list, &core::BatchList::judgingProgressed, this, [this] {
        if (m_preparing) {
            Q_EMIT progressChanged();
        }
    });
    // The two unnamed counts are dropped: the notice needs only the successes, and the status line
    // takes its tally from progress().
    connect(m_engine, &core::BatchRunner::ended, this,
            [this](core::BatchRunEnding ending, int successes, int, int, const QString& error) {
                runEnded(ending, successes, error);
            });
}

BatchRunControls::~BatchRunControls() {
    // A run that never heard its end leaves nothing held back.
    if (m_availability) {
        m_availability->setBatchRunning(false);
    }
}

// A second press does nothing while a run, a preparation or an open question exists, so two starts
// never overlap. A question does not block: this call returns, and the callback goes on with the
// next check.
void BatchRunControls::startBatch() {
    if (running() || m_preparing || widgets::isOpen(m_question) || m_list.count() == 0) {
        return;
    }
    if (!m_list.isComplete()) {
        m_question = widgets::askYesNo(
            &m_dialogParent, QMessageBox::Question, widgets::CommonTexts::NoticeTitle,
            BatchTexts::IncompleteQuestion, this, [this] { checkIntervalsAndStart(); });
        return;
    }
    checkIntervalsAndStart();
}

// Entered after the first question, after the interval correction and after the pre-check. It
// starts from the top each time, because the fields and rows can differ from what an earlier pass
// saw; for the same reason running() is tested again.
void BatchRunControls::checkIntervalsAndStart() {
    if (running()) {
        return;
    }
    if (!m_settings.intervalSpanValid()) {
        m_question = widgets::askYesNo(&m_dialogParent, QMessageBox::Information,
                                       widgets::CommonTexts::NoticeTitle, BatchTexts::SpanQuestion,
                                       this, [this] {
                                           m_settings.correctLongestInterval();
                                           checkIntervalsAndStart(); // the question says so
                                       });
        return;
    }
    // When the budget (50 ms unless set otherwise) is too short for the unjudged rows, the start
    // is parked and reviewCompleted resumes it. The flag is set before judgeRest so that a
    // completion reported from within that call would still find it.
    if (!m_list.judgeWithin(m_judgeBudget)) {
        m_preparing = true;
        m_list.judgeRest();
        Q_EMIT progressChanged();
        return;
    }
    const QList<int> failing = undecidedFailingRows();
    if (failing.isEmpty()) {
        launch();
        return;
    }
    // With 10 postable rows, 2 of them failing and 3 in doubt, the question counts 2 and adds a
    // line about the 3; skipping leaves 8 to post.
    const auto count = static_cast<int>(failing.size());
    // Rows only in doubt are posted: the question names them as a warning, never as failing.
    int doubtful = 0;
    for (int row = 0; row < m_list.count(); ++row) {
        if (const auto verdict = m_list.verdict(row);
            core::isPostable(m_list.entry(row)) && verdict &&
            verdict->level() == comments::ReviewLevel::Doubt) {
            ++doubtful;
        }
    }
    const QString doubts =
        doubtful == 0 ? QString()
                      : QStringLiteral("另有 %1 条预检存疑（说得笼统），不算未通过，会照常发表。\n")
                            .arg(doubtful);
    m_question = widgets::askChoice(
        &m_dialogParent, QMessageBox::Question, widgets::CommonTexts::NoticeTitle,
        QStringLiteral("有 %1 条评论未通过审核预检（内容空泛、与已有评论重复等，原因见列表的"
                       "“审核预检”一栏），发表后很可能审核不通过，拿不到积分。\n%2"
                       "跳过这 %1 条，只发表其余的评论？")
            .arg(count)
            .arg(doubts),
        this,
        {{QStringLiteral("跳过这 %1 条(&S)").arg(count),
          [this] {
              // The rows are looked up again at the click instead of taken from `failing`, whose
              // row numbers are as old as the question.
              leaveOut(undecidedFailingRows());
              launch();
          }},
         {QStringLiteral("全部发表(&A)"),
          [this] {
              for (const int row : undecidedFailingRows()) {
                  m_postAnyway.insert({m_list.entry(row).link, m_list.entry(row).comment});
              }
              launch();
          }},
         {QStringLiteral("取消"), {}}},
        2);
}

// Clearing the flag with exchange makes this act once per parked start: a completion without one,
// or after stop(), is ignored. Listeners of progressChanged already see preparing() as false.
void BatchRunControls::reviewCompleted() {
    if (!std::exchange(m_preparing, false)) {
        return;
    }
    Q_EMIT progressChanged();
    // The session may have changed while rows were judged in slices, so permission is asked again;
    // if it is refused, the start lapses and has to be requested anew.
    if (m_availability && m_availability->startBatch().allowed) {
        checkIntervalsAndStart(); // rows changed meanwhile are judged again, within the budget
    }
}

// Rows without a verdict are not reported, so the result is complete only once judging is done. If
// row 0 is not postable, row 1 passes, row 2 fails and row 3 fails but was chosen to be posted
// anyway, the result is just row 2.
QList<int> BatchRunControls::undecidedFailingRows() const {
    QList<int> rows;
    for (int row = 0; row < m_list.count(); ++row) {
        const core::BatchEntry& entry = m_list.entry(row);
        if (!core::isPostable(entry) || m_postAnyway.contains({entry.link, entry.comment})) {
            continue;
        }
        if (const auto verdict = m_list.verdict(row); verdict && verdict->fails()) {
            rows.append(row);
        }
    }
    return rows;
}

// Each row must have a verdict, since it is dereferenced unchecked; rows from undecidedFailingRows
// do.
void BatchRunControls::leaveOut(const QList<int>& rows) {
    for (const int row : rows) {
        m_list.setOutcome(row, core::BatchState::SkippedByMember,
                          QStringLiteral("未通过审核预检，已跳过：") +
                              m_list.verdict(row)->reasons().join(QStringLiteral("；")));
    }
}

void BatchRunControls::launch() {
    if (running()) {
        return;
    }
    m_context.tray.showBalloon(BatchTexts::ReminderTitle, BatchTexts::Started);
    // Marked before the runner starts: should start() end the run at once, runEnded clears the
    // mark afterwards, whereas the reverse order would leave the session marked as running.
    m_availability->setBatchRunning(true);
    m_engine->start();
}

void BatchRunControls::showWait(std::chrono::milliseconds span, bool rest, bool siteInterval) {
    m_resting = rest;
    // Rounded up, so a wait never shows fewer seconds than it lasts: 1 ms and 1000 ms give 1, 1001
    // ms gives 2. A span of 0 gives 0 and leaves the tray's text alone.
    const auto seconds = static_cast<int>((span.count() + 999) / 1000);
    if (seconds > 0) {
        m_context.tray.setText(QString::number(seconds), rest ? RestColour : IntervalColour);
    }
    // A wait for the site's own interval appears in the tray but is not announced as a wait of the
    // run.
    if (!siteInterval) {
        Q_EMIT waitStarted(seconds, rest);
    }
}

void BatchRunControls::showCountdown(int seconds) {
    const Phase phase = m_engine->phase();
    if (phase != Phase::Waiting && phase != Phase::Resting) {
        return;
    }
    // At zero the number gives way to the icon; the hint stays until something else sets it.
    if (seconds <= 0) {
        m_context.tray.setIconIndex(0);
        return;
    }
    m_context.tray.setText(QString::number(seconds), m_resting ? RestColour : IntervalColour);
    m_context.tray.setHint(m_resting ? BatchTexts::restCountdown(m_progressText, seconds)
                                     : BatchTexts::intervalCountdown(m_progressText, seconds));
}

// The session is released and the tray reset before the balloon and ended(), so slots on ended()
// find the controls free again. The reset also removes the last countdown from the hint.
void BatchRunControls::runEnded(core::BatchRunEnding ending, int successes, const QString& error) {
    m_availability->setBatchRunning(false);
    resetTray();
    const QString blog = m_context.blogAddress.toString();
    QString notice;
    switch (ending) {
    case core::BatchRunEnding::Interrupted:
        notice = BatchTexts::interrupted(successes, blog);
        break;
    case core::BatchRunEnding::Cancelled:
        notice = BatchTexts::cancelled(blog);
        break;
    case core::BatchRunEnding::Stopped:
        notice = BatchTexts::stopped(successes, blog);
        break;
    case core::BatchRunEnding::WaitedTooLong:
        notice = BatchTexts::waitedTooLong(successes, m_list.awaitingRows(), blog);
        break;
    case core::BatchRunEnding::LoginExpired:
        notice = BatchTexts::loginExpired(successes);
        break;
    case core::BatchRunEnding::Completed:
        notice = BatchTexts::completed(successes, blog);
        break;
    }
    m_context.tray.showBalloon(BatchTexts::ReminderTitle, notice);
    Q_EMIT ended(ending, successes, notice, error);
}

// Serves a parked start, a running batch and neither. Clearing m_preparing is what keeps a later
// reviewCompleted from launching the run.
void BatchRunControls::stop() {
    if (std::exchange(m_preparing, false)) {
        Q_EMIT progressChanged();
    }
    m_engine->stop(); // a post in flight is cancelled, its row 结果未知
    resetTray();      // also when no run went (the tray's stop entry)
}

void BatchRunControls::resetTray() {
    m_context.tray.setIconIndex(0);
    m_context.tray.setHint(BatchTexts::IdleHint);
}

BatchRunControls::Progress BatchRunControls::progress() const {
    return m_engine->progress();
}

QString BatchRunControls::statusText() const {
    // Tested before the phase, because no run goes during preparation and the text would otherwise
    // describe how the previous one ended.
    if (m_preparing) {
        return QStringLiteral("审核预检中：已检查 %1/%2 条评论，随后开始评价")
            .arg(m_list.judgedRows())
            .arg(m_list.count());
    }
    const Progress now = progress();
    // Before the first run has ended there is no ending to tell, and the line is empty.
    if (now.phase == Phase::Idle) {
        return now.ending
                   ? BatchTexts::endStatus(*now.ending, now.successes, now.failures, now.unknown)
                   : QString();
    }
    if (now.phase == Phase::Awaiting) {
        return BatchTexts::awaitStatus(now.awaiting, now.minutesToRatable, now.successes,
                                       now.failures);
    }
    if (now.phase == Phase::Verifying) {
        return BatchTexts::verifyStatus(now.unknown);
    }
    // Posting: the row on its way; waiting or resting: the row answered last, or the one whose
    // post waits for the site's minute.
    QString state = QStringLiteral("正在发表");
    if (now.phase == Phase::Waiting || now.phase == Phase::Resting) {
        const QString done = now.rowPosted ? QStringLiteral("已发表") : QStringLiteral("已处理");
        // rowAnswered is tested first, so a row still to be posted reads 等待发表 even in a rest. A
        // rest after a row that was answered but not posted gives 休息中，已处理到; a plain wait after a
        // posted row gives 已发表.
        state = !now.rowAnswered              ? QStringLiteral("等待发表")
                : now.phase == Phase::Resting ? QStringLiteral("休息中，") + done + u'到'
                                              : done;
    }
    return BatchTexts::runStatus(state, now.row, now.rows, now.successes, now.failures,
                                 now.secondsToNext, now.secondsLeft);
}

} // namespace quillora::batch
