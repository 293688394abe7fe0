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

// The resource id of a history link: what follows the first "/" after the link's first eight
// characters (the whole rest when it has no "/"; empty for links of eight characters or fewer).
QString resourceIdFromLink(const QString& link);

// Index into the type icon list for a type word; 3 (generic) for words not in the table.
int typeIconIndex(const QString& typeWord);

// Wraps a description fragment into the document the description view shows.
QString wrapDescription(const QString& fragment);

// Reads a resource page; empty optional when the title pattern does not match.
std::optional<ResourcePage> readResourcePage(const QString& page);

} // namespace quillora::site
