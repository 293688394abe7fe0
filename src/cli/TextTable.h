#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillora::cli {

// The columns a text takes on a terminal: East Asian wide and full-width characters (汉字, 全角
// punctuation, Hangul, ...) take 2, combining marks and control characters none, the rest 1.
int displayWidth(QStringView text);

// Rows of text in aligned columns, two spaces apart, for people reading a terminal. Columns are
// as wide as their widest cell by displayWidth; numbers can be aligned to the right. Cells are
// taken through terminalText with their line breaks escaped too, so no cell breaks the table.
class TextTable {
public:
    explicit TextTable(QStringList headers);

    void alignRight(qsizetype column);
    void addRow(QStringList cells);

    // Every line ends with a line break; no line ends with blanks.
    QString toText() const;

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
    QList<bool> m_right;
};

} // namespace quillora::cli
