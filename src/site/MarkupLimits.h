#pragma once

#include <QString>

namespace quillora::site {

// How much of a description's markup the description view is given. Qt's rich-text reader and
// layout take time that grows with the square of the nesting (10 000 nested elements keep the
// window busy for about 19 s), doubles with each table nested in another, and grows with the
// square of the images in one paragraph (10 000 images: about 5 s).
struct MarkupLimits {
    // Deepest element nesting kept. The site's descriptions nest 4 to 10 deep (table > tbody >
    // tr > td > p > span > strong).
    int maxDepth = 16;
    // Characters of the fragment read. Descriptions are a few thousand; 64 Ki characters of
    // ordinary markup lay out in about 40 ms.
    qsizetype maxChars = 64 * 1024;
    // Tables open inside one another, the tables Qt's reader adds for a row or cell outside any
    // table included: a layout table holding a data table holding one more. The slowest markup
    // found within all the limits, a third nested table's cell filled with paragraphs up to
    // maxChars, lays out in about half a second.
    int maxTables = 3;
    // Images kept. The view loads none (each shows as a placeholder); descriptions hold a few.
    int maxImages = 256;
};

// The fragment cut down to the limits, read the way Qt's rich-text reader (the view's) reads it:
//  - an element that would open deeper than maxDepth, a table that would open inside maxTables
//    tables or inside a table but outside its cells (Qt's importer nests such tables in one
//    another), and any element inside one of these, loses its tags (its text stays), and so do
//    the closing tags that would close it; a tr or td outside a table or row counts as the
//    table Qt's reader adds for it; a closing tag closes the nearest open element of its
//    name and every element opened after that one, and is left as it is when none is open;
//  - elements are placed as Qt's reader places them: a <p> closes the open <p> it would be in
//    with only inline, table or hidden elements between them, a <li> one it would be right in; a
//    table or list part (tr, td, th, thead, tbody, tfoot, caption, dt, dd) goes right inside the
//    nearest open element it may sit in (table, section, row or dl), closing those opened after
//    that one, or to the top level when none is open; a body goes outside any head; a td outside
//    any row and a tr outside any table are placed in the table and row Qt's reader opens for them;
//  - br, hr, img, meta, tags with a "/" after their attributes (<x/>), comments and <!...>
//    declarations never nest; the other HTML void elements (input, link, col, area, base,
//    wbr, source, param, embed, track), which Qt's reader would nest, get a " />" before
//    their ">" so that they do not either;
//  - <img> tags past the first maxImages, and tags whose name holds a character reference
//    (<d&#105;v>), are left out;
//  - a "<" not followed by a letter, "/", "!" or "?" is text in HTML but a tag to Qt's reader,
//    and is written "&lt;";
//  - at maxChars the fragment is cut before the tag, comment or character reference that
//    straddles the limit (never between the halves of a surrogate pair), and the elements still
//    open are closed.
// Everything else, text and attributes included, is kept as it is: an ordinary description
// comes back unchanged. One pass, linear in the fragment's length.
QString limitMarkup(const QString& html, const MarkupLimits& limits = {});

} // namespace quillora::site
