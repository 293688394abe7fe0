#include "site/ResourcePageReader.h"

#include "site/HtmlText.h"
#include "site/MarkupLimits.h"
#include "site/SitePatterns.h"

#include <array>

namespace quillora::site {

QString resourceIdFromLink(const QString& link) {
    if (link.size() <= 8) {
        return {};
    }
    const QStringView rest = QStringView(link).sliced(8);
    const qsizetype slash = rest.indexOf(u'/');
    return (slash < 0 ? rest : rest.sliced(slash + 1)).toString();
}

int typeIconIndex(const QString& typeWord) {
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
