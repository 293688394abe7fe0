/*
 * Rewrites a text so that characters a terminal would act on show as ASCII escapes. The text is
 * walked one code point at a time: a run of combining marks is measured as a whole, then kept or
 * escaped, and any other character is judged alone by needsEscape. What is kept is copied as a
 * slice of the input, unit for unit.
 */
#include "cli/TerminalText.h"

#include <utility>

namespace quillora::cli {

namespace {

bool isCombiningMark(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

bool isBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool needsEscape(char32_t c, LineBreaks breaks) {
    // Decided before the control range below, which would otherwise escape tab and line feed in
    // both modes.
    if (c == u'\t' || c == u'\n') {
        return breaks == LineBreaks::Escape;
    }
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || isBidiControl(c) || (c >= 0xD800 && c <= 0xDFFF);
}

void appendEscape(QString& out, char32_t c) {
    if (c < 0x80) {
        out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    } else if (c <= 0xFFFF) {
        out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    } else {
        out += QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
    }
}

// The code point at `at` and the UTF-16 units it takes; a lone surrogate stands for itself.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype at) {
    const QChar first = text[at];
    if (first.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        return {QChar::surrogateToUcs4(first, text[at + 1]), 2};
    }
    return {first.unicode(), 1};
}

} // namespace

QString terminalText(QStringView text, LineBreaks breaks) {
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const auto [c, units] = codePointAt(text, at);
        if (isCombiningMark(c)) {
            // The whole run: a short one stays, a long one is shown mark by mark.
            qsizetype end = at;
            int marks = 0;
            while (end < text.size()) {
                const auto [mark, markUnits] = codePointAt(text, end);
                if (!isCombiningMark(mark)) {
                    break;
                }
                end += markUnits;
                ++marks;
            }
            // Counts code points, not UTF-16 units. Four marks stay as they are; with a fifth the
            // entire run is escaped, the first four included.
            if (marks <= LongestCombiningRun) {
                out += text.sliced(at, end - at);
            } else {
                for (qsizetype i = at; i < end;) {
                    const auto [mark, markUnits] = codePointAt(text, i);
                    appendEscape(out, mark);
                    i += markUnits;
                }
            }
            at = end;
            continue;
        }
        if (needsEscape(c, breaks)) {
            appendEscape(out, c);
        } else {
            out += text.sliced(at, units);
        }
        at += units;
    }
    return out;
}

} // namespace quillora::cli
