#pragma once

#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"
#include "comments/ReviewRule.h"
#include "core/batch/BatchEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quillora::core {

// The review pre-check of every batch row: against the comments already on its resource (as far
// as they were read), the member's earlier comments (the journal) and the batch's earlier rows
// (posted first, the first of two alike is the original).
// Verdicts are worked out when asked for and kept until a comment, a thread or the journal
// changes.
class BatchReview {
public:
    BatchReview();
    ~BatchReview();

    const comments::ReviewCheck& check() const { return m_check; }

    // The member's earlier comments; null: none. The index must outlive its use here; call
    // again (or invalidate()) after it changed.
    void setJournal(const comments::CommentIndex* journal);
    // The comments on a resource as its thread was last read.
    void setThread(const QString& resourceId, const QStringList& comments);
    const comments::CommentIndex* thread(const QString& resourceId) const;
    // What the resource's page says of it: its description as plain text and its type word. A
    // comment naming any of it is about this resource.
    void setAbout(const QString& resourceId, const QString& description, const QString& type);
    // Something a verdict depends on changed.
    void invalidate();

    // The verdict of `rows[row]`'s comment; none for a row without a comment.
    std::optional<comments::ReviewVerdict> verdict(const QList<BatchEntry>& rows, int row) const;

private:
    comments::ReviewCheck m_check;
    const comments::CommentIndex* m_journal = nullptr;
    QHash<QString, std::shared_ptr<comments::CommentIndex>> m_threads;
    struct About {
        QString description;
        QString type;
    };
    QHash<QString, About> m_about;                          // by resource id
    mutable std::unique_ptr<comments::CommentIndex> m_rows; // built when first needed
    mutable std::vector<qsizetype> m_entriesBefore;         // per row: entries of earlier rows
    mutable std::vector<std::optional<comments::ReviewVerdict>> m_verdicts;
};

} // namespace quillora::core
