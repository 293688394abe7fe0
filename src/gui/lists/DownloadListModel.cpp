/*
 * Holds the download entries as a flat, read-only table and hands out their texts, sort values and
 * column captions. setRows() replaces everything at once and parses the two numeric text columns
 * into lists that run parallel to the rows. data() then serves the shown text from the entry and
 * the sort value from those lists, so sorting parses nothing again.
 */
#include "gui/lists/DownloadListModel.h"

#include "gui/widgets/ReportTableView.h"

#include <array>

namespace quillora::lists {

namespace {

struct ColumnInfo {
    QStringView caption;
    int width;
};

// Indexed by Column, so the order here must follow the enum.
constexpr std::array<ColumnInfo, DownloadListModel::ColumnCount> columns = {{
    {u"序号", widgets::ReportTableView::FitContent},
    {u"资源名称", widgets::ReportTableView::Stretch},
    {u"类型", widgets::ReportTableView::FitContent},
    {u"下载时间", widgets::ReportTableView::FitContent},
    {u"下载次数", widgets::ReportTableView::FitContent},
    {u"资源积分", widgets::ReportTableView::FitContent},
    {u"评价状态", widgets::ReportTableView::FitContent},
    {u"id", 0},
}};

// Surrounding spaces are allowed, anything else beside the number is not: " 12 " gives 12, while
// "12次" and an empty text give none.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

void DownloadListModel::setRows(site::DownloadEntries rows) {
    // The rows and both number lists change between begin and end of the reset, so views never see
    // lists of different lengths.
    beginResetModel();
    m_rows = std::move(rows);
    m_counts.clear();
    m_points.clear();
    m_counts.reserve(m_rows.size());
    m_points.reserve(m_rows.size());
    // as_const keeps the loop from detaching the list, which would copy shared rows.
    for (const site::DownloadEntry& entry : std::as_const(m_rows)) {
        m_counts.append(wholeNumber(entry.count));
        m_points.append(wholeNumber(entry.points));
    }
    endResetModel();
}

// The caller must pass an existing row. The reference points into the stored rows and holds until
// the next setRows().
const QString& DownloadListModel::text(int row, Column column) const {
    const site::DownloadEntry& entry = m_rows[row];
    switch (column) {
    case Name:
        return entry.name;
    case Type:
        return entry.type;
    case Time:
        return entry.time;
    case Count:
        return entry.count;
    case Points:
        return entry.points;
    case Status:
        return entry.status;
    case Link:
        return entry.link;
    case Number:
    case ColumnCount:
        break;
    }
    // Number has no stored text; a static empty string gives the returned reference something
    // lasting to refer to.
    static const QString none;
    return none;
}

bool DownloadListModel::isNumeric(int column) {
    return column == Number || column == Count || column == Points;
}

std::optional<qint64> DownloadListModel::number(int row, Column column) const {
    switch (column) {
    case Number:
        // The position in the model, not in a sorted view: row 0 is 1 and keeps that number
        // however the list is sorted.
        return row + 1;
    case Count:
        return m_counts[row];
    case Points:
        return m_points[row];
    default:
        return std::nullopt;
    }
}

int DownloadListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int DownloadListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DownloadListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const auto column = static_cast<Column>(index.column());
    if (role == SortRole) {
        if (!isNumeric(column)) {
            return text(index.row(), column);
        }
        const std::optional<qint64> value = number(index.row(), column);
        // An invalid value marks a cell without a number, which keeps it distinct from a real 0.
        return value ? QVariant(*value) : QVariant();
    }
    // Tooltip and accessible text equal the shown text, so a name cut short by its column can
    // still be read whole.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole) {
        return {};
    }
    if (column == Number) {
        return index.row() + 1;
    }
    return text(index.row(), column);
}

QVariant DownloadListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) {
        return {};
    }
    if (role == Qt::InitialSortOrderRole) {
        // A first click on counts, points or times shows the largest or newest first.
        const bool largestFirst = section == Count || section == Points || section == Time;
        return static_cast<int>(largestFirst ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    return columns[static_cast<std::size_t>(section)].caption.toString();
}

// The column is not checked here: it must lie between 0 and ColumnCount - 1.
int DownloadListModel::columnWidth(int column) {
    return columns[static_cast<std::size_t>(column)].width;
}

} // namespace quillora::lists
