#pragma once

#include <QString>

namespace quillora::site {

// How much of a description's markup the description view is given. The time Qt's rich-text
// reader and layout take grows with the square of the nesting (10 000 nested elements keep the
// window busy for over 20 s), doubles with each table nested in another, and grows with the
// square of the images in one paragraph (10 000 images: about 5 s). With all four limits the
// slowest markup found, a third nested table's cell filled with paragraphs up to maxChars, lays
// out in under a second.
struct MarkupLimits {
    // Deepest nesting kept. Descriptions written in an editor nest a few levels (table > tbody >
    // tr > td > p > span > strong is seven).
    int maxDepth = 16;
    // Characters of the fragment read: many times a real description. 64 Ki characters of
    // ordinary markup lay out in about 30 ms.
    qsizetype maxChars = 64 * 1024;
    // Tables open inside one another: a layout table holding a data table holding one more.
    int maxTables = 3;
    // Images kept. The view loads none; a description shows a few.
    int maxImages = 256;
};

// The fragment cut down to the limits. The limits apply to the tree Qt's rich-text reader (the
// view's) builds, so tags are read the way that reader reads them and elements are placed where
// it places them: a <p> closes the <p> it is in when only inline, table or hidden elements lie
// between them; a <li> closes a <li> it is directly in; tr, td, th, thead, tbody, tfoot, caption,
// dt and dd close what was opened inside the nearest table, section, row or dl they belong in,
// or go to the top level when none is open; a td outside a row and a tr outside a table get the
// table and row the reader adds for them; a closing tag closes the nearest open element of its
// name and every element opened after that one, and nothing when none is open.
//  - An element opening deeper than maxDepth, a table opening inside maxTables tables or inside
//    a table but outside its cells (Qt's importer would nest such tables in one another), and
//    every element inside one of these lose their tags, and so do the closing tags that would
//    close them; their text stays.
//  - br, hr, img, meta, comments and <!...> declarations do not nest, nor do tags with a "/"
//    after their attributes, which are placed (closing what their placing closes) and closed at
//    once. HTML's other void elements (input, link, col, area, base, wbr, source, param, embed,
//    track), which the reader would nest, get " />" before their ">".
//  - <img> tags past the first maxImages, tags whose name holds a character reference
//    (<d&#105;v>), and a </body> that closes nothing (it would close the body the fragment is
//    shown in) are left out.
//  - A "<" not followed by a letter, "/", "!" or "?" is text in HTML but a tag to the reader;
//    it is written "&lt;".
//  - At maxChars the fragment is cut before the tag, comment or character reference that
//    straddles the limit (never between the halves of a surrogate pair), and the elements still
//    open are closed.
// Everything else, text and attributes included, is kept as it is: an ordinary description
// comes back unchanged. One pass, linear in the fragment's length.
QString limitMarkup(const QString& html, const MarkupLimits& limits = {});

} // namespace quillora::site
