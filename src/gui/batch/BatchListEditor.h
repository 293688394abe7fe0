#pragma once

#include "core/batch/BatchEntry.h"

#include <QGroupBox>
#include <QStringList>

#include <optional>

class QPushButton;

namespace quillora::comments {
class CommentIndex;
}
namespace quillora::widgets {
class LinesLabel;
class StarBox;
} // namespace quillora::widgets

namespace quillora::batch {

class BatchListModel;
class BatchListView;
class CommentEditor;

// "评论设置": the selected row's comment and rating by hand, and walking the rows.
//
// The editor always shows the row selected, however the selection moved (a click, the arrow
// keys, 上一条/下一条, the run). What the member changed in it is kept when the selection leaves
// the row; a row the member did not edit is never written. The comment is judged as it is typed,
// as the list would judge it kept.
class BatchListEditor final : public QGroupBox {
    Q_OBJECT
public:
    BatchListEditor(BatchListModel& model, BatchListView& view, QWidget* parent = nullptr);

    // The comment, the stars, "上一条", "下一条" and "保存内容" together; the batch run and the
    // generator switch them off while they go, after the edits of the shown row are kept.
    void setButtonsEnabled(bool enabled);

    void previousRow(); // previous
    void nextRow();     // next
    void saveRow();     // save
    // Keeps the shown row and selects the next shown row without a comment (Ctrl+Enter).
    void saveAndGoToNextEmptyRow();

    // The row shown, if any.
    std::optional<int> shownRow() const { return m_shown; }

private:
    // Selects the next row shown in `direction` (+1 or -1); says `atTheEnd` when there is none.
    void step(int direction, const QString& atTheEnd);
    void show(std::optional<int> row);
    void keepEdits();
    void rowChangedOutside(int first, int last);
    void notice(const QString& text);
    // The pre-check of the comment as it stands in the editor.
    void judgeComment();

    BatchListModel& m_model;
    BatchListView& m_view;
    CommentEditor* m_comment = nullptr;
    widgets::LinesLabel* m_verdict = nullptr;
    widgets::StarBox* m_rating = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_save = nullptr;
    std::optional<int> m_shown;
    bool m_edited = false; // the member changed the shown row's comment or stars
    bool m_loading = false;
};

} // namespace quillora::batch
