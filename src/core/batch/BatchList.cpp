/*
 * Holds the rows and keeps the review verdicts in step with them. A change goes into m_entries
 * first and then to m_review, which answers with the rows whose verdicts may differ;
 * announceReview() passes these on and schedules their judging. Judging runs from a single-shot
 * timer in short slices, so that the event loop stays responsive. Scores, ratings and states are
 * announced as well, but do not touch the review.
 */
#include "core/batch/BatchList.h"

#include "site/CommentThreadReader.h"
#include "site/ResourcePageReader.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace quillora::core {

namespace {

// How long one turn of judging ahead may hold the event loop, and how long it then leaves it to
// everything else.
constexpr qint64 JudgeAheadMs = 8;
constexpr int JudgeAheadPauseMs = 8;

} // namespace

BatchList::BatchList(QObject* parent)
    : QObject(parent) {
    // Single-shot, so that each slice decides for itself whether another follows.
    m_judgeAhead.setSingleShot(true);
    connect(&m_judgeAhead, &QTimer::timeout, this, &BatchList::judgeAhead);
}

// The signal goes out even for an empty list of rows; only a list with rows in it starts the
// judging.
void BatchList::announceReview(const QList<int>& rows) {
    Q_EMIT reviewChanged(rows);
    if (!rows.isEmpty()) {
        scheduleJudging();
    }
}

void BatchList::scheduleJudging() {
    // Starting again restarts the wait, so a burst of changes is judged 8 ms after the last one.
    // While judgeRest() is under way the wait is 0: the next slice comes as soon as the loop has
    // handled what is pending.
    m_judgeAhead.start(m_judgingRest ? 0 : JudgeAheadPauseMs);
}

void BatchList::judgeAhead() {
    if (!judgeWithin(std::chrono::milliseconds(JudgeAheadMs))) {
        scheduleJudging(); // the rest in the next idle turn
        // Progress is reported only for judgeRest(); ordinary judging in idle time stays silent.
        if (m_judgingRest) {
            Q_EMIT judgingProgressed();
        }
        return;
    }
    // The flag is cleared before the signal, so a receiver may call judgeRest() again from its
    // slot without the new request being lost.
    if (std::exchange(m_judgingRest, false)) {
        Q_EMIT reviewCompleted();
    }
}

bool BatchList::judgeWithin(std::chrono::milliseconds budget) {
    QElapsedTimer turn;
    turn.start();
    // The time limit is a stop condition, met at the first check at or after the budget: with 8,
    // once 8 whole milliseconds have passed. A budget of 0 is used up at the first check.
    return m_review.judgeAhead(m_entries, [&] { return turn.elapsed() >= budget.count(); });
}

void BatchList::judgeRest() {
    // Set before scheduling, so that a pause already running is cut short to 0.
    m_judgingRest = true;
    scheduleJudging();
}

QList<BatchEntry> BatchList::entriesFrom(const QList<site::DownloadEntry>& shownRows,
                                         bool includeTooEarly) {
    QList<BatchEntry> entries;
    for (const site::DownloadEntry& row : shownRows) {
        const bool tooEarly = includeTooEarly && row.status == site::RatingStatus::TooEarly;
        if (row.status != site::RatingStatus::Pending && !tooEarly) {
            continue;
        }
        BatchEntry entry;
        if (tooEarly) {
            entry.state = BatchState::AwaitingRatable;
        }
        // Numbered by the rows taken, not by the position shown: of a pending, a rated and another
        // pending row, the last gets 2.
        entry.number = QString::number(entries.size() + 1);
        entry.name = row.name;
        entry.link = row.link;
        entry.resourceId = site::resourceIdFromLink(row.link);
        entries.append(std::move(entry));
    }
    return entries;
}

void BatchList::setEntries(QList<BatchEntry> entries) {
    Q_EMIT aboutToReset();
    m_entries = std::move(entries);
    // Reset before the signal, so that a receiver of reset() asking for a verdict gets one that
    // belongs to the new rows.
    m_review.reset(m_entries);
    Q_EMIT reset();
    scheduleJudging();
}

void BatchList::append(BatchEntry entry) {
    const int row = count();
    Q_EMIT rowsAboutToBeInserted(row, row);
    m_entries.append(std::move(entry));
    // The review learns of the row before rowsInserted(), but the changed verdicts are announced
    // after it, when a view already knows the row they may name.
    const QList<int> judged = m_review.appended(m_entries);
    Q_EMIT rowsInserted(row, row);
    announceReview(judged); // the new row's comment may repeat an earlier one
}

bool BatchList::remove(int row, int count) {
    // The removed rows must all exist: of 5 rows, remove(3, 2) takes the last two, while remove(4,
    // 2) would reach 6 and is refused.
    if (row < 0 || count <= 0 || row + count > this->count()) {
        return false;
    }
    Q_EMIT rowsAboutToBeRemoved(row, row + count - 1);
    // Collected before the rows go, since the review needs the lost texts to find the remaining
    // rows they affect.
    QStringList comments;
    for (int at = row; at < row + count; ++at) {
        comments.append(m_entries[at].comment);
    }
    m_entries.remove(row, count);
    const QList<int> judged = m_review.removed(m_entries, row, comments);
    Q_EMIT rowsRemoved(row, row + count - 1);
    announceReview(judged); // a comment the removed rows repeated may pass now
    return true;
}

