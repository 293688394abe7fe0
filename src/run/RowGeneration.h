#pragma once

#include <QString>

#include <optional>

namespace quillora::comments {
class RandomSource;
}

namespace quillora::run {

// How a batch row's comment and rating are made, for the window's generator and the command
// line's batch alike.
struct RowGeneration {
    enum class Comments { Keep, CopyAndSpin, Library };
    enum class Rating { Fixed, FromScore, RandomThreeToFive };

    Comments comments = Comments::Keep;
    Rating rating = Rating::Fixed;
    int fixedRating = 5;
    QString libraryPath; // empty: no library
};

struct GeneratedRow {
    std::optional<QString> comment; // none: the row keeps its comment
    int rating = 5;
};

// The drawn star counts: 3 to 5.
inline constexpr int LowestDrawnStars = 3;
inline constexpr int HighestDrawnStars = 5;

// The comment and rating of a row whose resource has `score` full stars (0 when unknown) and
// whose thread, when read, is `thread`: a comment copied from the thread and reworded by the
// synonym table, or one from the library for the score (a drawn 3 to 5 for none; nothing above
// 5); when the thread has no comment the library stands in. The rating is the score (drawn for
// none), drawn, or the fixed one. Throws comments::CommentLibraryError when the library's section
// is empty.
GeneratedRow generateRow(const RowGeneration& how, int score, const std::optional<QString>& thread,
                         comments::RandomSource& random);

} // namespace quillora::run
