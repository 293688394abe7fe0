#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillora::comments {

// Groups of phrases of the same meaning, one group per line, phrases separated by "|".
class SynonymTable {
public:
    explicit SynonymTable(QStringView text);

    // The table built into the program, read from its resources on every call (no file system).
    static SynonymTable builtIn();
    static QString builtInText();

    // The lines in table order.
    const QStringList& groups() const { return m_groups; }
    // Every phrase in table order: line by line, within a line from left to right.
    const QStringList& phrases() const { return m_phrases; }
    // The phrases of each line, in table order.
    const QList<QStringList>& members() const { return m_members; }

private:
    QStringList m_groups;
    QStringList m_phrases;
    QList<QStringList> m_members;
};

} // namespace quillora::comments
