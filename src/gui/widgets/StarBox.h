#pragma once

#include <QComboBox>

namespace quillora::widgets {

// A drop-down of star ratings, "5星" to "1星": position p stands for the rating 5 − p.
class StarBox final : public QComboBox {
    Q_OBJECT
public:
    static constexpr int HighestRating = 5;
    static constexpr int LowestRating = 1;

    explicit StarBox(QWidget* parent = nullptr);

    // The rating of the selected item, 1 to 5.
    int rating() const;
    // Selects the item of `rating`; "5星" for anything outside 1 to 5.
    void setRating(int rating);
};

} // namespace quillora::widgets
