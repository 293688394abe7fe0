#include "gui/window/CommentJournalOpener.h"

#include "core/MemberSession.h"
#include "gui/window/CommentJournalDialog.h"

namespace quillora::window {

CommentJournalOpener::CommentJournalOpener(QWidget& window, core::MemberSession& member)
    : QObject(&window)
    , m_window(window)
    , m_member(member) {
    connect(&m_member, &core::MemberSession::journalChanged, this,
            &CommentJournalOpener::journalChanged);
}

void CommentJournalOpener::show() {
    core::CommentJournal* journal = m_member.journal();
    if (journal == nullptr) {
        return;
    }
    if (!m_dialog) {
        m_dialog = new CommentJournalDialog(&m_window);
        m_dialog->setJournal(journal);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void CommentJournalOpener::journalChanged() {
    if (m_dialog) {
        const core::CommentJournal* journal = m_member.journal();
        m_dialog->setJournal(journal);
        if (journal == nullptr) {
            m_dialog->close();
        }
    }
}

} // namespace quillora::window
