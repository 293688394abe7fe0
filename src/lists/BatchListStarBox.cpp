/*
 * Lists the ratings from highest down, so index and rating mirror each other: index 0 is
 * HighestRating, index 2 is two stars fewer.
 */
#include "BatchListStarBox.h"

namespace quillora::lists {

BatchListStarBox::BatchListStarBox(QWidget* parent)
    : QComboBox(parent) {
    for (int stars = HighestRating; stars >= LowestRating; --stars) {
        addItem(QString::number(stars) + u'星');
    }
    setCurrentIndex(0);
}

int BatchListStarBox::rating() const {
    return HighestRating - currentIndex();
}

void BatchListStarBox::setRating(int rating) {
    const bool valid = rating >= LowestRating && rating <= HighestRating;
    // An out-of-range rating selects the highest.
    setCurrentIndex(valid ? HighestRating - rating : 0);
}

} // namespace quillora::lists
