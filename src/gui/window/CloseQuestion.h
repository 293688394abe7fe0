#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class QWidget;

namespace quillora::batch {
class BatchRunControls;
}

namespace quillora::window {

// Closing the window while a batch run goes: asked once, however often the window is told to
// close, whether to stop the run and quit.
class CloseQuestion final : public QObject {
    Q_OBJECT
public:
    // The question is modal to `window`, which owns this; "停止并退出" closes it again.
    CloseQuestion(QWidget& window, const batch::BatchRunControls& run);

    // False while the window must stay: the question is open now.
    bool mayClose();

private:
    QWidget& m_window;
    const batch::BatchRunControls& m_run;
    bool m_confirmed = false;         // "stop the run and close" was answered Yes
    QPointer<QMessageBox> m_question; // while it is open
};

} // namespace quillora::window
