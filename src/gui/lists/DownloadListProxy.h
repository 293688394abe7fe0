#pragma once

#include <QList>
#include <QSortFilterProxyModel>

namespace quillora::lists {

class DownloadListModel;

// The download list as the member sorts and searches it: any column sorts (序号, 下载次数 and
// 资源积分 as numbers, a text that is no number after every number in either order), and the
// search keeps the rows whose name holds the text, in any case. Equal rows keep the order they
// were shown in; rows a search brings back come after the equal rows still shown, in the site's
// order. A new search text filters and sorts every row again in one layout change (no removal
// or insertion per run of rows), keeping the selection of the rows still shown.
class DownloadListProxy final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DownloadListProxy(DownloadListModel& model, QObject* parent = nullptr);

    void setSearchText(const QString& text);
    const QString& searchText() const { return m_search; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Notes where each row is shown now: what orders equal rows in the next sort.
    void keepShownOrder();
    // Where a row stood before: its place when it was shown, after every shown row otherwise.
    int formerPlace(int sourceRow) const;
    bool tieBefore(int left, int right) const;

    const DownloadListModel& m_model;
    QString m_search;
    QList<int> m_shownAt; // by source row: its place when the order was kept, -1: not shown
    int m_shownCount = 0;
};

} // namespace quillora::lists
