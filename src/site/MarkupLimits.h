#pragma once

#include <QString>

namespace quillora::site {

// How much of a description's markup the description view is given. Qt's rich-text reader and
// its layout spend time in proportion to each element's depth, so nesting costs the square of
// its size (10 000 nested elements keep the window busy for about 19 s), each table nested in
// another about doubles the layout time, and runs of inline formatting cost more than their
// length.
struct MarkupLimits {
    // Deepest element nesting kept. The site's descriptions nest 4 to 10 deep (table > tbody >
    // tr > td > p > span > strong); 16 levels hold at most five tables inside one another.
    int maxDepth = 16;
    // Characters of the fragment read. Descriptions are a few thousand; ordinary markup of
    // 64 Ki characters lays out in about 40 ms, the worst markup found within both limits
    // (tables nested five deep, repeated to the limit) in about a quarter of a second.
    qsizetype maxChars = 64 * 1024;
};

// The fragment cut down to the limits, read the way Qt's rich-text reader (the view's) reads it:
//  - an element that would open deeper than maxDepth loses its tags (its text stays), and so do
//    the closing tags that would close it; a closing tag closes the nearest open element of its
//    name and every element opened after that one, and is left as it is when none is open;
//  - a second <p> or <li> directly inside an open one, and a table part (tr, td, th, thead,
//    tbody, tfoot, caption, dt, dd) inside an open table, row or list, closes what it closes
//    in Qt's reader; a td outside any row and a tr outside any table count the table and row
//    Qt's reader opens for them;
//  - br, hr, img, meta, tags with a "/" after their attributes (<x/>), comments and <!...>
//    declarations never nest; the other HTML void elements (input, link, col, area, base,
//    wbr, source, param, embed, track), which Qt's reader would nest, get a " />" before
//    their ">" so that they do not either;
//  - tags whose name holds a character reference (<d&#105;v>) are left out;
//  - a "<" not followed by a letter, "/", "!" or "?" is text in HTML but a tag to Qt's reader,
//    and is written "&lt;";
//  - at maxChars the fragment is cut before the tag, comment or character reference that
//    straddles the limit (never between the halves of a surrogate pair), and the elements still
//    open are closed.
// Everything else, text and attributes included, is kept as it is: an ordinary description
// comes back unchanged. One pass, linear in the fragment's length.
QString limitMarkup(const QString& html, const MarkupLimits& limits = {});

} // namespace quillora::site
