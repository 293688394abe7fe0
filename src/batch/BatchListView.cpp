/*
 * Shows the batch list's model as a table and turns Qt's selection into a plain row number and
 * back. Both row methods go through the selection model, which exists for this model once the
 * constructor has set it.
 */
#include "batch/BatchListView.h"

#include "batch/ReviewVerdictDelegate.h"
#include "run/BatchListModel.h"

#include <QHeaderView>

namespace quillora::batch {

BatchListView::BatchListView(BatchListModel& model, QWidget* parent)
    : ReportTableView(parent) {
    setObjectName(QStringLiteral("batchList"));
    setAccessibleName(QStringLiteral("批量评论列表"));
    setModel(&model);
    // 序号, 资源名称, 得分, 评论内容, 评分, 状态, (link and resource id hidden), 审核预检.
    setColumnWidths(
        {FitContent, Stretch, FitContent, Stretch, FitContent, FitContent, 0, 0, FitContent});
    // A view does not take ownership of its delegate, so the parent is what frees it.
    setItemDelegateForColumn(BatchListModel::Review, new ReviewVerdictDelegate(this));
}

std::optional<int> BatchListView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first().row();
}

void BatchListView::selectOnly(int row) {
    const QModelIndex first = model()->index(row, 0);
    // The Rows flag is needed: with the cell in column 0 selected alone, selectedRows() would
    // return nothing and selectedRow() would find no row.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(first);
}

} // namespace quillora::batch
