/*
 * Extracts the type, title and description from a resource page, and the resource id from a link.
 * Page reading depends on the title pattern: without a match there is no resource, whereas a
 * missing description only leaves its field unset. The link functions share one id rule, so a
 * reason is given exactly when no id is found.
 */
#include "site/ResourcePageReader.h"

#include "site/HtmlText.h"
#include "site/MarkupLimits.h"
#include "site/SiteAddresses.h"
#include "site/SitePatterns.h"
#include "site/SiteText.h"

#include <array>

namespace quillora::site {

namespace {

// ASCII digits only; QChar::isDigit() would also accept the digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The link's path: what comes before its query or fragment.
QStringView pathOf(QStringView link) {
    for (qsizetype i = 0; i < link.size(); ++i) {
        if (link[i] == u'?' || link[i] == u'#') {
            return link.first(i);
        }
    }
    return link;
}

} // namespace

QString resourceIdFromLink(const QString& link) {
    // "//host/1" starts with a slash too, but names another host.
    if (!isSitePath(link) || link.startsWith(u"//")) {
        return {};
    }
    const QStringView path = pathOf(link);
    // Cutting the query first keeps its slashes and digits out: "/detail/h/4711?p=/9" gives the
    // segment "4711".
    const QStringView segment = path.sliced(path.lastIndexOf(u'/') + 1);
    qsizetype begin = segment.size();
    // Scans backwards from the end, so "a12b4711" gives "4711".
    while (begin > 0 && isDigit(segment[begin - 1])) {
        --begin;
    }
    const QStringView digits = segment.sliced(begin);
    // A run that is too long gives no id at all; shortening it would name a different resource.
    if (digits.isEmpty() || digits.size() > MaxResourceIdDigits) {
        return {};
    }
    return digits.toString();
}

QString unrecognisedLinkReason(const QString& link) {
    if (!resourceIdFromLink(link).isEmpty()) {
        return {};
    }
    constexpr qsizetype shown = 120;
    QString text = link.left(shown);
    if (link.size() > shown) {
        text += u'…';
    }
    const QString why = !isSitePath(link) || link.startsWith(u"//")
                            ? SiteText::tr("不是本站的路径")
                            : SiteText::tr("末尾没有资源编号");
    // Both values go into a single arg() call, so a "%2" inside the link is shown as it stands and
    // not replaced.
    return SiteText::tr("资源链接无法识别：“%1”（%2），未发出请求").arg(text, why);
}

int typeIconIndex(const QString& typeWord) {
    // The position is the returned index, so reordering these words changes which icon is shown:
    // "zip文件" gives 9.
    static constexpr std::array<QStringView, 10> words = {
        u"7z文件",  u"word文件", u"exe文件", u"其他文档", u"pdf文件",
        u"ppt文件", u"rar文件",  u"txt文件", u"xls文件",  u"zip文件",
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (typeWord == words[i]) {
            return static_cast<int>(i);
        }
    }
    return 3;
}

QString wrapDescription(const QString& fragment) {
    return QStringLiteral("<head><style type=\"text/css\">body {background-color: #DADADA}"
                          "p {font-size: 80%}</style></head><body>") +
           limitMarkup(fragment) + QStringLiteral("</body>");
}

std::optional<ResourcePage> readResourcePage(const QString& page) {
    const QRegularExpressionMatch title = SitePatterns::resourceTitle().match(page);
    if (!title.hasMatch()) {
        return std::nullopt;
    }
    ResourcePage resource;
    resource.typeWord = decodeHtmlEntities(title.capturedView(1));
    resource.iconIndex = typeIconIndex(resource.typeWord);
    resource.title = decodeHtmlEntities(title.capturedView(2));
    if (const auto description = SitePatterns::resourceDescription().match(page);
        description.hasMatch()) {
        resource.descriptionDocument = wrapDescription(description.captured(1));
    }
    return resource;
}

} // namespace quillora::site
