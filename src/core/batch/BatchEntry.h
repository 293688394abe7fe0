#pragma once

#include "core/batch/UngeneratedReason.h"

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

// One row of the batch list.
struct BatchEntry {
    QString number;           // 1-based position when the list was built
    QString name;             // the resource's title
    std::optional<int> score; // full stars of the resource, once the generator has read its thread
    QString comment;          // plain text
    int rating = 0;           // stars, 1 to 5; 0: none yet
    BatchState state = BatchState::None;
    QString link; // site-relative path of the resource's page
    QString resourceId;
    QString reason; // why the last post of the row failed; empty otherwise
    // Why the generator left the comment empty: the source's reason, then the library's when it
    // could not stand in; none when it did not. Not kept in files.
    QList<UngeneratedReason> ungenerated;

    friend bool operator==(const BatchEntry&, const BatchEntry&) = default;
};

// The stars as files keep them and the list shows them: a number, empty for none.
QString ratingText(const BatchEntry& entry);
QString scoreText(const BatchEntry& entry);

// A run would post the row: comment and rating filled, state neither 成功 nor 结果未知, and not
// left out by the member.
bool isPostable(const BatchEntry& entry);
// Rows of `rows` from `first` on that a run would post.
int postableRows(const QList<BatchEntry>& rows, int first = 0);
// The row holds a comment, a rating or a state: something replacing the list would lose.
bool holdsWork(const BatchEntry& entry);

} // namespace quillora::core
