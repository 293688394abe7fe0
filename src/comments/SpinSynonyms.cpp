#include "comments/SpinSynonyms.h"

#include <QStringTokenizer>

namespace quillora::comments {

namespace {

// One phrase of the group other than `phrase`, each equally likely; empty when there is none.
QString otherPhrase(QStringView group, const QString& phrase, RandomSource& random) {
    QStringList members;
    for (const QStringView member : QStringTokenizer(group, u'|', Qt::SkipEmptyParts)) {
        members.append(member.toString());
    }
    if (members.count(phrase) == members.size()) {
        return {};
    }
    qsizetype drawn = 0;
    do {
        drawn = random.position(members.size());
    } while (members[drawn] == phrase);
    return members[drawn];
}

QString trimControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() <= 32) {
        --last;
    }
    return text.sliced(first, last - first);
}

} // namespace

QString spinSynonyms(QStringView comment, RandomSource& random) {
    return spinSynonyms(comment, SynonymTable::builtIn(), random);
}

QString spinSynonyms(QStringView comment, const SynonymTable& table, RandomSource& random) {
    QString working = comment.toString();
    // Presence is tested on the comment as given, so a phrase put in by an earlier replacement
    // is not replaced again unless the comment itself held it.
    for (const QString& phrase : table.phrases()) {
        if (!comment.contains(phrase)) {
            continue;
        }
        for (const QString& group : table.groups()) {
            if (!group.contains(phrase)) {
                continue;
            }
            if (const QString replacement = otherPhrase(group, phrase, random);
                !replacement.isEmpty()) {
                working.replace(phrase, replacement);
            }
        }
    }
    working = trimControls(working);
    working.replace(u',', u'，');
    working.replace(u'.', u'。');
    working.replace(u' ', u'，');
    return working;
}

} // namespace quillora::comments
