#include "gui/batch/ReviewVerdictDelegate.h"

#include "gui/batch/BatchListModel.h"

namespace quillora::batch {

void ReviewVerdictDelegate::initStyleOption(QStyleOptionViewItem* option,
                                            const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant fails = index.data(BatchListModel::ReviewFailsRole);
    if (!fails.isValid() || option->text.isEmpty()) {
        return;
    }
    const QColor colour = fails.toBool() ? QColor(0xb0, 0x3a, 0x2e) : QColor(0x24, 0x76, 0x4a);
    option->palette.setColor(QPalette::Text, colour);
    option->palette.setColor(QPalette::HighlightedText, colour.lighter(220));
}

} // namespace quillora::batch
