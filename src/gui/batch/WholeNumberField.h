#pragma once

#include <QSpinBox>

namespace quillora::batch {

// A narrow field for a whole number within a range. Any digits may be typed; on leaving the
// field (or on Enter) the number is clamped into the range, and an emptied field takes the
// minimum. value() is the last number committed, so a reader never sees a half-typed entry.
// A click into the field selects its whole text, so typing replaces it.
class WholeNumberField final : public QSpinBox {
    Q_OBJECT
public:
    WholeNumberField(int minimum, int maximum, int initial, QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quillora::batch
