/*
 * Replaces each digit of a cell's text with 0 and looks the size up by that shape and the column,
 * leaving the base class to measure unknown shapes.
 */
#include "gui/widgets/ShapeSizedDelegate.h"

namespace quillora::widgets {

QSize ShapeSizedDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QString key = index.data(Qt::DisplayRole).toString();
    for (QChar& c : key) {
        if (c.isDigit()) {
            c = u'0';
        }
    }
    // "12" in column 3 is kept under "00", a tab and "3".
    key += u'\t' + QString::number(index.column());
    if (const auto known = m_sizes.constFind(key); known != m_sizes.cend()) {
        return *known;
    }
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(key, size);
    return size;
}

} // namespace quillora::widgets
