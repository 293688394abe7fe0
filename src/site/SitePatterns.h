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

// The markers of a post's raw answer, searched with their backslashes.
namespace PostMarkers {
inline constexpr QStringView Success = u"\"succ\":1";
inline constexpr QStringView AlreadyCommented =
    u"\\u60a8\\u5df2\\u7ecf\\u53d1\\u8868\\u8fc7\\u8bc4\\u8bba";
inline constexpr QStringView TooSoon =
    u"\\u4e24\\u6b21\\u8bc4\\u8bba\\u9700\\u8981\\u95f4\\u969460\\u79d2";
// "请先登录": the session is gone.
inline constexpr QStringView NotLoggedIn = u"\\u8bf7\\u5148\\u767b\\u5f55";
} // namespace PostMarkers

} // namespace quillora::site
