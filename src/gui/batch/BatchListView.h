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

Q_SIGNALS:
    // The rows shown or the rows in all changed.
    void shownRowsChanged(int shown, int total);

private:
    bool matches(int row) const;
    void filterRows(int first, int last);
    void countShownRows();

    BatchListModel& m_model;
    QString m_search;
    int m_shown = 0;
};

} // namespace quillora::batch
