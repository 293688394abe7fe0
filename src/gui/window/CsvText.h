#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quillora::core {

// One CSV field: a text that a spreadsheet would take for a formula (it begins with = + - @, a
// tab or a carriage return) is led by an apostrophe; a field holding a comma, a quote or a line
// break is quoted, its quotes doubled.
QString csvField(const QString& text);

// A CSV file of `rows` (the header first) as spreadsheets open it: UTF-8 with a byte-order
// mark, fields separated by commas, each row ended by CR LF.
QByteArray csvDocument(const QList<QStringList>& rows);

} // namespace quillora::core
