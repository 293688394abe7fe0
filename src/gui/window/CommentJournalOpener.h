#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace quillora::core {
class MemberSession;
}

namespace quillora::window {

class CommentJournalDialog;

// "我的评论": the account's journal, in one dialog beside the window. The dialog follows the
// session's journal; without one it closes.
class CommentJournalOpener final : public QObject {
    Q_OBJECT
public:
    // The dialog belongs to `window`, which owns this.
    CommentJournalOpener(QWidget& window, core::MemberSession& member);

    // Opens the dialog, or brings it to the front; nothing without a journal.
    void show();

private:
    void journalChanged();

    QWidget& m_window;
    core::MemberSession& m_member;
    QPointer<CommentJournalDialog> m_dialog; // once opened
};

} // namespace quillora::window
