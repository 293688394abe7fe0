#include "comments/IniFile.h"

#include <QHash>

#include <QFile>
#include <QStringDecoder>

namespace quillora::comments {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

QStringView trimBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && isBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

QString valueText(QStringView raw) {
    QStringView text = trimBlanks(raw);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front()) {
        text = text.sliced(1, text.size() - 2);
    }
    if (text.size() > IniFile::MaxValueLength) {
        text.truncate(IniFile::MaxValueLength);
        if (text.back().isHighSurrogate()) {
            text.chop(1); // never leave half a character behind
        }
    }
    return text.toString();
}

QString decodeAs(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding);
    return decoder.decode(bytes);
}

} // namespace

QString IniFile::decode(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE")) {
        return decodeAs(QStringConverter::Utf16LE, bytes.sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return decodeAs(QStringConverter::Utf16BE, bytes.sliced(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        return decodeAs(QStringConverter::Utf8, bytes.sliced(3));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    // Neither marked nor UTF-8: the code page Windows editors saved these files in.
    QStringDecoder gbk("GBK");
    return gbk.isValid() ? gbk.decode(bytes) : decodeAs(QStringConverter::System, bytes);
}

IniFile IniFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return parse(file.readAll());
}

IniFile IniFile::parse(QByteArrayView bytes) {
    const QString text = decode(bytes);
    IniFile ini;
    Section* current = nullptr;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') {
            ++end;
        }
        const QStringView line = trimBlanks(QStringView(text).sliced(start, end - start));
        start = end + 1;

        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') {
            continue;
        }
        if (line.front() == u'[') {
            if (const qsizetype close = line.lastIndexOf(u']'); close > 0) {
                ini.m_sections.append({trimBlanks(line.sliced(1, close - 1)).toString(), {}});
                current = &ini.m_sections.back();
                continue;
            }
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || current == nullptr) {
            continue;
        }
        const QStringView name = trimBlanks(line.first(equals));
        if (!name.isEmpty()) {
            current->keys.append({name.toString(), valueText(line.sliced(equals + 1))});
        }
    }
    return ini;
}

const IniFile::Section* IniFile::findSection(QStringView name) const {
    for (const Section& section : m_sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &section;
        }
    }
    return nullptr;
}

QStringList IniFile::keyNames(QStringView section) const {
    QStringList names;
    if (const Section* found = findSection(section)) {
        names.reserve(found->keys.size());
        for (const Key& key : found->keys) {
            names.append(key.name);
        }
    }
    return names;
}

QList<IniFile::Key> IniFile::keys(QStringView section) const {
    QList<Key> keys;
    if (const Section* found = findSection(section)) {
        QHash<QString, QString> firstValues;
        keys.reserve(found->keys.size());
        for (const Key& key : found->keys) {
            const auto first = firstValues.constFind(key.name.toCaseFolded());
            if (first == firstValues.cend()) {
                firstValues.insert(key.name.toCaseFolded(), key.value);
                keys.append(key);
            } else {
                keys.append({key.name, *first});
            }
        }
    }
    return keys;
}

QString IniFile::value(QStringView section, QStringView key, const QString& fallback) const {
    if (const Section* found = findSection(section)) {
        for (const Key& entry : found->keys) {
            if (entry.name.compare(key, Qt::CaseInsensitive) == 0) {
                return entry.value;
            }
        }
    }
    return fallback;
}

} // namespace quillora::comments
