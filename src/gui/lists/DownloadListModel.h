#pragma once

#include "site/DownloadEntry.h"

#include <QAbstractTableModel>

#include <optional>

namespace quillora::lists {

// The rows of the download list: whole entries in display order, numbered from 1. Filled in
// one go from the history; never edited by the view. 序号, 下载次数 and 资源积分 are read as
// whole numbers once, when the rows come, for the sort.
class DownloadListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Name, Type, Time, Count, Points, Status, Link, ColumnCount };
    // What a column sorts by: the whole number of 序号, 下载次数 and 资源积分 (none where the
    // text is no whole number), the text of the others.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    // Shows exactly `rows`, replacing what was shown.
    void setRows(site::DownloadEntries rows);
    const site::DownloadEntries& rows() const { return m_rows; }
    // The text of a cell, as shown.
    const QString& text(int row, Column column) const;
    // Whether `column` sorts as whole numbers; the number of its cell in `row`, none where its
    // text is no whole number.
    static bool isNumeric(int column);
    std::optional<qint64> number(int row, Column column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static int columnWidth(int column);

private:
    site::DownloadEntries m_rows;
    QList<std::optional<qint64>> m_counts;
    QList<std::optional<qint64>> m_points;
};

} // namespace quillora::lists
