/*
 * Makes a batch row's comment and then its rating, both from the same random source. A comment
 * comes from the thread or from the library, and the library also steps in for a thread without
 * comments. Where neither yields one, the comment stays unset while the rating is still filled in.
 */
#include "run/RowGeneration.h"

#include "comments/CommentLibrary.h"
#include "comments/RandomSource.h"
#include "comments/SpinSynonyms.h"
#include "comments/SynonymTable.h"
#include "site/CommentThreadReader.h"

namespace quillora::run {

namespace {

bool isStarCount(int score) {
    return score >= 1 && score <= 5;
}

} // namespace

GeneratedRow generateRow(const RowGeneration& how, int score, const std::optional<QString>& thread,
                         comments::RandomSource& random) {
    GeneratedRow row;
    // Without a thread the library is not asked either, even when it is the chosen source.
    if (how.comments != RowGeneration::Comments::Keep && thread) {
        bool fromLibrary = how.comments == RowGeneration::Comments::Library;
        if (!fromLibrary) {
            const QList<site::SiteComment> comments = site::readSiteComments(*thread);
            if (comments.isEmpty()) {
                fromLibrary = true;
            } else {
                // The list is not empty here, so there is a position to draw.
                const QString& copied = comments[random.position(comments.size())].content;
                row.comment =
                    comments::spinSynonyms(copied, comments::SynonymTable::builtIn(), random);
            }
        }
        const comments::CommentLibrary library(how.libraryPath);
        if (fromLibrary && !how.libraryPath.isEmpty() && library.isPresent() &&
            score <= HighestDrawnStars) {
            // A score of 4 picks from the comments for 4 stars; a score of 0 draws 3, 4 or 5
            // first.
            const int stars =
                isStarCount(score) ? score : random.between(LowestDrawnStars, HighestDrawnStars);
            row.comment = library.pickComment(stars, random);
        }
    }
    switch (how.rating) {
    case RowGeneration::Rating::Fixed:
        row.rating = how.fixedRating;
        break;
    case RowGeneration::Rating::RandomThreeToFive:
        row.rating = random.between(LowestDrawnStars, HighestDrawnStars);
        break;
    case RowGeneration::Rating::FromScore:
        // A score above 5 gets no library comment but still a rating: 7 is no star count, so 3 to
        // 5 is drawn.
        row.rating =
            isStarCount(score) ? score : random.between(LowestDrawnStars, HighestDrawnStars);
        break;
    }
    return row;
}

} // namespace quillora::run
