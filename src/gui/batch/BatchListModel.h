#pragma once

#include "core/batch/BatchList.h"

#include <QAbstractTableModel>
#include <QString>

namespace quillora::batch {

// The state as the member reads it (成功, 结果未知, ...); only the list shows it.
QString batchStateText(core::BatchState state);

// The batch list as a table: its columns, display texts and tooltips. The rows are the list's;
// each change of the list is passed on for the cells it touched.
class BatchListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Number,
        Name,
        Score,
        Comment,
        Rating,
        State,
        Link,
        ResourceId,
        Review, // the review pre-check's verdict of the comment
        ColumnCount
    };
    // Review column: true when the comment fails the pre-check, false when it passes or is only
    // in doubt, none for a row without a comment. A row the generator left empty reads
    // 未生成评论 in a neutral grey (Qt::ForegroundRole), the reasons in its tooltip.
    static constexpr int ReviewFailsRole = Qt::UserRole + 1;
    // Review column: the verdict's comments::ReviewLevel as an int, none for a row without a
    // comment.
    static constexpr int ReviewLevelRole = Qt::UserRole + 2;

    explicit BatchListModel(core::BatchList& list, QObject* parent = nullptr);

    core::BatchList& list() const { return m_list; }

    // Removes `count` rows from `row` on; the rows after move up.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void rowChanged(int row, core::BatchList::Field field);
    void reviewChanged(const QList<int>& rows);

    core::BatchList& m_list;
};

} // namespace quillora::batch
