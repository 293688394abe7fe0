/*
 * Judges the comments of the batch rows and keeps each verdict until something it rests on
 * changes. Four lists run parallel to the rows: a key, a number in the m_rows index, a verdict and
 * a flag that it was judged. The caller changes its own rows first and then reports the change
 * through the matching method, which updates the lists, forgets the verdicts that may differ and
 * returns those row numbers. verdict() works a forgotten one out again when asked, and
 * judgeAhead() does so in advance.
 */
#include "core/batch/BatchReview.h"

#include <algorithm>
#include <array>

namespace quillora::core {

using comments::Bigrams;
using comments::ReviewForms;

// m_rows is built with the forms of m_check, so m_check must be constructed before it.
BatchReview::BatchReview()
    : m_rows(m_check.forms()) {}
BatchReview::~BatchReview() = default;

Bigrams BatchReview::bigramsOf(const QString& text) const {
    return ReviewForms::bigrams(m_check.forms().canonical(text));
}

// The row's key must be set already, since the comment is filed under it. The number that add
// returns is kept for unindex; -1 marks a row with nothing in the index.
void BatchReview::index(const BatchEntry& entry, std::size_t row) {
    m_entries[row] = -1;
    if (!entry.comment.trimmed().isEmpty()) {
        if (const std::optional<int> number =
                m_rows.add(entry.comment, entry.resourceId, entry.name, m_keys[row])) {
            m_entries[row] = *number;
        }
    }
}

void BatchReview::unindex(std::size_t row) {
    if (m_entries[row] >= 0) {
        m_rows.remove(m_entries[row]);
        m_entries[row] = -1;
    }
}

void BatchReview::reset(const QList<BatchEntry>& rows) {
    m_rows.clear();
    const auto count = std::size_t(rows.size());
    m_keys.resize(count);
    m_entries.assign(count, -1);
    m_nextKey = 0;
    for (std::size_t row = 0; row < count; ++row) {
        // Keys rank the rows and are not positions: they grow down the list and a row keeps its
        // own when others go, so comparing two keys still tells which row comes first.
        m_keys[row] = m_nextKey++;
        index(rows[qsizetype(row)], row);
    }
    m_verdicts.assign(count, std::nullopt);
    m_judged.assign(count, 0);
}

// Expects exactly one new row, already at the end of rows: the old length of m_keys is then its
// position. Its key is higher than those given before, which ranks it last.
QList<int> BatchReview::appended(const QList<BatchEntry>& rows) {
    const std::size_t row = m_keys.size();
    m_keys.push_back(m_nextKey++);
    m_entries.push_back(-1);
    m_verdicts.emplace_back();
    m_judged.push_back(0);
    index(rows.back(), row);
    return {int(row)}; // judged against the rows before it; no later row depends on it
}

// rows is already without the removed ones, while the lists here still hold them. With rows 0 to 4
// and 1 and 2 removed, from is 1 and to is 3; the keys 0, 1, 2, 3, 4 become 0, 3, 4, and the
// former row 3 is now row 1, where the search for repeats begins.
QList<int> BatchReview::removed(const QList<BatchEntry>& rows, int first,
                                const QStringList& removed) {
    const auto from = std::size_t(first);
    const auto to = from + std::size_t(removed.size());
    for (std::size_t row = from; row < to; ++row) {
        // Has to happen before the erase, which throws away the index numbers needed to take the
        // comments out.
        unindex(row);
    }
    m_keys.erase(m_keys.begin() + qsizetype(from), m_keys.begin() + qsizetype(to));
    m_entries.erase(m_entries.begin() + qsizetype(from), m_entries.begin() + qsizetype(to));
    m_verdicts.erase(m_verdicts.begin() + qsizetype(from), m_verdicts.begin() + qsizetype(to));
    m_judged.erase(m_judged.begin() + qsizetype(from), m_judged.begin() + qsizetype(to));
    // The rows after them that repeated them may pass now.
    std::vector<Bigrams> gone;
    for (const QString& comment : removed) {
        if (!comment.trimmed().isEmpty()) {
            gone.push_back(bigramsOf(comment));
        }
    }
    return forget(closeRows(rows, gone, first));
}

// rows holds the new comment and before the old one. The key stays, so the row keeps its rank;
// rows above it are judged without it and need no second look.
QList<int> BatchReview::commentChanged(const QList<BatchEntry>& rows, int row,
                                       const QString& before) {
    const auto at = std::size_t(row);
    unindex(at);
    index(rows[row], at);
    // The row, and the later rows that repeated the comment before or repeat the new one.
    std::vector<Bigrams> texts;
    for (const QString& text : {before, rows[row].comment}) {
        if (!text.trimmed().isEmpty()) {
            texts.push_back(bigramsOf(text));
        }
    }
    return forget(closeRows(rows, texts, row + 1, row));
}

QList<int> BatchReview::setJournal(const QList<BatchEntry>& rows,
                                   const comments::CommentIndex* journal) {
    // The same index as before, not cleared since: only the comments it gained or lost count.
    const bool same =
        journal != nullptr && journal == m_journal && journal->generation() == m_journalGeneration;
    std::vector<Bigrams> changed;
    if (same) {
        const std::vector<comments::CommentIndex::Entry>& entries = journal->entries();
        // If 10 entries were seen and there are now 12, entries 10 and 11 are new. Removed ones
        // matter as well, since a row that repeated one may pass now; their text is still read
        // from entries by number.
        for (std::size_t i = m_journalEntries; i < entries.size(); ++i) {
            changed.push_back(entries[i].bigrams);
        }
        const std::vector<int>& removals = journal->removals();
        for (std::size_t i = m_journalRemovals; i < removals.size(); ++i) {
            changed.push_back(entries[std::size_t(removals[i])].bigrams);
        }
    }
    m_journal = journal;
    m_journalEntries = journal ? journal->entries().size() : 0;
    m_journalRemovals = journal ? journal->removals().size() : 0;
    m_journalGeneration = journal ? journal->generation() : 0;
    if (same) {
        return forget(closeRows(rows, changed, 0));
    }
    // With another index, a cleared one or none, there is nothing to compare with, so every row is
    // judged anew.
    QList<int> all;
    for (int row = 0; row < rows.size(); ++row) {
        all.append(row);
    }
    return forget(all);
}

QList<int> BatchReview::setThread(const QList<BatchEntry>& rows, const QString& resourceId,
                                  const QStringList& comments) {
    auto index = std::make_shared<comments::CommentIndex>(m_check.forms());
    for (const QString& comment : comments) {
        index->add(comment, resourceId);
    }
    // Replaces the thread held for the resource as a whole, so comments must be the full list and
    // not just new ones.
    m_threads.insert(resourceId, std::move(index));
    return forget(rowsOf(rows, resourceId));
}

QList<int> BatchReview::setAbout(const QList<BatchEntry>& rows, const QString& resourceId,
                                 const QString& description, const QString& type) {
    m_about.insert(resourceId, {description, type});
    return forget(rowsOf(rows, resourceId));
}

const comments::CommentIndex* BatchReview::thread(const QString& resourceId) const {
    const auto found = m_threads.constFind(resourceId);
    return found == m_threads.cend() ? nullptr : found->get();
}

// Finds the rows from `from` on whose comment is close enough to one of the texts to count as the
// same. `also` is put first without a comparison and should lie before `from`, or it could be
// listed twice.
QList<int> BatchReview::closeRows(const QList<BatchEntry>& rows, const std::vector<Bigrams>& texts,
                                  int from, std::optional<int> also) const {
    QList<int> close;
    if (also) {
        close.append(*also);
    }
    if (texts.empty()) {
        return close;
    }
    for (int row = std::max(from, 0); row < rows.size(); ++row) {
        const int entry = m_entries[std::size_t(row)];
        if (entry < 0) {
            continue;
        }
        const Bigrams& own = m_rows.entries()[std::size_t(entry)].bigrams;
        if (std::any_of(texts.cbegin(), texts.cend(), [&own](const Bigrams& text) {
                return ReviewForms::closeness(text, own) >= comments::SameCommentCloseness;
            })) {
            close.append(row);
        }
    }
    return close;
}

QList<int> BatchReview::rowsOf(const QList<BatchEntry>& rows, const QString& resourceId) const {
    QList<int> found;
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].resourceId == resourceId) {
            found.append(row);
        }
    }
    return found;
}

