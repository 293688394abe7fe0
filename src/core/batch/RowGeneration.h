#pragma once

#include "comments/CommentIndex.h"
#include "comments/CommentLibrary.h"
#include "comments/ReviewRule.h"
#include "core/batch/BatchEntry.h"
#include "core/batch/LibraryVerdicts.h"
#include "core/batch/UngeneratedReason.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quillora::comments {
class RandomSource;
class ReviewCheck;
} // namespace quillora::comments

namespace quillora::core {

// How a batch row's comment and rating are made, for the window's generator and the command
// line's batch alike.
struct RowGeneration {
    enum class Comments { Keep, CopyAndSpin, Library };
    enum class Rating { Fixed, FromScore, RandomThreeToFive };

    Comments comments = Comments::Keep;
    Rating rating = Rating::Fixed;
    int fixedRating = 5;
    QString libraryPath; // empty: no library
    // Comments and ratings the member filled in are replaced too (the member said so).
    bool overwrite = false;
};

// Whether a row's comment thread is read: for its comments, or for the score its rating is
// taken from when the row has none yet.
bool needsThread(const RowGeneration& how, const BatchEntry& row);

// A row as it stands, and what is known of its resource.
struct RowToFill {
    QString resourceId;
    QString title;
    QString comment;
    int rating = 0; // 0: none yet
    int score = 0;  // full stars of the resource, 0 when unknown
    // The comments on the resource, when its thread was read.
    std::optional<QStringList> threadComments;
};

struct GeneratedRow {
    std::optional<QString> comment; // none: the row keeps its comment
    std::optional<int> rating;      // none: the row keeps its rating
    // Why the row's comment is left empty, when it is: the source's reason, then the library's.
    QList<UngeneratedReason> ungenerated;
};

// The drawn star counts: 3 to 5.
inline constexpr int LowestDrawnStars = 3;
inline constexpr int HighestDrawnStars = 5;

// Fills batch rows, one after another, without overwriting what the member wrote unless told to.
// The rating comes first: the score (drawn for none), drawn, or the fixed one. The comment is
// copied from the resource's thread (markup taken out) and reworded by the synonym table, or
// taken from the library's section for the stars the row gets; when the thread holds no usable
// comment the library stands in. A candidate is taken when it passes the review pre-check (not
// perfunctory, not a repeat of the member's own comments or of another row), or, when none
// passes, one only in doubt (it names nothing of the resource: a warning shown in the list); a
// library comment only when it was not used before, in this batch or in the journal; with none,
// the row is left empty and says why. The library is read once, when first needed: a run sees
// the file as it was then. What the pre-check found of each library comment is kept between
// rows, so a row costs about the same however many rows came before it.
class RowGenerator {
public:
    // `journal`: the member's earlier comments (may be null); `rows`: the batch as it stands,
    // whose comments count as used.
    RowGenerator(RowGeneration how, const comments::ReviewCheck& check,
                 comments::RandomSource& random, const comments::CommentIndex* journal,
                 const QList<BatchEntry>& rows);
    RowGenerator(const RowGenerator&) = delete; // its verdicts refer to its own index
    RowGenerator& operator=(const RowGenerator&) = delete;

    // Throws comments::CommentLibraryError when the library the row needs exists but cannot be
    // read as one.
    GeneratedRow generate(const RowToFill& row);
    // Other choices from the next row on.
    void setHow(RowGeneration how) { m_how = std::move(how); }
    // Reads the library now when the choices use it, so that a library that cannot be read is
    // said before any row is filled: throws comments::CommentLibraryError then.
    void readLibrary();
    // Judges every library candidate in full, from the start, for every row: the reference the
    // kept verdicts are tested against. The picks are the same either way.
    void judgeEveryCandidateAfresh() { m_keepVerdicts = false; }

private:
    // Both append why they found no comment to `why`.
    std::optional<QString> copyFromThread(const RowToFill& row, QList<UngeneratedReason>& why);
    std::optional<QString> pickFromLibrary(const RowToFill& row, int stars,
                                           QList<UngeneratedReason>& why);
    int ratingFor(const RowToFill& row);
    // Passes the pre-check's rules a generated comment can be judged by here (every rule but
    // the copy of the thread, which a copied comment is by nature).
    comments::ReviewLevel judge(const QString& comment, const RowToFill& row) const;
    void remember(const QString& comment, const RowToFill& row);
    // The library's sections, read once per path; none when the file is missing.
    const comments::CommentLibrary::Sections* librarySections();

    RowGeneration m_how;
    const comments::ReviewCheck& m_check;
    comments::RandomSource& m_random;
    const comments::CommentIndex* m_journal;
    comments::CommentIndex m_batch; // the batch's comments, those written by this run included
    QSet<QString> m_used;           // texts used already, which the library does not give again
    struct LibraryRead {
        QString path;
        comments::CommentLibrary::Sections sections;
    };
    std::optional<LibraryRead> m_library; // as first read in this run
    LibraryVerdicts m_verdicts;           // of the library's comments, as read
    bool m_keepVerdicts = true;
};

// A thread comment as a comment to copy: markup taken out, blanks folded, trimmed.
QString copyableText(const QString& siteComment);

} // namespace quillora::core
