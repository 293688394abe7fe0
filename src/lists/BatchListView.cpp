/*
 * Sets up the batch list as a read-only table with low, fixed rows and one selected row at a time.
 * The constructor does all the styling once; afterwards selectedRow() and selectOnly() translate
 * between row numbers and the view's selection model.
 */
#include "BatchListView.h"

#include "BatchListModel.h"

#include <QHeaderView>

#include <array>
#include <utility>

namespace quillora::lists {

namespace {

constexpr int RowHeight = 18;

constexpr std::array<std::pair<int, int>, 6> columnWidths = {{
    {BatchListModel::Number, 39},
    {BatchListModel::Name, 260},
    {BatchListModel::Score, 39},
    {BatchListModel::Comment, 280},
    {BatchListModel::Rating, 39},
    {BatchListModel::State, 39},
}};

} // namespace

BatchListView::BatchListView(BatchListModel& model, QWidget* parent)
    : QTableView(parent) {
    setObjectName(QStringLiteral("ListView3"));
    setAccessibleName(QStringLiteral("批量评论列表"));
    setModel(&model);
    setShowGrid(true);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(RowHeight);
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(false);
    for (const auto& [column, width] : columnWidths) {
        // Widths and hidden columns need the model set above: a header without sections ignores
        // both.
        setColumnWidth(column, width);
    }
    setColumnHidden(BatchListModel::Link, true);
    setColumnHidden(BatchListModel::ResourceId, true);

    // The selection stays as visible as with the focus.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        // Qt paints with the Inactive colours while the window is not active. Background and text
        // are copied together so that they still contrast.
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);
}

std::optional<int> BatchListView::selectedRow() const {
    // Only rows selected across their whole width are reported, which SelectRows ensures. Single
    // selection makes the first one the answer.
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first().row();
}

void BatchListView::selectOnly(int row) {
    const QModelIndex first = model()->index(row, 0);
    // The Rows flag widens the cell in column 0 to its whole row, so selectedRow() finds it
    // afterwards.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(first);
}

} // namespace quillora::lists
