#pragma once

#include <QString>

#include <optional>

namespace quillora::site {

// What a resource's own page shows.
struct ResourcePage {
    QString typeWord;
    int iconIndex = 3;
    QString title;
    // The description wrapped into the HTML document the description view shows; empty
    // optional when the page has no description.
    std::optional<QString> descriptionDocument;
};

// The resource id a link names: the trailing run of digits (at most MaxResourceIdDigits) of its
// last path segment, so "/detail/owner/4711" and "/download/h/9100012" give 4711 and 9100012.
// Empty when the link is no path on the site (isSitePath(), and no "//host" address either) or its
// last segment does not end in a digit ("/detail/h/abc"). Reading, posting and keeping a row all
// take the id by this one rule.
QString resourceIdFromLink(const QString& link);

// More digits than any resource id has.
inline constexpr qsizetype MaxResourceIdDigits = 20;

// Why resourceIdFromLink() finds no id in `link`, for the member: "资源链接无法识别：…"; empty
// when it finds one.
QString unrecognisedLinkReason(const QString& link);

// Index into the type icon list for a type word; 3 (generic) for words not in the table.
int typeIconIndex(const QString& typeWord);

// Wraps a description fragment into the document the description view shows.
QString wrapDescription(const QString& fragment);

// Reads a resource page; empty optional when the title pattern does not match.
std::optional<ResourcePage> readResourcePage(const QString& page);

} // namespace quillora::site
