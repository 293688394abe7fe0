/*
 * Shows a comment journal in a searchable table and writes the rows shown to a CSV file. Rows pass
 * from m_model through the filter m_shown to the table. The search field drives the filter, and
 * the filter's change signals lead to updateCount(), which sets the count and the export button.
 * Export takes two steps: askExportFile() opens a file dialog and returns, then exportTo() writes
 * the chosen file and reports in the message bar.
 */
#include "gui/window/CommentJournalDialog.h"

#include "core/files/KeptFile.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/ReportTableView.h"
#include "gui/window/CommentJournalModel.h"
#include "gui/window/CommentJournalSearch.h"
#include "gui/window/CsvText.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace quillora::window {

CommentJournalDialog::CommentJournalDialog(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("commentJournalDialog"));
    setWindowTitle(QStringLiteral("我的评论"));
    setModal(false);
    resize(760, 440);

    m_model = new core::CommentJournalModel(this);
    m_shown = new CommentJournalSearch(*m_model, this);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("journalSearchEdit"));
    m_search->setPlaceholderText(QStringLiteral("按资源名称或评论内容搜索"));
    m_search->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(QStringLiteral("搜索(&S)："), this);
    searchLabel->setBuddy(m_search);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("journalCountLabel"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addSpacing(12);
    searchRow->addWidget(m_count);

    m_messages = new widgets::MessageBar(this);
    m_messages->setObjectName(QStringLiteral("journalMessages"));
    m_messages->hide();

    m_table = new widgets::ReportTableView(this);
    m_table->setObjectName(QStringLiteral("journalTable"));
    m_table->setAccessibleName(QStringLiteral("评论记录"));
    m_table->setModel(m_shown);
    m_table->setColumnWidths(
        {widgets::ReportTableView::FitContent, widgets::ReportTableView::Stretch,
         widgets::ReportTableView::FitContent, widgets::ReportTableView::Stretch,
         widgets::ReportTableView::FitContent});
    // The comment takes what the dialog gives.
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(core::CommentJournalModel::Comment,
                                                      QHeaderView::Stretch);

    m_export = new QPushButton(QStringLiteral("导出 CSV(&E)…"), this);
    m_export->setObjectName(QStringLiteral("exportCsvButton"));
    // Buttons in a dialog are auto-default, so Return in the search field could otherwise start an
    // export.
    m_export->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_export);
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_messages);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttonRow);

    connect(m_search, &QLineEdit::textChanged, m_shown, &CommentJournalSearch::setSearchText);
    // The filter and the journal's changes alike.
    connect(m_shown, &QAbstractItemModel::modelReset, this, &CommentJournalDialog::updateCount);
    connect(m_shown, &QAbstractItemModel::layoutChanged, this, &CommentJournalDialog::updateCount);
    connect(m_shown, &QAbstractItemModel::rowsInserted, this, &CommentJournalDialog::updateCount);
    connect(m_shown, &QAbstractItemModel::rowsRemoved, this, &CommentJournalDialog::updateCount);
    connect(m_export, &QPushButton::clicked, this, &CommentJournalDialog::askExportFile);
    // Close has the reject role, so the box reports it through rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No signal has come yet: the first count and the button's state are set by hand.
    updateCount();
}

// The count is not refreshed here; it relies on the model announcing its change, which reaches
// updateCount() through m_shown.
void CommentJournalDialog::setJournal(const core::CommentJournal* journal) {
    m_model->setJournal(journal);
}

// The total comes from the journal's model, the shown number from the filter: 3 matches among 40
// give "显示 3 条，共 40 条". Export follows the shown number, so it is off when a search finds nothing,
// even in a full journal.
void CommentJournalDialog::updateCount() {
    const int all = m_model->rowCount();
    const int shown = m_shown->rowCount();
    m_count->setText(m_search->text().isEmpty()
                         ? QStringLiteral("共 %1 条").arg(all)
                         : QStringLiteral("显示 %1 条，共 %2 条").arg(shown).arg(all));
    m_export->setEnabled(shown > 0);
    m_export->setToolTip(shown > 0 ? QString() : QStringLiteral("没有可导出的评论"));
}

void CommentJournalDialog::askExportFile() {
    if (m_exportDialog) {
        m_exportDialog->raise();
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Year, month and day without separators let the files of several days sort by date.
    const QString name =
        QStringLiteral("我的评论-%1.csv").arg(QDate::currentDate().toString(u"yyyyMMdd"));
    auto* dialog =
        new QFileDialog(this, QStringLiteral("导出评论记录"), QDir(folder).filePath(name),
                        QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
    dialog->setObjectName(QStringLiteral("exportFileDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets this one: "list" becomes "list.csv".
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    // The dialog deletes itself on closing and nothing here resets m_exportDialog, so the test at
    // the top relies on that member turning null by itself.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &CommentJournalDialog::exportTo);
    m_exportDialog = dialog;
    dialog->open();
}

// Exports what the table shows, in its order, under a row of captions. Returns false when the file
// could not be written.
bool CommentJournalDialog::exportTo(const QString& path) {
    QList<QStringList> rows{core::CommentJournalModel::exportCaptions()};
    for (int row = 0; row < m_shown->rowCount(); ++row) {
        // Rows of the filter are not rows of the journal's model: if the first match is row 7
        // there, shown row 0 has to be mapped to 7 before its cells are read.
        rows.append(m_model->exportCells(m_shown->mapToSource(m_shown->index(row, 0)).row()));
    }
    const QString shownPath = QDir::toNativeSeparators(path);
    // A value here is the error's text; an empty result means the file was written.
    if (const auto error = core::writeKeptFile(path, core::csvDocument(rows))) {
        m_messages->showMessage(widgets::MessageBar::Kind::Error,
                                QStringLiteral("无法导出到 %1：%2").arg(shownPath, *error));
        return false;
    }
    // The captions are the first row, so 4 rows mean 3 comments.
    m_messages->showMessage(
        widgets::MessageBar::Kind::Positive,
        QStringLiteral("已导出 %1 条评论到 %2").arg(rows.size() - 1).arg(shownPath));
    return true;
}

} // namespace quillora::window
