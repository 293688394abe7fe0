/*
 * Fills the list from the highest rating down, so one subtraction converts either way: position 2
 * is 5 − 2 = 3 stars, and rating 3 is position 2.
 */
#include "gui/widgets/StarBox.h"

namespace quillora::widgets {

StarBox::StarBox(QWidget* parent)
    : QComboBox(parent) {
    for (int stars = HighestRating; stars >= LowestRating; --stars) {
        addItem(QString::number(stars) + u'星');
    }
    setCurrentIndex(0);
}

int StarBox::rating() const {
    return HighestRating - currentIndex();
}

void StarBox::setRating(int rating) {
    const bool valid = rating >= LowestRating && rating <= HighestRating;
    setCurrentIndex(valid ? HighestRating - rating : 0);
}

} // namespace quillora::widgets
