#pragma once

#include "site/DownloadEntry.h"

#include <QAbstractTableModel>

namespace quillora::lists {

// The rows of the download list: whole entries in display order, numbered from 1. Filled in
// one go from the history; never edited by the view.
class DownloadListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Name, Type, Time, Count, Points, Status, Link, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Shows exactly `rows`, replacing what was shown.
    void setRows(site::DownloadEntries rows);
    const site::DownloadEntries& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static int columnWidth(int column);

private:
    site::DownloadEntries m_rows;
};

} // namespace quillora::lists
