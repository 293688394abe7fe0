#include "comments/SynonymTable.h"

#include <QResource>
#include <QStringTokenizer>

// Q_INIT_RESOURCE must be used outside any namespace. Calling it from here also makes the
// linker keep the resource in every program that uses the table.
static void registerSynonymResource() {
    Q_INIT_RESOURCE(synonyms);
}

namespace quillora::comments {

SynonymTable::SynonymTable(QStringView text) {
    for (QStringView line : QStringTokenizer(text, u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty()) {
            continue;
        }
        m_groups.append(line.toString());
        QStringList& members = m_members.emplaceBack();
        for (const QStringView phrase : QStringTokenizer(line, u'|', Qt::SkipEmptyParts)) {
            members.append(phrase.toString());
        }
        m_phrases.append(members);
    }
}

QString SynonymTable::builtInText() {
    static const bool registered = (registerSynonymResource(), true);
    Q_UNUSED(registered);
    const QResource resource(QStringLiteral(":/comments/SynonymTable.txt"));
    return QString::fromUtf8(resource.uncompressedData());
}

SynonymTable SynonymTable::builtIn() {
    return SynonymTable(builtInText());
}

} // namespace quillora::comments
