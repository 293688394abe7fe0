#pragma once

#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"
#include "comments/ReviewRule.h"
#include "core/batch/BatchEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillora::core {

// The review pre-check of every batch row: against the comments already on its resource (as far
// as they were read), the member's earlier comments (the journal) and the batch's earlier rows
// (posted first, the first of two alike is the original).
//
// It follows the rows change by change: the batch's comments stay in one index, and a change
// forgets only the verdicts it can alter — the row itself and the later rows close to its old or
// new comment (those a repeat can come from), the rows of a resource whose thread or page was
// read, the rows close to what the journal gained or lost. Each update returns those rows, in
// order; the verdicts are worked out again when next asked for.
class BatchReview {
public:
    BatchReview();
    ~BatchReview();

    const comments::ReviewCheck& check() const { return m_check; }

    // Every row anew.
    void reset(const QList<BatchEntry>& rows);
    // The last row of `rows` was added.
    QList<int> appended(const QList<BatchEntry>& rows);
    // `count` rows from `first` on were removed (`rows` as they are now); `removed` their
    // comments.
    QList<int> removed(const QList<BatchEntry>& rows, int first, const QStringList& removed);
    // The comment of `rows[row]` changed from `before`.
    QList<int> commentChanged(const QList<BatchEntry>& rows, int row, const QString& before);

    // The member's earlier comments; null: none. The index must outlive its use here; call again
    // after it changed.
    QList<int> setJournal(const QList<BatchEntry>& rows, const comments::CommentIndex* journal);
    // The comments on a resource as its thread was last read.
    QList<int> setThread(const QList<BatchEntry>& rows, const QString& resourceId,
                         const QStringList& comments);
    const comments::CommentIndex* thread(const QString& resourceId) const;
    // What the resource's page says of it: its description as plain text and its type word. A
    // comment naming any of it is about this resource.
    QList<int> setAbout(const QList<BatchEntry>& rows, const QString& resourceId,
                        const QString& description, const QString& type);

    // The verdict of `rows[row]`'s comment; none for a row without a comment.
    std::optional<comments::ReviewVerdict> verdict(const QList<BatchEntry>& rows, int row) const;
    // Judges the rows not judged yet, in order, until `enough()` says so; true once every row is.
    bool judgeAhead(const QList<BatchEntry>& rows, const std::function<bool()>& enough) const;
    // Rows whose verdict is made.
    int judgedRows() const;
    // What `comment` would be judged in `rows[row]`'s place, the other rows as they are.
    std::optional<comments::ReviewVerdict> verdictOf(const QString& comment,
                                                     const QList<BatchEntry>& rows, int row) const;

private:
    struct About {
        QString description;
        QString type;
    };
    // Adds the row's comment to the index, ranked by its key.
    void index(const BatchEntry& entry, std::size_t row);
    void unindex(std::size_t row);
    // Rows from `from` on whose comment is close to `text`'s, `also` among them; in order.
    QList<int> closeRows(const QList<BatchEntry>& rows, const std::vector<comments::Bigrams>& texts,
                         int from, std::optional<int> also = std::nullopt) const;
    QList<int> rowsOf(const QList<BatchEntry>& rows, const QString& resourceId) const;
    QList<int> forget(QList<int> rows);
    comments::Bigrams bigramsOf(const QString& text) const;

    comments::ReviewCheck m_check;
    const comments::CommentIndex* m_journal = nullptr;
    // How far the journal was followed: its entries, its removals and its generation.
    std::size_t m_journalEntries = 0;
    std::size_t m_journalRemovals = 0;
    quint64 m_journalGeneration = 0;
    QHash<QString, std::shared_ptr<comments::CommentIndex>> m_threads;
    QHash<QString, About> m_about; // by resource id

    comments::CommentIndex m_rows; // the rows' comments, each ranked by its row's key
    std::vector<qint64> m_keys;    // per row, ascending: its place among the rows
    std::vector<int> m_entries;    // per row: its comment's entry in m_rows, -1 none
    qint64 m_nextKey = 0;
    mutable std::vector<std::optional<comments::ReviewVerdict>> m_verdicts;
    mutable std::vector<char> m_judged; // per row: m_verdicts holds its verdict
};

} // namespace quillora::core
