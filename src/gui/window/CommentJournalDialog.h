#pragma once

#include <QDialog>
#include <QPointer>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillora::core {
class CommentJournal;
class CommentJournalModel;
} // namespace quillora::core

namespace quillora::widgets {
class MessageBar;
class ReportTableView;
} // namespace quillora::widgets

namespace quillora::window {

class CommentJournalSearch;

// "我的评论": the account's journal of posted comments, newest first, with a search over titles
// and comments and an export of the rows shown as CSV. Not modal; it follows the journal's
// changes.
class CommentJournalDialog final : public QDialog {
    Q_OBJECT
public:
    explicit CommentJournalDialog(QWidget* parent = nullptr);

    // Null: no entries.
    void setJournal(const core::CommentJournal* journal);

    // Writes the rows shown to `path` as CSV and says in the dialog how that went.
    bool exportTo(const QString& path);

private:
    void askExportFile();
    void updateCount();

    core::CommentJournalModel* m_model = nullptr;
    CommentJournalSearch* m_shown = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_count = nullptr;
    widgets::MessageBar* m_messages = nullptr;
    widgets::ReportTableView* m_table = nullptr;
    QPushButton* m_export = nullptr;
    QPointer<QFileDialog> m_exportDialog; // while the member picks the file
};

} // namespace quillora::window