// The flag is cleared along with the verdict, because an empty verdict is also a valid result,
// that of a blank comment. The rows are handed back so that callers can return them as the ones to
// refresh.
QList<int> BatchReview::forget(QList<int> rows) {
    for (const int row : rows) {
        m_judged[std::size_t(row)] = 0;
        m_verdicts[std::size_t(row)].reset();
    }
    return rows;
}

std::optional<comments::ReviewVerdict> BatchReview::verdict(const QList<BatchEntry>& rows,
                                                            int row) const {
    // Judged on first request and then kept, so repeated reads by a view cost nothing more.
    if (m_judged[std::size_t(row)] == 0) {
        m_verdicts[std::size_t(row)] = verdictOf(rows[row].comment, rows, row);
        m_judged[std::size_t(row)] = 1;
    }
    return m_verdicts[std::size_t(row)];
}

int BatchReview::judgedRows() const {
    return int(std::count(m_judged.cbegin(), m_judged.cend(), char(1)));
}

// enough is asked before each row still to be judged, so a pause falls between two rows. False
// means that rows are left; a later call passes over the finished ones and goes on from there.
bool BatchReview::judgeAhead(const QList<BatchEntry>& rows,
                             const std::function<bool()>& enough) const {
    for (int row = 0; row < rows.size(); ++row) {
        if (m_judged[std::size_t(row)] != 0) {
            continue;
        }
        if (enough()) {
            return false;
        }
        verdict(rows, row);
    }
    return true;
}

std::optional<comments::ReviewVerdict>
BatchReview::verdictOf(const QString& comment, const QList<BatchEntry>& rows, int row) const {
    if (comment.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const BatchEntry& entry = rows[row];
    // The earlier rows are those ranked before this one.
    const std::array<comments::OwnComments, 2> own = {
        {{m_journal, {}}, {&m_rows, qsizetype(m_keys[std::size_t(row)])}}};
    // A resource with nothing set gives an empty About, so the check runs without description and
    // type.
    const About about = m_about.value(entry.resourceId);
    return m_check.check(comment, {entry.resourceId, entry.name, about.description, about.type},
                         thread(entry.resourceId), own);
}

} // namespace quillora::core
