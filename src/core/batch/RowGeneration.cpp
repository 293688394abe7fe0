#include "core/batch/RowGeneration.h"

#include "comments/RandomSource.h"
#include "comments/ReviewCheck.h"
#include "comments/SpinSynonyms.h"
#include "comments/SynonymTable.h"

#include <QDir>
#include <QRegularExpression>

#include <array>

namespace quillora::core {

namespace {

// The library comments one row judges by the pre-check at most.
constexpr int MostJudgedPerRow = 100;

bool isStarCount(int score) {
    return score >= 1 && score <= 5;
}

QList<qsizetype> shuffledPositions(qsizetype count, comments::RandomSource& random) {
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < count; ++i) {
        positions.append(i);
    }
    for (qsizetype i = count - 1; i > 0; --i) {
        std::swap(positions[i], positions[random.position(i + 1)]);
    }
    return positions;
}

} // namespace

bool needsThread(const RowGeneration& how, const BatchEntry& row) {
    if (row.resourceId.isEmpty()) {
        return false; // a link that names no resource: there is no thread to ask for
    }
    return how.comments != RowGeneration::Comments::Keep ||
           (how.rating == RowGeneration::Rating::FromScore && !row.score &&
            (how.overwrite || row.rating == 0));
}

QString copyableText(const QString& siteComment) {
    // Line breaks and blocks part words; inline markup (<b>, <span>, <a>) goes without a trace.
    static const QRegularExpression block(
        QStringLiteral(R"(<\s*/?\s*(br|p|div|li|ul|ol|tr|td|h[1-6])\b[^<>]*>)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral(R"(<\s*/?\s*[A-Za-z][^<>]*>)"));
    QString text = siteComment;
    text.replace(block, QStringLiteral(" "));
    text.remove(tag);
    return text.simplified();
}

RowGenerator::RowGenerator(RowGeneration how, const comments::ReviewCheck& check,
                           comments::RandomSource& random, const comments::CommentIndex* journal,
                           const QList<BatchEntry>& rows)
    : m_how(std::move(how))
    , m_check(check)
    , m_random(random)
    , m_journal(journal)
    , m_batch(check.forms())
    , m_verdicts(check, journal, m_batch) {
    for (const BatchEntry& row : rows) {
        if (!row.comment.trimmed().isEmpty()) {
            m_batch.add(row.comment, row.resourceId, row.name);
            m_used.insert(row.comment.trimmed());
        }
    }
    if (m_journal) {
        for (const comments::CommentIndex::Entry& entry : m_journal->entries()) {
            m_used.insert(entry.text.trimmed());
        }
    }
}

GeneratedRow RowGenerator::generate(const RowToFill& row) {
    GeneratedRow made;
    const bool keepRating = !m_how.overwrite && row.rating != 0;
    const int stars = keepRating ? row.rating : ratingFor(row);
    if (!keepRating) {
        made.rating = stars;
    }
    if (m_how.comments == RowGeneration::Comments::Keep ||
        (!m_how.overwrite && !row.comment.trimmed().isEmpty())) {
        return made;
    }
    std::optional<QString> comment;
    if (m_how.comments == RowGeneration::Comments::CopyAndSpin) {
        comment = copyFromThread(row, made.ungenerated);
    }
    if (!comment && isStarCount(stars)) {
        comment = pickFromLibrary(row, stars, made.ungenerated);
    }
    if (comment) {
        remember(*comment, row);
        made.comment = comment;
        made.ungenerated.clear();
    }
    return made;
}

std::optional<QString> RowGenerator::copyFromThread(const RowToFill& row,
                                                    QList<UngeneratedReason>& why) {
    if (!row.threadComments) {
        why.append(UngeneratedReason(UngeneratedCause::NoResource));
        return std::nullopt;
    }
    QStringList candidates;
    for (const QString& comment : *row.threadComments) {
        if (const QString text = copyableText(comment); !text.isEmpty()) {
            candidates.append(text);
        }
    }
    if (candidates.isEmpty()) {
        why.append(UngeneratedReason(UngeneratedCause::NoThreadComments));
        return std::nullopt;
    }
    const comments::SynonymTable table = comments::SynonymTable::builtIn();
    std::optional<QString> inDoubt; // taken when none passes: a warning the member sees
    for (const qsizetype at : shuffledPositions(candidates.size(), m_random)) {
        const QString spun = comments::spinSynonyms(candidates[at], table, m_random);
        if (spun.isEmpty()) {
            continue;
        }
        const comments::ReviewLevel level = judge(spun, row);
        if (level == comments::ReviewLevel::Pass) {
            return spun;
        }
        if (level == comments::ReviewLevel::Doubt && !inDoubt) {
            inDoubt = spun;
        }
    }
    if (inDoubt) {
        return inDoubt;
    }
    why.append({UngeneratedCause::SpunCopiesFail, static_cast<int>(candidates.size())});
    return std::nullopt;
}

void RowGenerator::readLibrary() {
    if (m_how.comments != RowGeneration::Comments::Keep) {
        librarySections();
    }
}

const comments::CommentLibrary::Sections* RowGenerator::librarySections() {
    if (m_how.libraryPath.isEmpty()) {
        return nullptr;
    }
    if (!m_library || m_library->path != m_how.libraryPath) {
        const comments::CommentLibrary library(m_how.libraryPath);
        if (!library.isPresent()) {
            return nullptr; // looked for again by the next row
        }
        m_library = LibraryRead{m_how.libraryPath, library.readSections()};
        m_verdicts.clear();
    }
    return &m_library->sections;
}

std::optional<QString> RowGenerator::pickFromLibrary(const RowToFill& row, int stars,
                                                     QList<UngeneratedReason>& why) {
    const comments::CommentLibrary::Sections* sections = librarySections();
    if (!sections) {
        why.append(m_how.libraryPath.isEmpty()
                       ? UngeneratedReason{UngeneratedCause::NoLibrary}
                       : UngeneratedReason{UngeneratedCause::LibraryMissing, 0,
                                           QDir::toNativeSeparators(m_how.libraryPath)});
        return std::nullopt;
    }
    const QStringList& section = comments::CommentLibrary::commentsOf(*sections, stars);
    // A comment used already, in this batch or in the journal, would be a repeat; one that fails
    // the pre-check would not pass the site's review either. Candidates are visited in a random
    // order and judged until one passes, at most MostJudgedPerRow of them, so that a large section
    // costs a few checks per row even when most of its comments fail. A candidate known to fail
    // for a row under this resource counts as judged but is passed over without a check. Of
    // those only in doubt, the first is taken when none passes: a warning the member sees.
    int judged = 0;
    std::optional<QString> inDoubt;
    for (const qsizetype at : shuffledPositions(section.size(), m_random)) {
        const QString& text = section[at];
        if (m_keepVerdicts ? m_verdicts.isUsed(stars, at, text, m_used)
                           : m_used.contains(text.trimmed())) {
            continue;
        }
        if (judged++ == MostJudgedPerRow) {
            break;
        }
        if (m_keepVerdicts && m_verdicts.knownToFail(stars, at, text, row.resourceId)) {
            continue;
        }
        const comments::ReviewLevel level = judge(text, row);
        if (level == comments::ReviewLevel::Pass) {
            return text;
        }
        if (level == comments::ReviewLevel::Doubt && !inDoubt) {
            inDoubt = text;
        }
    }
    if (inDoubt) {
        return inDoubt;
    }
    const UngeneratedCause cause = section.isEmpty() ? UngeneratedCause::SectionEmpty
                                   : judged == 0     ? UngeneratedCause::SectionUsedUp
                                                     : UngeneratedCause::SectionFails;
    why.append({cause, stars});
    return std::nullopt;
}

int RowGenerator::ratingFor(const RowToFill& row) {
    switch (m_how.rating) {
    case RowGeneration::Rating::Fixed:
        return m_how.fixedRating;
    case RowGeneration::Rating::RandomThreeToFive:
        return m_random.between(LowestDrawnStars, HighestDrawnStars);
    case RowGeneration::Rating::FromScore:
        return isStarCount(row.score) ? row.score
                                      : m_random.between(LowestDrawnStars, HighestDrawnStars);
    }
    return m_how.fixedRating;
}

comments::ReviewLevel RowGenerator::judge(const QString& comment, const RowToFill& row) const {
    const comments::ReviewSubject subject{row.resourceId, row.title, {}};
    const std::array<comments::OwnComments, 2> own = {{{m_journal, {}}, {&m_batch, {}}}};
    return m_check.check(comment, subject, nullptr, own).level();
}

void RowGenerator::remember(const QString& comment, const RowToFill& row) {
    m_batch.add(comment, row.resourceId, row.title);
    m_used.insert(comment.trimmed());
}

} // namespace quillora::core
