/*
 * Lays out rows of cells as aligned plain text. The headers fix the number of columns, and cells
 * are escaped when they are stored, so the widths measured are those of the text printed. toText
 * goes over the headers and rows twice: first for the widest cell of each column, then to pad and
 * join the cells.
 */
#include "cli/TextTable.h"

#include "cli/TerminalText.h"

#include <algorithm>
#include <utility>

namespace quillora::cli {

namespace {

bool isWide(char32_t c) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    // East Asian Width W and F, the blocks a member's texts use.
    static constexpr Range wide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},
        {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
        {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
        {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    // Both ends of a range belong to it: U+FF60 is wide, U+FF61 is not.
    return std::any_of(std::begin(wide), std::end(wide),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

QString padded(const QString& cell, int width, bool right) {
    // Counts columns, not characters: a cell of two Chinese characters measures 4 and gets 2
    // blanks in a column of 6.
    const QString blanks(std::max(0, width - displayWidth(cell)), u' ');
    return right ? blanks + cell : cell + blanks;
}

} // namespace

int displayWidth(QStringView text) {
    int width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // Joins a surrogate pair so that its character is looked up once; counted apart, the
        // halves would give 2 columns even to a narrow character.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Other_Control || category == QChar::Other_Format) {
            continue;
        }
        width += isWide(c) ? 2 : 1;
    }
    return width;
}

namespace {

// A cell as the terminal may take it: nothing in it acts on the terminal or breaks a line.
QStringList safeCells(QStringList cells) {
    for (QString& cell : cells) {
        cell = terminalText(cell, LineBreaks::Escape);
    }
    return cells;
}

} // namespace

TextTable::TextTable(QStringList headers)
    : m_headers(safeCells(std::move(headers)))
    , m_right(m_headers.size(), false) {}

void TextTable::alignRight(qsizetype column) {
    // A column the headers do not have is ignored.
    if (column >= 0 && column < m_right.size()) {
        m_right[column] = true;
    }
}

void TextTable::addRow(QStringList cells) {
    // A short row is filled with empty cells and a long one is cut. toText indexes widths and
    // m_right by cell, so no row may be longer than the headers.
    cells.resize(m_headers.size());
    m_rows.append(safeCells(std::move(cells)));
}

QString TextTable::toText() const {
    QList<int> widths(m_headers.size(), 0);
    const auto measure = [&widths](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            widths[i] = std::max(widths[i], displayWidth(cells[i]));
        }
    };
    measure(m_headers);
    for (const QStringList& row : m_rows) {
        measure(row);
    }
    QString text;
    const auto line = [&](const QStringList& cells) {
        QString out;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i > 0) {
                out += QStringLiteral("  ");
            }
            out += padded(cells[i], widths[i], m_right[i]);
        }
        // Drops the padding of a last left-aligned column, and the separators too when the last
        // cells are empty.
        while (out.endsWith(u' ')) {
            out.chop(1);
        }
        text += out + u'\n';
    };
    line(m_headers);
    for (const QStringList& row : m_rows) {
        line(row);
    }
    return text;
}

} // namespace quillora::cli
