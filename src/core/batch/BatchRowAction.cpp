/*
 * Sorts a batch row into one action and settles the rows that end without a post. Deciding sets no
 * row's state, so the runner can ask again for the same row after a wait, and postsAfter can try
 * the later rows in advance. Only settleWithoutPost writes to the list.
 */
#include "core/batch/BatchRowAction.h"

#include "core/CoreText.h"
#include "core/batch/BatchList.h"
#include "core/history/DownloadHistory.h"
#include "site/CommentPost.h"
#include "site/ResourcePageReader.h"

namespace quillora::core {

// The first match wins, so a row's state outranks its content: a Posted row with an unusable link
// is Done, not UnknownLink. `row` must be a valid index in both the list and `handled`.
BatchRowAction batchRowAction(const BatchRowContext& context, int row) {
    const BatchEntry& entry = context.list.entry(row);
    if (context.handled[static_cast<std::size_t>(row)]) {
        return BatchRowAction::Handled;
    }
    if (entry.state == BatchState::AwaitingRatable) {
        return BatchRowAction::Awaiting;
    }
    if (entry.state == BatchState::SkippedByMember) {
        return BatchRowAction::LeftOut;
    }
    if (entry.state == BatchState::Posted || entry.state == BatchState::OutcomeUnknown) {
        return BatchRowAction::Done;
    }
    // Tested before the link and the length, so a row without a rating is skipped even if its link
    // is unusable, rather than failed.
    if (entry.comment.isEmpty() || entry.rating == 0 || context.history.isRated(entry.link)) {
        return BatchRowAction::NothingToPost;
    }
    if (site::resourceIdFromLink(entry.link).isEmpty()) {
        return BatchRowAction::UnknownLink;
    }
    // A comment of exactly MaxCommentLength still passes.
    if (entry.comment.size() > site::MaxCommentLength) {
        return BatchRowAction::TooLong;
    }
    // A row without a verdict goes on to Post.
    if (context.skipFailing) {
        if (const auto verdict = context.list.verdict(row); verdict && verdict->fails()) {
            return BatchRowAction::FailsCheck;
        }
    }
    return BatchRowAction::Post;
}

// The runner pauses after an answer only when this is true; after the last row it is false.
bool postsAfter(const BatchRowContext& context, int row) {
    for (int next = row + 1; next < context.list.count(); ++next) {
        const BatchRowAction action = batchRowAction(context, next);
        if (action == BatchRowAction::Post || action == BatchRowAction::Awaiting) {
            return true;
        }
    }
    return false;
}

bool settleWithoutPost(BatchList& list, int row, BatchRowAction action) {
    const BatchEntry& entry = list.entry(row);
    switch (action) {
    case BatchRowAction::NothingToPost: // nothing to post, or rated already
        list.setState(row, BatchState::Skipped);
        return false;
    case BatchRowAction::TooLong: // the site would refuse it: not sent
        list.setOutcome(row, BatchState::Failed,
                        CoreText::tr("评论有 %1 字，站点最多接受 %2 字：请改短后再评价")
                            .arg(entry.comment.size())
                            .arg(site::MaxCommentLength));
        return true;
    case BatchRowAction::UnknownLink: // never requested
        list.setOutcome(row, BatchState::Failed, site::unrecognisedLinkReason(entry.link));
        return true;
    case BatchRowAction::FailsCheck:
        // Dereferencing the verdict relies on `action` having been decided from the list as it
        // still is: FailsCheck only comes from a verdict that exists.
        list.setOutcome(
            row, BatchState::Skipped,
            CoreText::tr("未通过审核预检，已跳过：%1")
                .arg(list.verdict(row)->reasons().join(CoreText::tr("；", "between two reasons"))));
        return false;
    default: // done, or perhaps done: never posted twice
        return false;
    }
}

} // namespace quillora::core
