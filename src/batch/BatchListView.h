#pragma once

#include "ui/ReportTableView.h"

#include <optional>

namespace quillora::run {
class BatchListModel;
}
namespace quillora::batch {

using run::BatchListModel;

// The batch list as a report: grid lines, whole rows, one selected row at most, no editing,
// the two hidden columns closed for good.
class BatchListView final : public ui::ReportTableView {
    Q_OBJECT
public:
    explicit BatchListView(BatchListModel& model, QWidget* parent = nullptr);

    // The selected row, if any.
    std::optional<int> selectedRow() const;
    // Selects `row` alone and scrolls it into view.
    void selectOnly(int row);
};

} // namespace quillora::batch
