#include "gui/lists/DownloadListProxy.h"

#include "gui/lists/DownloadListModel.h"

#include <optional>

namespace quillora::lists {

namespace {

std::optional<qint64> wholeNumber(const QModelIndex& index) {
    bool ok = false;
    const qint64 number = index.data().toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

DownloadListProxy::DownloadListProxy(QObject* parent)
    : QSortFilterProxyModel(parent) {
    setFilterKeyColumn(DownloadListModel::Name);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

bool DownloadListProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    switch (left.column()) {
    case DownloadListModel::Number:
    case DownloadListModel::Count:
    case DownloadListModel::Points: {
        const std::optional<qint64> first = wholeNumber(left);
        const std::optional<qint64> second = wholeNumber(right);
        if (first && second) {
            return *first < *second;
        }
        if (first || second) {
            // Numbers come first in either order, the rest after them.
            return sortOrder() == Qt::AscendingOrder ? first.has_value() : second.has_value();
        }
        break;
    }
    default:
        break;
    }
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace quillora::lists
