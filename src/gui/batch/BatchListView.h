#pragma once

#include "gui/widgets/ReportTableView.h"

#include <optional>

namespace quillora::batch {

class BatchListModel;

// The batch list as a report: grid lines, whole rows, one selected row at most, no editing,
// the two hidden columns closed for good.
class BatchListView final : public widgets::ReportTableView {
    Q_OBJECT
public:
    explicit BatchListView(BatchListModel& model, QWidget* parent = nullptr);

    // The selected row, if any.
    std::optional<int> selectedRow() const;
    // Selects `row` alone and scrolls it into view.
    void selectOnly(int row);

    // Shows only the rows whose name or comment holds `text` (any case); empty: every row.
    // The rows keep their numbers: hidden rows are still in the model.
    void setSearchText(const QString& text);
    int shownRowCount() const { return m_shown; }

    // The width the names and the comments each keep before the review column gives up its own.
    int readableWidth() const;

Q_SIGNALS:
    // The rows shown or the rows in all changed.
    void shownRowsChanged(int shown, int total);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The review column is as wide as a verdict of one rule where the names and comments keep
    // readableWidth() beside it; in a narrower list it gives up width down to its level word
    // ("不通过"), the verdict then cut short. A width the member drags it to is kept.
    void fitReviewColumn();
    bool matches(int row) const;
    void filterRows(int first, int last);
    void countShownRows();

    BatchListModel& m_model;
    QString m_search;
    int m_shown = 0;
    int m_reviewWidest = 0;
    int m_reviewNarrowest = 0;
    bool m_fittingReview = false;
    bool m_reviewWidthChosen = false; // the member dragged the review column's edge
};

} // namespace quillora::batch
