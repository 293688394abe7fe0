#pragma once

#include <vector>

namespace quillora::core {

class BatchList;
class DownloadHistory;

// What a batch run does with a row it comes to.
enum class BatchRowAction {
    Handled,       // done in this run
    LeftOut,       // the member left it out
    Awaiting,      // not yet ratable
    Done,          // 成功 or 结果未知: never posted twice
    NothingToPost, // no comment or rating, or rated already
    TooLong,       // longer than the site takes
    UnknownLink,   // its link names no resource id: never requested
    FailsCheck,    // fails the review pre-check, and the member chose to skip such rows
    Post,
};

// What a run decides a row's action on.
struct BatchRowContext {
    const BatchList& list;
    const DownloadHistory& history;
    const std::vector<bool>& handled; // by row: the run has posted, failed or skipped it
    bool skipFailing;                 // a row whose comment fails the review pre-check is left out
};

// What a run does with `row`.
BatchRowAction batchRowAction(const BatchRowContext& context, int row);
// Some row after `row` would be posted (or waits until it may be rated).
bool postsAfter(const BatchRowContext& context, int row);
// Settles a row whose action is none of Handled, LeftOut, Awaiting, Done and Post: 跳过, or 失败
// with the reason. True when it failed without being sent (no failure of the site's).
bool settleWithoutPost(BatchList& list, int row, BatchRowAction action);

} // namespace quillora::core
