#include "comments/CommentIndex.h"
#include "comments/CommentLibrary.h"
#include "comments/ReviewCheck.h"

#include <gtest/gtest.h>

namespace quillora::comments {
namespace {

// The library the program writes for a member who has none: at least ten comments a star, each
// of which the pre-check lets through as it stands (nothing failing, none in doubt) and none a
// repeat of another, so a batch drawn from it does not fail 重复评论.
TEST(LibraryTemplate, ItsCommentsPassThePreCheckAndRepeatNoneOfEachOther) {
    const CommentLibrary library(QStringLiteral(QUILLORA_LIBRARY_TEMPLATE));
    const CommentLibrary::Sections sections = library.readSections();
    const ReviewCheck check;
    CommentIndex all(check.forms());
    for (int stars = CommentLibrary::LowestStars; stars <= CommentLibrary::HighestStars; ++stars) {
        const QStringList& comments = CommentLibrary::commentsOf(sections, stars);
        EXPECT_GE(comments.size(), 10) << stars << " stars";
        for (qsizetype i = 0; i < comments.size(); ++i) {
            all.add(comments[i], QStringLiteral("%1-%2").arg(stars).arg(i));
        }
    }
    for (int stars = CommentLibrary::LowestStars; stars <= CommentLibrary::HighestStars; ++stars) {
        const QStringList& comments = CommentLibrary::commentsOf(sections, stars);
        for (qsizetype i = 0; i < comments.size(); ++i) {
            SCOPED_TRACE(comments[i].toStdString());
            // Judged as a comment on a resource of its own, against all the others.
            const ReviewVerdict verdict = check.check(
                comments[i], {QStringLiteral("%1-%2").arg(stars).arg(i), {}, {}}, nullptr, &all);
            EXPECT_TRUE(verdict.passes()) << verdict.summary().toStdString();
        }
    }
}

} // namespace
} // namespace quillora::comments
