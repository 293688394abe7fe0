/*
 * Holds the regular expressions that take the site's markup apart. Each accessor compiles its
 * pattern on the first call into a function-local static and returns a reference to it, so later
 * calls compile nothing. The groups are unnamed, so adding or removing one renumbers those after
 * it.
 */
#include "site/SitePatterns.h"

namespace quillora::site {

namespace {

QRegularExpression compiled(const QString& pattern) {
    QRegularExpression expression(pattern);
    // Compiles the pattern now instead of during the first matches; the assertion below reports a
    // bad pattern in debug builds only.
    expression.optimize();
    Q_ASSERT(expression.isValid());
    return expression;
}

} // namespace

const QRegularExpression& SitePatterns::pageCount() {
    // On "共12个，共2页" group 1 is "12", group 2 the text between and group 3 "2".
    static const QRegularExpression re = compiled(QStringLiteral("共(.*?)个(.*?)共(.*?)页"));
    return re;
}

const QRegularExpression& SitePatterns::historyEntry() {
    // Group 2 holds the marks, 4 the download time and 6 the download count; the odd groups are
    // filler that may span lines.
    static const QRegularExpression re = compiled(
        QStringLiteral(R"re(<span class="share">([\s\S]*?)class="marks">(.*?)</span>([\s\S]*?))re"
                       R"re(<span class="time_download">下载时间：(.*?)</span>([\s\S]*?))re"
                       R"re(<span class="time_download">下载次数：(.*?)</span>([\s\S]*?)/div>)re"));
    return re;
}

const QRegularExpression& SitePatterns::entryType() {
    static const QRegularExpression re = compiled(QStringLiteral("资源类型：(.*?)<"));
    return re;
}

const QRegularExpression& SitePatterns::minutesToWait() {
    static const QRegularExpression re = compiled(QStringLiteral("(\\d+)分钟后可评论"));
    return re;
}

const QRegularExpression& SitePatterns::entryTitle() {
    static const QRegularExpression re =
        compiled(QStringLiteral(R"re(<a href="#">([\s\S]*?)<a href="(.*?)">(.*?)</a>)re"));
    return re;
}

const QRegularExpression& SitePatterns::deletedTitle() {
    static const QRegularExpression re =
        compiled(QStringLiteral(R"re(分享([\s\S]*?)</span>([\s\S]*?)<span)re"));
    return re;
}

const QRegularExpression& SitePatterns::resourceTitle() {
    static const QRegularExpression re =
        compiled(QStringLiteral(R"re(title="(.*?)"></span>(.*?)</h1>)re"));
    return re;
}

const QRegularExpression& SitePatterns::resourceDescription() {
    static const QRegularExpression re =
        compiled(QStringLiteral(R"re(<h1>资源简介</h1>([\s\S]*?)<div class="ad_link">)re"));
    return re;
}

const QRegularExpression& SitePatterns::fullStar() {
    static const QRegularExpression re =
        compiled(QStringLiteral(R"re(<dfn class="star_full">(.*?)</dfn>)re"));
    return re;
}

const QRegularExpression& SitePatterns::threadComment() {
    // Group 3 is the user name, which must sit on one line; group 5 is the comment's body, which
    // may span several.
    static const QRegularExpression re = compiled(QStringLiteral(
        R"re(<dt><span class="fr">(.*?)</span>([\s\S]*?)class="user_name">(.*?)</a></dt>)re"
        R"re(([\s\S]*?)<dd>([\s\S]*?)</dd>)re"));
    return re;
}

} // namespace quillora::site
