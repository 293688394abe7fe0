/*
 * Answers at once whether the window may close, while the user's own answer comes later. Until
 * then mayClose() says no; a Yes is remembered in m_confirmed and the window is told to close
 * again.
 */
#include "gui/window/CloseQuestion.h"

#include "gui/batch/BatchRunControls.h"
#include "gui/widgets/CommonTexts.h"
#include "gui/widgets/MessageBoxes.h"

#include <QWidget>

namespace quillora::window {

CloseQuestion::CloseQuestion(QWidget& window, const batch::BatchRunControls& run)
    : QObject(&window)
    , m_window(window)
    , m_run(run) {}

bool CloseQuestion::mayClose() {
    if (!m_run.running() || m_confirmed) {
        return true;
    }
    if (widgets::isOpen(m_question)) {
        m_question->raise();
        return false;
    }
    m_question =
        widgets::askChoice(&m_window, QMessageBox::Question, widgets::CommonTexts::NoticeTitle,
                           QStringLiteral("批量评价正在进行。停止评价并退出程序吗？"), this,
                           {{QStringLiteral("停止并退出(&Q)"),
                             [this] {
                                 // Set before close(), so that a mayClose() asked during it
                                 // returns true instead of opening the question again.
                                 m_confirmed = true;
                                 m_window.close();
                             }},
                            {QStringLiteral("取消"), {}}},
                           1);
    return false;
}

} // namespace quillora::window
