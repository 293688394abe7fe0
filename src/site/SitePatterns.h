#pragma once

#include <QRegularExpression>
#include <QStringView>

namespace quillora::site {

// The regular expressions that cut the site's pages and answers apart. PCRE without options:
// case-sensitive, "." matches no line feed, [\s\S] matches anything, *? is lazy. Compiled once.
class SitePatterns {
public:
    // History pages.
    static const QRegularExpression& pageCount();
    static const QRegularExpression& historyEntry();
    static const QRegularExpression& entryType();
    // The minutes a too-early download still waits: "25分钟后可评论".
    static const QRegularExpression& minutesToWait();
    static const QRegularExpression& entryTitle();
    static const QRegularExpression& deletedTitle();

    // A resource's page.
    static const QRegularExpression& resourceTitle();
    static const QRegularExpression& resourceDescription();

    // A decoded comment thread.
    static const QRegularExpression& fullStar();
    static const QRegularExpression& threadComment();
};

// What the "msg" of a post's refusal says, decoded.
namespace PostRefusals {
inline constexpr QStringView AlreadyCommented = u"您已经发表过评论";
inline constexpr QStringView TooSoon = u"两次评论需要间隔60秒";
// "请先登录", "请登录": the session is gone.
inline constexpr QStringView LoginWanted = u"登录";
} // namespace PostRefusals

} // namespace quillora::site
