#include "gui/batch/BatchListView.h"

#include "gui/batch/BatchListModel.h"
#include "gui/batch/ReviewVerdictDelegate.h"

#include "comments/ReviewRule.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>

#include <algorithm>

namespace quillora::batch {

namespace {

// A column as wide as its header and the widest of `texts`, whatever the rows hold: sizing it
// never asks the rows.
int fittedWidth(const QHeaderView& header, int column, const QStringList& texts) {
    const QFontMetrics metrics = header.fontMetrics();
    int widest = header.sectionSizeHint(column);
    for (const QString& text : texts) {
        widest = std::max(widest, metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth());
    }
    return widest;
}

// The review column holds a verdict of one short rule ("不通过：重复评论"); a longer verdict is cut
// short (the member may widen the column), its reasons are the tooltip. The names and comments
// keep their room in a narrow window.
QStringList reviewTexts() {
    return {QStringLiteral("未生成评论"),
            comments::reviewLevelTitle(comments::ReviewLevel::Fail) + u'：' +
                comments::reviewRuleTitle(comments::ReviewRule::Repeated),
            comments::reviewLevelTitle(comments::ReviewLevel::Doubt) + u'：' +
                comments::reviewRuleTitle(comments::ReviewRule::Unspecific)};
}

} // namespace

BatchListView::BatchListView(BatchListModel& model, QWidget* parent)
    : ReportTableView(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("batchList"));
    setAccessibleName(QStringLiteral("批量评论列表"));
    setModel(&model);
    // 序号, 资源名称, 得分, 评论内容, 评分, 状态, (link and resource id hidden), 审核预检.
    m_reviewWidest = fittedWidth(*horizontalHeader(), BatchListModel::Review, reviewTexts());
    m_reviewNarrowest = std::min(
        m_reviewWidest, fittedWidth(*horizontalHeader(), BatchListModel::Review,
                                    {comments::reviewLevelTitle(comments::ReviewLevel::Fail),
                                     comments::reviewLevelTitle(comments::ReviewLevel::Doubt)}));
    setColumnWidths(
        {FitContent, Stretch, FitContent, Stretch, FitContent, FitContent, 0, 0, m_reviewWidest});
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column != BatchListModel::Review) {
            fitReviewColumn(); // a fitted column grew or shrank
        } else if (!m_fittingReview && QGuiApplication::mouseButtons() != Qt::NoButton) {
            m_reviewWidthChosen = true;
        }
    });
    // The columns fitted to their content measure the rows in sight only: measuring a thousand
    // rows after every filled cell made filling 3 000 rows quadratic.
    horizontalHeader()->setResizeContentsPrecision(0);
    setItemDelegateForColumn(BatchListModel::Review, new ReviewVerdictDelegate(this));
    // The search follows the rows: a new list, removed rows, a name or comment written.
    const auto filterAll = [this] {
        filterRows(0, m_model.list().count() - 1);
    };
    connect(&model, &QAbstractItemModel::modelReset, this, filterAll);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, filterAll);
    connect(&model, &QAbstractItemModel::rowsInserted, this, filterAll);
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                if (topLeft.column() <= BatchListModel::Comment &&
                    bottomRight.column() >= BatchListModel::Name) {
                    filterRows(topLeft.row(), bottomRight.row());
                }
            });
    countShownRows();
}

int BatchListView::readableWidth() const {
    return fontMetrics().horizontalAdvance(QStringLiteral("资源名称资源"));
}

void BatchListView::resizeEvent(QResizeEvent* event) {
    ReportTableView::resizeEvent(event);
    fitReviewColumn();
}

void BatchListView::fitReviewColumn() {
    if (m_reviewWidthChosen || m_fittingReview) {
        return;
    }
    const QHeaderView* header = horizontalHeader();
    int others = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column != BatchListModel::Name && column != BatchListModel::Comment &&
            column != BatchListModel::Review && !header->isSectionHidden(column)) {
            others += header->sectionSize(column);
        }
    }
    const int room = viewport()->width() - others - 2 * readableWidth();
    const int width = std::clamp(room, m_reviewNarrowest, m_reviewWidest);
    if (width != header->sectionSize(BatchListModel::Review)) {
        m_fittingReview = true;
        setColumnWidth(BatchListModel::Review, width);
        m_fittingReview = false;
    }
}

void BatchListView::setSearchText(const QString& text) {
    if (text == m_search) {
        return;
    }
    m_search = text;
    filterRows(0, m_model.list().count() - 1);
}

bool BatchListView::matches(int row) const {
    if (m_search.isEmpty()) {
        return true;
    }
    const core::BatchEntry& entry = m_model.list().entry(row);
    return entry.name.contains(m_search, Qt::CaseInsensitive) ||
           entry.comment.contains(m_search, Qt::CaseInsensitive);
}

void BatchListView::filterRows(int first, int last) {
    // A header that draws places the rows below each row it hides or shows again, so that one
    // row at a time costs the whole list each; without drawing, the view lays out the rows once
    // after the last.
    QHeaderView* rows = verticalHeader();
    const bool drawing = rows->updatesEnabled();
    rows->setUpdatesEnabled(false);
    for (int row = std::max(first, 0); row <= last && row < m_model.list().count(); ++row) {
        setRowHidden(row, !matches(row));
    }
    rows->setUpdatesEnabled(drawing);
    countShownRows();
}

void BatchListView::countShownRows() {
    int shown = 0;
    for (int row = 0; row < m_model.list().count(); ++row) {
        shown += isRowHidden(row) ? 0 : 1;
    }
    m_shown = shown;
    Q_EMIT shownRowsChanged(shown, m_model.list().count());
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
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(first);
}

} // namespace quillora::batch
