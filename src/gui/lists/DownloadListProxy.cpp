/*
 * Sorts and searches the rows of a DownloadListModel, with the order shown last as the tie-breaker
 * between equal rows. sort() and setSearchText() both record where every shown row stands before
 * the base class rearranges anything, and lessThan() reads that record through tieBefore(). A
 * reset of the model empties the record, after which equal rows fall back to their source order.
 */
#include "gui/lists/DownloadListProxy.h"

#include "gui/lists/DownloadListModel.h"

namespace quillora::lists {

DownloadListProxy::DownloadListProxy(DownloadListModel& model, QObject* parent)
    : QSortFilterProxyModel(parent)
    , m_model(model) {
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(DownloadListModel::SortRole);
    setSourceModel(&model);
    // New rows come in the site's order.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_shownAt.clear();
        m_shownCount = 0;
    });
}

void DownloadListProxy::setSearchText(const QString& text) {
    if (text == m_search) {
        return;
    }
    m_search = text;
    // Has to come before invalidate(), which throws away the mapping that this call reads the
    // shown places from.
    keepShownOrder();
    invalidate();
}

void DownloadListProxy::sort(int column, Qt::SortOrder order) {
    keepShownOrder();
    QSortFilterProxyModel::sort(column, order);
}

void DownloadListProxy::keepShownOrder() {
    // fill() also resizes the list to the source's row count, so rows the filter hides keep -1.
    m_shownAt.fill(-1, m_model.rowCount());
    m_shownCount = rowCount();
    for (int row = 0; row < m_shownCount; ++row) {
        const int sourceRow = mapToSource(index(row, 0)).row();
        if (sourceRow >= 0 && sourceRow < m_shownAt.size()) {
            m_shownAt[sourceRow] = row;
        }
    }
}

// With 3 rows shown, hidden source row 5 gets place 3 + 5 = 8, behind places 0 to 2.
int DownloadListProxy::formerPlace(int sourceRow) const {
    const int at = sourceRow < m_shownAt.size() ? m_shownAt[sourceRow] : -1;
    return at >= 0 ? at : m_shownCount + sourceRow;
}

bool DownloadListProxy::tieBefore(int left, int right) const {
    // The sort asks lessThan(right, left) for the largest first: either way the former order
    // stays.
    return sortOrder() == Qt::AscendingOrder ? formerPlace(left) < formerPlace(right)
                                             : formerPlace(left) > formerPlace(right);
}

bool DownloadListProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return sourceParent.isValid() || m_search.isEmpty() ||
           m_model.text(sourceRow, DownloadListModel::Name).contains(m_search, Qt::CaseInsensitive);
}

bool DownloadListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto column = static_cast<DownloadListModel::Column>(left.column());
    if (DownloadListModel::isNumeric(column)) {
        const std::optional<qint64> first = m_model.number(left.row(), column);
        const std::optional<qint64> second = m_model.number(right.row(), column);
        if (first && second) {
            return *first != *second ? *first < *second : tieBefore(left.row(), right.row());
        }
        // Descending, a number has to count as the larger: with a number left and a text right
        // this returns false, and true the other way round.
        if (first || second) {
            // Numbers come first in either order, the rest after them.
            return sortOrder() == Qt::AscendingOrder ? first.has_value() : second.has_value();
        }
        // Neither is a number: by their texts, as any column.
    }
    const int order = QString::compare(m_model.text(left.row(), column),
                                       m_model.text(right.row(), column), Qt::CaseInsensitive);
    return order != 0 ? order < 0 : tieBefore(left.row(), right.row());
}

} // namespace quillora::lists
