#pragma once

#include <QString>

namespace quillora::site {

// Decodes the escaped text of the site's comment-data answers the way a JScript engine
// evaluating `function xx(){var x='<text>';return unescape(x);}` would, without running any
// script:
//  1. every CR LF becomes the marker "{$}";
//  2. one leading CR is dropped;
//  3. every "\u" becomes "%u";
//  4. every apostrophe becomes U+2018 (so the text cannot close the literal);
//  5. the text is decoded as the body of an ECMAScript single-quoted string literal and the
//     result passed through the global unescape() (Annex B); a body the engine would reject
//     (a lone LF or CR, a trailing unpaired backslash, a bad \x escape, ...) gives "";
//  6. every "{$}" becomes CR LF.
// Callers pass the answer with one CR in front of it. The result is never longer than the input.
// Where engines read a literal differently (U+2028, "\8", "\v", ...) the choice made is noted in
// ScriptText.cpp.
QString unescapeUnicode(const QString& text);

// The current time as milliseconds since 1970-01-01 00:00:00 UTC, in decimal digits.
QString currentTimeMillis();

} // namespace quillora::site
