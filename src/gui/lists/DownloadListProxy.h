#pragma once

#include <QSortFilterProxyModel>

namespace quillora::lists {

// The download list as the member sorts and searches it: any column sorts (序号, 下载次数 and
// 资源积分 as numbers, a text that is no number after every number in
// either order), and the search keeps the
// rows whose name holds the text, in any case.
class DownloadListProxy final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit DownloadListProxy(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace quillora::lists
