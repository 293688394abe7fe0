#pragma once

#include "comments/CommentIndex.h"
#include "comments/ReviewForms.h"
#include "comments/ReviewRule.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

namespace quillora::comments {

// How close two comments must be to count as the same comment: the Dice coefficient of their
// character bigrams, after punctuation, case and synonyms are folded away. A reworded copy
// scores 0.9 to 1; two comments that share a phrase or a version number but each say something
// of their own stay below 0.5.
inline constexpr double SameCommentCloseness = 0.6;
// A comment whose bigrams come this much from the title and description is a copy of them.
inline constexpr double CopiedFromTitleShare = 0.7;
// Fewer units of content than this (a Chinese character 1, a word of Latin letters or digits 2)
// once stock praise, thanks and filler are taken out: a perfunctory comment.
inline constexpr int LeastContent = 5;

// The resource a comment is for, as far as it is known.
struct ReviewSubject {
    QString resourceId;
    QString title;
    QString description; // plain text
    QString type = {};   // the type word the site gives it ("源码", "文档", ...)
};

// Comments a comment must not repeat: an index, all of it or only its first entries.
struct OwnComments {
    const CommentIndex* index = nullptr; // null: none
    std::optional<qsizetype> limit;      // only the first entries (earlier rows of a list)
};

// Judges a comment against the site's published review standards before it is posted: a
// verdict with one finding per rule it breaks, each with the reason in Chinese. Pure: what it
// compares against is handed in.
class ReviewCheck {
public:
    ReviewCheck();

    const ReviewForms& forms() const { return m_forms; }

    // `thread`: the comments already on the resource (may be null); `own`: the member's own
    // comments on other resources and the batch's other rows (null entries are skipped). Own
    // comments under the same resource are not repeats.
    ReviewVerdict check(QStringView comment, const ReviewSubject& subject,
                        const CommentIndex* thread, std::span<const OwnComments> own) const;
    ReviewVerdict check(QStringView comment, const ReviewSubject& subject,
                        const CommentIndex* thread = nullptr,
                        const CommentIndex* own = nullptr) const {
        const OwnComments all{own, std::nullopt};
        return check(comment, subject, thread, std::span(&all, 1));
    }

private:
    ReviewForms m_forms;
};

} // namespace quillora::comments
