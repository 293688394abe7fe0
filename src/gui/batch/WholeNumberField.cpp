/*
 * A spin box without buttons that accepts digits only and corrects the number when editing ends.
 * validate() judges each keystroke, and fixup() turns what it left as Intermediate into a number
 * within the range.
 */
#include "gui/batch/WholeNumberField.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace quillora::batch {

namespace {

// More digits than any range here needs, few enough to stay within an int.
constexpr qsizetype MaxDigits = 9;

bool allDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

WholeNumberField::WholeNumberField(int minimum, int maximum, int initial, QWidget* parent)
    : QSpinBox(parent) {
    setRange(minimum, maximum);
    setValue(initial);
    // The C locale writes the plain digits that validate() accepts.
    setLocale(QLocale::c());
    setButtonSymbols(NoButtons);
    setKeyboardTracking(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineEdit()->installEventFilter(this);
}

QValidator::State WholeNumberField::validate(QString& input, int& /*pos*/) const {
    if (input.size() > MaxDigits || !allDigits(input)) {
        return QValidator::Invalid;
    }
    // Empty or out of range is Intermediate, not Invalid, so it can be typed on the way: with a
    // range of 10 to 50, the "3" of "35" must be allowed.
    if (input.isEmpty()) {
        return QValidator::Intermediate;
    }
    const int number = input.toInt();
    return number >= minimum() && number <= maximum() ? QValidator::Acceptable
                                                      : QValidator::Intermediate;
}

// With a range of 1 to 500, "700" becomes 500, "0" becomes 1 and an empty text 1.
void WholeNumberField::fixup(QString& input) const {
    const int number =
        input.isEmpty() ? minimum() : std::clamp(input.toInt(), minimum(), maximum());
    input = QString::number(number);
}

bool WholeNumberField::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release, as the press places the cursor; a part selected by dragging is kept.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        !lineEdit()->hasSelectedText()) {
        selectAll();
    }
    return QSpinBox::eventFilter(watched, event);
}

} // namespace quillora::batch
