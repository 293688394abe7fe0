#pragma once

#include <QStyledItemDelegate>

namespace quillora::batch {

// Draws the batch list's review verdicts in colour: red for a comment that fails the pre-check,
// green for one that passes.
class ReviewVerdictDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace quillora::batch
