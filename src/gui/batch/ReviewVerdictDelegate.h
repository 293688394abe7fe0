#pragma once

#include "comments/ReviewRule.h"

#include <QColor>
#include <QStyledItemDelegate>

namespace quillora::batch {

// The colour a verdict of the level is drawn in.
QColor reviewLevelColour(comments::ReviewLevel level);

// Draws the batch list's review verdicts in colour: red for a comment that fails the pre-check,
// amber for one in doubt (a warning: it is posted), green for one that passes.
class ReviewVerdictDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Public so the colours it gives can be read without painting.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace quillora::batch
