#pragma once

#include "core/batch/BatchEntry.h"
#include "core/batch/BatchReview.h"
#include "site/DownloadEntry.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>
#include <utility>

namespace quillora::core {

// The batch list, the only store of its rows, and the review pre-check of their comments.
// Every change is announced once, naming the row and the field it changed; replacing, adding and
// removing rows are announced before and after, so that a view can follow row by row.
class BatchList final : public QObject {
    Q_OBJECT
public:
    // The fields that change one at a time; the others change only with the whole row.
    enum class Field {
        Score,
        Comment,
        Rating,
        State,       // the state and its reason
        Ungenerated, // why the generator left the comment empty
    };
    Q_ENUM(Field)

    explicit BatchList(QObject* parent = nullptr);

    // The rows made of the download list's shown rows: every pending one, in the order shown.
    // With `includeTooEarly`, the too-early ones too, as 等待可评价.
    static QList<BatchEntry> entriesFrom(const QList<site::DownloadEntry>& shownRows,
                                         bool includeTooEarly = false);

    void setEntries(QList<BatchEntry> entries);
    void append(BatchEntry entry);
    // Removes `count` rows from `row` on; the rows after move up. False (and nothing removed) when
    // they are not all in the list.
    bool remove(int row, int count = 1);
    const QList<BatchEntry>& entries() const { return m_entries; }
    const BatchEntry& entry(int row) const { return m_entries.at(row); }
    int count() const { return static_cast<int>(m_entries.size()); }
    // The first row of the resource; none when no row is.
    std::optional<int> findResource(const QString& resourceId) const;

    void setScore(int row, std::optional<int> score) {
        set(row, Field::Score, &BatchEntry::score, score);
    }
    // A new comment undoes the member's leaving the row out: it is judged again.
    void setComment(int row, const QString& comment);
    // Stars, 1 to 5; 0: none.
    void setRating(int row, int rating) { set(row, Field::Rating, &BatchEntry::rating, rating); }
    void setState(int row, BatchState state) { setOutcome(row, state, {}); }
    // The row's state, and why when it failed.
    void setOutcome(int row, BatchState state, const QString& reason);
    // Why the generator left the row's comment empty (none: it did not).
    void setUngenerated(int row, QList<UngeneratedReason> reasons);

    // The review pre-check of the rows' comments.
    const comments::ReviewCheck& reviewCheck() const { return m_review.check(); }
    // The member's earlier comments, which a comment must not repeat; null: none. Call again
    // after the index changed.
    void setJournal(const comments::CommentIndex* journal);
    // The comments on a resource, as its thread was read.
    void setThreadComments(const QString& resourceId, const QStringList& comments);
    // The resource's description (plain text) and type word, as its page gives them.
    void setResourceAbout(const QString& resourceId, const QString& description,
                          const QString& type);
    // A row's resource's thread as read (decoded): its score into the row, its comments for the
    // pre-check. Returns the comments.
    QStringList setThread(int row, const QString& decodedThread);
    // The verdict of the row's comment; none when it has no comment.
    std::optional<comments::ReviewVerdict> verdict(int row) const;
    // What `comment` would be judged in the row's place (a draft), the other rows as they are.
    std::optional<comments::ReviewVerdict> verdictOf(int row, const QString& comment) const;
    // Rows whose verdict is made (the others are judged when asked for, or while idle).
    int judgedRows() const { return m_review.judgedRows(); }
    // Judges rows not judged yet for at most `budget`; true once every row is.
    bool judgeWithin(std::chrono::milliseconds budget);
    // Judges the rest a slice at a time with no pause between slices, the event loop running
    // between them: judgingProgressed() after each slice, reviewCompleted() at the end (through
    // the event loop, also when nothing was left).
    void judgeRest();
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

Q_SIGNALS:
    void aboutToReset();
    void reset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    // One field of one row changed.
    void rowChanged(int row, quillora::core::BatchList::Field field);
    // The verdicts of these rows (in order) may have changed: a comment, a thread, a resource's
    // page or the journal did.
    void reviewChanged(const QList<int>& rows);
    // judgeRest(): another slice of rows was judged; every row is.
    void judgingProgressed();
    void reviewCompleted();

private:
    // Sets one field of a row; true when that changed it (and it was announced).
    template <typename T> bool set(int row, Field field, T BatchEntry::*member, T value) {
        T& target = m_entries[row].*member;
        if (target == value) {
            return false;
        }
        target = std::move(value);
        Q_EMIT rowChanged(row, field);
        return true;
    }

    // Announces the rows whose verdicts changed, and judges them ahead while nothing else runs.
    void announceReview(const QList<int>& rows);
    void judgeAhead();
    void scheduleJudging();

    QList<BatchEntry> m_entries;
    BatchReview m_review;
    // Rows are judged a few milliseconds at a time whenever the event loop is idle, so that the
    // question before a run, or a view of every row, finds their verdicts made.
    QTimer m_judgeAhead;
    bool m_judgingRest = false; // judgeRest() was asked for and is not done
};

} // namespace quillora::core
