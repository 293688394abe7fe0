#pragma once

#include "comments/ReviewForms.h"

#include <QString>

#include <array>
#include <unordered_map>

namespace quillora::comments {
class CommentIndex;
class ReviewCheck;
} // namespace quillora::comments

namespace quillora::core {

// What the review pre-check found of each library comment so far, kept between rows so that a
// comment judged once is not judged again from the start for every row: whether it fails on its
// own (perfunctory, meaningless, a contact), and the resources of the member's earlier comments
// and of the batch's comments it repeats. The indexes are read only for what they took since a
// comment was last looked at. A comment not known to fail may still fail for a row (its title):
// the row's full check decides then.
class LibraryVerdicts {
public:
    // `journal` (may be null) and `batch` stay owned by the caller and may grow meanwhile.
    LibraryVerdicts(const comments::ReviewCheck& check, const comments::CommentIndex* journal,
                    const comments::CommentIndex& batch);

    // Forgets every comment: the library was read again.
    void clear();

    // Whether comment `position` of the section for `stars` (`text`) was used already, in the
    // batch or the journal (`used`: the trimmed texts used); once used, it stays used.
    template <typename UsedTexts>
    bool isUsed(int stars, qsizetype position, const QString& text, const UsedTexts& used) {
        Comment& comment = at(stars, position, text);
        comment.used = comment.used || used.contains(comment.key);
        return comment.used;
    }
    // Whether that comment fails the pre-check for a row under `resourceId`, whatever the row's
    // title says.
    bool knownToFail(int stars, qsizetype position, const QString& text, const QString& resourceId);

private:
    // The resources of the comments close enough to count as repeats of a comment. A row's own
    // resource does not count against it, so two resources (or one unknown) count for every row.
    struct Repeats {
        std::size_t seen = 0; // entries of the index looked at
        bool everyRow = false;
        bool any = false;
        QString onlyUnder; // when not everyRow: the one resource of every close comment

        void take(const QString& resourceId);
        bool repeatedFor(const QString& resourceId) const;
    };
    struct Comment {
        bool read = false;
        QString key; // the text trimmed
        bool used = false;
        bool failsAlone = false;
        comments::Bigrams bigrams; // of the canonical form
        Repeats journal;
        Repeats batch;
    };

    Comment& at(int stars, qsizetype position, const QString& text);
    // Brings `repeats` up to what `index` holds now.
    static void follow(Repeats& repeats, const comments::CommentIndex& index,
                       const comments::Bigrams& bigrams);
    // Entries taken out of the journal (or all of it read anew) make every journal finding stale.
    void checkJournal();

    const comments::ReviewCheck& m_check;
    const comments::CommentIndex* m_journal;
    const comments::CommentIndex& m_batch;
    // The journal's removals and generation as last looked at.
    std::size_t m_journalRemovals = 0;
    quint64 m_journalGeneration = 0;
    // By stars, then by position in the section: only the comments looked at.
    std::array<std::unordered_map<qsizetype, Comment>, 5> m_sections;
};

} // namespace quillora::core
