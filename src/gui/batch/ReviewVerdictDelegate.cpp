/*
 * Maps a review level to a colour and puts it into the style option of cells that carry a level.
 * The level comes from the model through ReviewLevelRole; the drawing itself stays with the base
 * class.
 */
#include "gui/batch/ReviewVerdictDelegate.h"

#include "gui/batch/BatchListModel.h"

namespace quillora::batch {

QColor reviewLevelColour(comments::ReviewLevel level) {
    switch (level) {
    case comments::ReviewLevel::Pass:
        break;
    case comments::ReviewLevel::Doubt:
        return {0x9a, 0x5b, 0x00};
    case comments::ReviewLevel::Fail:
        return {0xb0, 0x3a, 0x2e};
    }
    // Pass leaves the switch and ends here, as would a value outside the three levels.
    return {0x24, 0x76, 0x4a};
}

void ReviewVerdictDelegate::initStyleOption(QStyleOptionViewItem* option,
                                            const QModelIndex& index) const {
    // The base call fills in the text and palette, so it must precede the check and the colours
    // below.
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant level = index.data(BatchListModel::ReviewLevelRole);
    if (!level.isValid() || option->text.isEmpty()) {
        return;
    }
    const QColor colour = reviewLevelColour(static_cast<comments::ReviewLevel>(level.toInt()));
    option->palette.setColor(QPalette::Text, colour);
    // The list's selection is light: the verdict keeps its colour on it.
    option->palette.setColor(QPalette::HighlightedText, colour);
}

} // namespace quillora::batch
