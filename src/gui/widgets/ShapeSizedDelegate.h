#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace quillora::widgets {

// Plain text cells whose texts differ only in their digits ("2019-05-01 10:00:00" and
// "2020-11-23 08:15:42") take the same room: a column fitted to its content measures each shape
// of text once, not every row. clear() forgets what was measured (new rows, another font).
class ShapeSizedDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void clear() { m_sizes.clear(); }

private:
    mutable QHash<QString, QSize> m_sizes; // by column and shape
};

} // namespace quillora::widgets