std::optional<int> BatchList::findResource(const QString& resourceId) const {
    const auto found =
        std::find_if(m_entries.cbegin(), m_entries.cend(), [&resourceId](const BatchEntry& entry) {
            return entry.resourceId == resourceId;
        });
    return found == m_entries.cend() ? std::nullopt
                                     : std::optional<int>(int(found - m_entries.cbegin()));
}

bool BatchList::isComplete() const {
    return std::all_of(m_entries.cbegin(), m_entries.cend(), [](const BatchEntry& entry) {
        return !entry.comment.isEmpty() && entry.rating != 0;
    });
}

bool BatchList::holdsWork() const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(), core::holdsWork);
}

bool BatchList::rowHoldsWork(int row) const {
    return core::holdsWork(m_entries.at(row));
}

int BatchList::postableRows(int first) const {
    return core::postableRows(m_entries, first);
}

int BatchList::awaitingRows() const {
    return static_cast<int>(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const auto& e) {
        return e.state == BatchState::AwaitingRatable;
    }));
}

int BatchList::countedRows(int end) const {
    // A negative `end` means the whole list, and one past the end is cut to it. With 5 rows and
    // row 1 left out by the member, countedRows(3) is 2 and countedRows() is 4.
    const auto last = end < 0 ? m_entries.cend() : m_entries.cbegin() + std::min(end, count());
    return static_cast<int>(std::count_if(m_entries.cbegin(), last, [](const BatchEntry& e) {
        return e.state != BatchState::SkippedByMember;
    }));
}

void BatchList::setOutcome(int row, BatchState state, const QString& reason) {
    BatchEntry& entry = m_entries[row];
    // State and reason are compared and announced as one, so a row that fails again for another
    // reason still gives a signal. setState() passes an empty reason, which drops the old one.
    if (entry.state == state && entry.reason == reason) {
        return;
    }
    entry.state = state;
    entry.reason = reason;
    Q_EMIT rowChanged(row, Field::State);
}

void BatchList::setUngenerated(int row, QList<UngeneratedReason> reasons) {
    set(row, Field::Ungenerated, &BatchEntry::ungenerated, std::move(reasons));
}

void BatchList::setJournal(const comments::CommentIndex* journal) {
    announceReview(m_review.setJournal(m_entries, journal));
}

void BatchList::setThreadComments(const QString& resourceId, const QStringList& comments) {
    announceReview(m_review.setThread(m_entries, resourceId, comments));
}

void BatchList::setResourceAbout(const QString& resourceId, const QString& description,
                                 const QString& type) {
    announceReview(m_review.setAbout(m_entries, resourceId, description, type));
}

QStringList BatchList::setThread(int row, const QString& decodedThread) {
    // The score goes into this row alone, while the comments are handed to the review under the
    // resource's id.
    setScore(row, site::resourceScore(decodedThread));
    QStringList comments;
    for (const site::SiteComment& comment : site::readSiteComments(decodedThread)) {
        comments.append(comment.content);
    }
    setThreadComments(entry(row).resourceId, comments);
    return comments;
}

std::optional<comments::ReviewVerdict> BatchList::verdict(int row) const {
    return m_review.verdict(m_entries, row);
}

std::optional<comments::ReviewVerdict> BatchList::verdictOf(int row, const QString& comment) const {
    return m_review.verdictOf(comment, m_entries, row);
}

int BatchList::failingRows(int first) const {
    int failing = 0;
    for (int row = std::max(first, 0); row < count(); ++row) {
        if (isPostable(m_entries.at(row))) {
            // A verdict not made yet is made here, within this call, so a long list answers faster
            // once judgeRest() has completed.
            const auto found = verdict(row);
            failing += found && found->fails() ? 1 : 0;
        }
    }
    return failing;
}

void BatchList::setComment(int row, const QString& comment) {
    // A copy of the old text, which set() overwrites: the review needs it below to judge again the
    // rows that were compared with it.
    const QString before = m_entries.at(row).comment;
    // The same text again changes nothing, so a row the member left out stays left out.
    if (!set(row, Field::Comment, &BatchEntry::comment, comment)) {
        return;
    }
    if (m_entries[row].state == BatchState::SkippedByMember) {
        setOutcome(row, BatchState::None, {}); // the member's choice was about the old comment
    }
    // A blank comment keeps the reasons, as they still explain why the row has none.
    if (!comment.trimmed().isEmpty()) {
        m_entries[row].ungenerated.clear(); // shown with the verdict, which changes below
    }
    // A comment is judged against the earlier rows, and the later ones against it.
    announceReview(m_review.commentChanged(m_entries, row, before));
}

} // namespace quillora::core
