#pragma once

#include <QString>
#include <QStringView>

namespace quillora::cli {

// How line breaks fare in terminalText.
enum class LineBreaks {
    Keep,   // a message's tab and line feed stay as they are
    Escape, // a table cell's too: nothing may break the table's lines
};

// More combining marks in a row than this are shown as escapes; fewer stay on their character
// (é written as e + U+0301, a Vietnamese or Hebrew letter with two or three marks).
inline constexpr int LongestCombiningRun = 4;

// `text` as it can reach a terminal without acting on it: control characters (C0, DEL, C1), the
// bidi overrides and isolates (U+202A–U+202E, U+2066–U+2069), lone surrogates and runs of more
// than LongestCombiningRun combining marks are written as visible escapes ("\x1b", "\u202e",
// "\U0001d165"). Everything else, Chinese text and ordinary punctuation among it, is left as it
// is. The escapes are printable ASCII, so the result reads the same once more.
QString terminalText(QStringView text, LineBreaks breaks = LineBreaks::Keep);

} // namespace quillora::cli
