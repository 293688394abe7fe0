/*
 * Holds one constant table with a row per outcome of a post and gives three ways into it: the
 * whole table, a row by outcome, and an outcome by its file key. The header's startsSiteMinute(),
 * countsAsDone() and mayHaveGoneIn() answer from the row's flags, so changing a flag here changes
 * what they return. A row's position serves the lookup by outcome and its key the lookup by text,
 * so both have to stay put. Texts under QT_TRANSLATE_NOOP are only marked for translation; the
 * stored pointer is still the source text.
 */
#include "core/posting/PostOutcomes.h"

#include <array>

namespace quillora::core {

namespace {

using site::PostOutcome;

// The command line's own texts are in its translation context, QuilloraCli; a row's reason,
// which the window shows as written, in the core's, QuilloraCore.
constexpr std::array<PostOutcomeInfo, 8> table{{
    {
        .outcome = PostOutcome::Posted,
        .key = u"posted",
        .startsMinute = true,
        .countsAsDone = true,
        .uncertain = false,
        .word = u"成功",
        .rowReason = "",
        .pageHeadline = u"发表评论成功",
        .pageDetail = {},
        .postLine = "",
        .rowLine = QT_TRANSLATE_NOOP("QuilloraCli", "%1: posted, %2 stars"),
    },
    {
        .outcome = PostOutcome::AlreadyCommented,
        .key = u"already-commented",
        .startsMinute = false,
        .countsAsDone = true,
        .uncertain = false,
        .word = u"已评论过",
        .rowReason = QT_TRANSLATE_NOOP("QuilloraCore", "已经评论过该资源"),
        .pageHeadline = u"您已经发表过评论",
        .pageDetail = {},
        .postLine = QT_TRANSLATE_NOOP(
            "QuilloraCli", "not posted: the member has commented on this resource already (the "
                           "site takes one comment per resource)"),
        .rowLine = "",
    },
    {
        .outcome = PostOutcome::TooSoon,
        .key = u"too-soon",
        .startsMinute = true,
        .countsAsDone = false,
        .uncertain = false,
        .word = u"太快",
        .rowReason = QT_TRANSLATE_NOOP("QuilloraCore", "评论太快：站点要求两次评论间隔60秒"),
        .pageHeadline = u"站点拒绝了评论：两次评论需要间隔60秒，请稍后再试",
        .pageDetail = {},
        // The answer names the interval only, not the time of the previous comment.
        .postLine = QT_TRANSLATE_NOOP(
            "QuilloraCli", "not posted: too soon after the previous comment; the site wants 60 "
                           "seconds between two comments, and its answer does not say how many "
                           "are left"),
        .rowLine = "",
    },
    {
        .outcome = PostOutcome::Unrecognised,
        .key = u"unrecognised",
        .startsMinute = true,
        .countsAsDone = false,
        .uncertain = true,
        .word = u"答复无法识别",
        .rowReason = QT_TRANSLATE_NOOP("QuilloraCore",
                                       "站点的回应无法识别：评论可能已经发表，再次评价前会先核对"),
        .pageHeadline = u"评论结果未知",
        .pageDetail = u"：站点的回应无法识别，评论可能已经发表。"
                      u"请先在资源页面上查看，再决定是否重新评论",
        .postLine = QT_TRANSLATE_NOOP(
            "QuilloraCli", "the site's answer is none of the known ones: %1; the comment may or "
                           "may not have been stored (look at the resource's page before posting "
                           "again)"),
        .rowLine = QT_TRANSLATE_NOOP(
            "QuilloraCli", "%1: the site's answer was not understood; the comment may have gone "
                           "in and is not posted again"),
    },
    {
        .outcome = PostOutcome::Unknown,
        .key = u"unknown",
        .startsMinute = true,
        .countsAsDone = false,
        .uncertain = true,
        .word = u"结果未知",
        .rowReason =
            QT_TRANSLATE_NOOP("QuilloraCore", "回应不完整：评论可能已经发表，再次评价前会先核对"),
        .pageHeadline = u"评论结果未知",
        .pageDetail = u"：站点的回应不完整，评论可能已经发表。"
                      u"请先在资源页面上查看，再决定是否重新评论",
        .postLine = QT_TRANSLATE_NOOP(
            "QuilloraCli", "the answer was cut off or never came; the comment may or may not "
                           "have been stored (look at the resource's page before posting "
                           "again)"),
        .rowLine = QT_TRANSLATE_NOOP(
            "QuilloraCli", "%1: the answer was cut off; the comment may have gone in and is not "
                           "posted again"),
    },
    {
        .outcome = PostOutcome::NotLoggedIn,
        .key = u"not-logged-in",
        .startsMinute = false,
        .countsAsDone = false,
        .uncertain = false,
        .word = u"未登录",
        .rowReason = QT_TRANSLATE_NOOP("QuilloraCore", "登录已失效：重新登录后再发表"),
        .pageHeadline = u"评论未发表",
        .pageDetail = u"：登录已失效，请重新登录后再评论",
        .postLine =
            QT_TRANSLATE_NOOP("QuilloraCli", "not posted: not logged in, or the login has expired"),
        .rowLine =
            QT_TRANSLATE_NOOP("QuilloraCli", "%1: not posted, the login is gone; the run stops"),
    },
    {
        .outcome = PostOutcome::Rejected,
        .key = u"rejected",
        .startsMinute = false,
        .countsAsDone = false,
        .uncertain = false,
        .word = u"被拒绝",
        .rowReason = QT_TRANSLATE_NOOP("QuilloraCore", "站点拒绝了这条评论的请求"),
        .pageHeadline = u"评论未发表",
        .pageDetail = u"：",
        .postLine = QT_TRANSLATE_NOOP(
            "QuilloraCli", "not posted: the site refused the comment without saying why"),
        .rowLine = "",
    },
    {
        .outcome = PostOutcome::Failed,
        .key = u"failed",
        .startsMinute = false,
        .countsAsDone = false,
        .uncertain = false,
        .word = u"未发出",
        .rowReason = "",
        .pageHeadline = u"评论未发表",
        .pageDetail = u"：",
        .postLine = "",
        .rowLine = "",
    },
}};

} // namespace

// The span points at the table itself, which is constant and lasts for the whole run, so callers
// may keep it or a row's address. Rows come in table order, from Posted to Failed.
std::span<const PostOutcomeInfo> postOutcomes() {
    return table;
}

// The outcome's numeric value is the index, with no search and no comparison against the row's own
// `outcome`. TooSoon sits in the third row, so its enumerator has to be 2 for its texts and flags
// to be found. A new enumerator put in the middle of site::PostOutcome needs its row at the same
// place, or later outcomes would get a neighbour's row.
const PostOutcomeInfo& postOutcomeInfo(site::PostOutcome outcome) {
    // at() throws std::out_of_range for a value of 8 or more instead of reading past the table.
    return table.at(static_cast<std::size_t>(outcome));
}

// Compares the key exactly, case and spaces included: "too-soon" matches the third row and gives
// TooSoon, while "Too-soon" or an empty key gives none. The result is the row's `outcome` field,
// not its position.
std::optional<site::PostOutcome> postOutcomeFromKey(QStringView key) {
    for (const PostOutcomeInfo& info : table) {
        if (info.key == key) {
            return info.outcome;
        }
    }
    // None instead of Unknown, which has a key of its own, so a caller can tell a foreign word
    // from a stored "unknown". The journal's "sending" ends up here too, as it is no row's key.
    return std::nullopt;
}

} // namespace quillora::core
