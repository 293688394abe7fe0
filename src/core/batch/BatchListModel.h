#pragma once

#include "core/batch/BatchReview.h"
#include "site/DownloadEntry.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace quillora::core {

// What the batch run last did with a row.
enum class BatchState {
    None, // before any run
    Posted,
    Failed,
    Skipped,
    // The answer was cut off after the post may have reached the site: never posted again by a
    // run.
    OutcomeUnknown,
    // On its way to the site; kept so when the program stops before the answer, and then checked
    // against the history before a run posts it again.
    Sending,
    // Too early after the download: a run posts it once the site lets it be rated.
    AwaitingRatable,
    // Left out by the member (its comment fails the review pre-check): no run posts it or asks
    // about it again until its comment changes. Shown as 跳过, like Skipped.
    SkippedByMember,
};

// The state as files keep it: a stable ASCII word ("" for None).
QString batchStateKey(BatchState state);
// The state of a kept word; the display words of earlier files are read too.
std::optional<BatchState> batchStateFromKey(QStringView key);
// The state as the member reads it (成功, 结果未知, ...); only the list shows it.
QString batchStateText(BatchState state);

// One row of the batch list; every field is the text of its cell.
struct BatchEntry {
    QString number;  // 1-based position when the list was built
    QString name;    // the resource's title
    QString score;   // full stars of the resource, once the generator has read its thread
    QString comment; // plain text
    QString rating;  // one digit "1" to "5"
    BatchState state = BatchState::None;
    QString link; // site-relative path of the resource's page
    QString resourceId;
    QString reason; // why the last post of the row failed; empty otherwise
    QString note;   // why the generator left the comment empty; not kept in files

    friend bool operator==(const BatchEntry&, const BatchEntry&) = default;
};

// A run would post the row: comment and rating filled, state neither 成功 nor 结果未知, and not
// left out by the member.
bool isPostable(const BatchEntry& entry);
// Rows of `rows` from `first` on that a run would post.
int postableRows(const QList<BatchEntry>& rows, int first = 0);

// The batch list, the only store of its rows.
class BatchListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Number,
        Name,
        Score,
        Comment,
        Rating,
        State,
        Link,
        ResourceId,
        Review, // the review pre-check's verdict of the comment
        ColumnCount
    };
    // Review column: true when the comment fails the pre-check, false when it passes, none for a
    // row without a comment.
    static constexpr int ReviewFailsRole = Qt::UserRole + 1;

    explicit BatchListModel(QObject* parent = nullptr);

    // The rows made of the download list's shown rows: every pending one, in the order shown.
    // With `includeTooEarly`, the too-early ones too, as 等待可评价.
    static QList<BatchEntry> entriesFrom(const QList<site::DownloadEntry>& shownRows,
                                         bool includeTooEarly = false);

    void setEntries(QList<BatchEntry> entries);
    // Removes `count` rows from `row` on; the rows after move up.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    const QList<BatchEntry>& entries() const { return m_entries; }
    const BatchEntry& entry(int row) const { return m_entries.at(row); }
    int count() const { return static_cast<int>(m_entries.size()); }

    void setScore(int row, const QString& score) { setCell(row, Score, score); }
    // A new comment undoes the member's leaving the row out: it is judged again.
    void setComment(int row, const QString& comment) { setCell(row, Comment, comment); }
    void setRating(int row, const QString& rating) { setCell(row, Rating, rating); }
    void setState(int row, BatchState state) { setOutcome(row, state, {}); }

    // The row's state, and why when it failed (the state cell's tooltip).
    void setOutcome(int row, BatchState state, const QString& reason);
    // Why the generator left the row's comment empty.
    void setNote(int row, const QString& note);

    // The review pre-check of the rows' comments.
    const comments::ReviewCheck& reviewCheck() const { return m_review.check(); }
    // The member's earlier comments, which a comment must not repeat; null: none. Call again
    // after the index changed.
    void setJournal(const comments::CommentIndex* journal);
    // The comments on a resource, as its thread was read.
    void setThreadComments(const QString& resourceId, const QStringList& comments);
    // A row's resource's thread as read (decoded): its score into the row, its comments for the
    // pre-check. Returns the comments.
    QStringList setThread(int row, const QString& decodedThread);
    // The verdict of the row's comment; none when it has no comment.
    std::optional<comments::ReviewVerdict> verdict(int row) const;
    // Rows from `first` on that a run would post and whose comment fails the pre-check.
    int failingRows(int first = 0) const;

    // False at the first row without a comment or a rating; true otherwise, also when empty.
    bool isComplete() const;
    // Some row holds a comment, a rating or a state: something replacing the list would lose.
    bool holdsWork() const;
    // The row holds a comment, a rating or a state.
    bool rowHoldsWork(int row) const;
    // Rows from `first` on that a run would post (isPostable).
    int postableRows(int first = 0) const;
    // Rows that wait until their resource may be rated.
    int awaitingRows() const;
    // Rows before `end` (all: -1) that a run counts: all but those the member left out.
    int countedRows(int end = -1) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void setCell(int row, Column column, const QString& text);
    void reviewChanged();

    QList<BatchEntry> m_entries;
    BatchReview m_review;
};

} // namespace quillora::core
