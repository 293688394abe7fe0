#pragma once

#include "gui/batch/BatchContext.h"
#include "site/DownloadEntry.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSettings;
class QSplitter;
class QToolButton;

namespace quillora::core {
class BatchDocument;
class BatchList;
} // namespace quillora::core
namespace quillora::batch {

class BatchListEditor;
class BatchListModel;
class BatchListView;
class BatchRunControls;
class LibraryCountsGroup;
class BatchSettings;
class GenerationControls;
class CommentGeneratorGroup;
class ResourceNotesView;

// The page "批量评论": the batch list and its editor, the generator, the comment library's
// counts, the pacing settings, and the start and stop of a batch run.
class BatchPage final : public QWidget {
    Q_OBJECT
public:
    BatchPage(BatchContext context, QWidget* parent = nullptr);
    ~BatchPage() override;

    // "批量评论": replaces the batch list by the pending rows of the download list's shown rows,
    // in their order, and returns how many there are. Shown rows that are empty leave the batch
    // list as it is and give 0; so does a call while a run or the generator is busy.
    int fillFromDownloadList(const QList<site::DownloadEntry>& shownRows,
                             bool includeTooEarly = false);
    // The same, asking first when the batch list holds comments, ratings or states; emits
    // rowsFilled once the list is replaced.
    void offerRows(const QList<site::DownloadEntry>& shownRows, bool includeTooEarly = false);

Q_SIGNALS:
    void rowsFilled(int count);
    // The list could not be kept (a full disk, another program holding it): `reason` says why.
    void keepFailed(const QString& reason);

public:
    // A batch run or the generator is under way.
    bool busy() const;

    core::BatchList& batchList() const { return *m_batchList; }
    BatchRunControls& run() const { return *m_run; }
    // The list's column widths, the pacing and the generator's options, kept between runs.
    void saveState(QSettings& settings) const;
    void restoreState(const QSettings& settings);
    // Where the list is kept: at each post's boundaries, and changes a moment after the last.
    // While another program holds the list asked for, nothing is posted here (the reason went
    // to keepFailed).
    core::BatchDocument& document() const { return *m_document; }

    // "编辑评论列表" and the tray's "评论列表": opens the comment library, created first from
    // the template when it is missing.
    void openCommentLibrary();
    LibraryCountsGroup& libraryCounts() const { return *m_libraryCounts; }
    // Stops the generator and the batch run, if they go (closing the window).
    void stopAll();
    GenerationControls& generator() const { return *m_generator; }

    // "删除所选行": removes the selected rows, asking first when one holds a comment, a rating
    // or a state. Nothing happens while a run or the generator goes.
    void removeSelectedRows();

    // With fewer rows shown the settings fold away (unless the member chose to show them).
    static constexpr int ListRowsWithSettings = 12;
    // Nor do they while the resource's notes would have fewer lines than this.
    static constexpr int NotesLinesWithSettings = 12;
    // How many whole rows the list has room for.
    int listRowsShown() const;
    // The list, the resource and the editor; the settings below them fold away without room.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showRowCount(int shown, int total);
    // Shows the settings where the list keeps its rows with them, and folds them otherwise.
    void fitSettings();
    void fitSettingsSoon();
    void showSettings(bool shown);
    // A resource's thread read for the notes: its comments for the pre-check.
    void takeThread(const QString& link);
    // Every control of a run and of the generator, as the session's availability has them.
    void updateControls();
    // "开始评价": the availability, and the list held by another program.
    void updateStartButton();

    BatchContext m_context;
    core::BatchList* m_batchList = nullptr;
    BatchListModel* m_model = nullptr;
    batch::BatchListView* m_list = nullptr;
    batch::BatchListEditor* m_editor = nullptr;
    BatchSettings* m_settings = nullptr;
    CommentGeneratorGroup* m_generatorGroup = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    BatchRunControls* m_run = nullptr;
    GenerationControls* m_generator = nullptr;
    QLabel* m_postable = nullptr;
    core::BatchDocument* m_document = nullptr;
    QString m_lockProblem; // another program holds the list
    QMetaObject::Connection m_availabilityChanged;
    // What the controls that act on more than one widget were set to last.
    bool m_intervalsEnabled = true;
    bool m_batchButtonEnabled = true;
    bool m_editorEnabled = true;
    LibraryCountsGroup* m_libraryCounts = nullptr;
    QPointer<QMessageBox> m_replaceQuestion; // while it is open
    QLineEdit* m_search = nullptr;
    QLabel* m_rowCount = nullptr;
    QAction* m_removeRows = nullptr;
    QMenu* m_listMenu = nullptr;
    QPointer<QMessageBox> m_removeQuestion; // while it is open
    ResourceNotesView* m_notes = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_work = nullptr;          // the search, the list, the notes, the editor, the run
    QWidget* m_settingsPanel = nullptr; // 自动生成, 评论列表, 参数设置
    QToolButton* m_settingsToggle = nullptr;
    bool m_settingsChosen = false; // the member showed or folded the settings
    bool m_fitPending = false;
};

} // namespace quillora::batch
