/*
 * Turns a file's bytes into sections and keys in two steps: decodeChecked() picks the encoding and
 * yields text with an optional problem, then parseText() splits that text into lines. read() and
 * parse() drop the problem, while readChecked() hands it on. The lookups by name share
 * findSection(), so a repeated section name leads keyNames(), keys() and value() to the same first
 * section.
 */
#include "comments/IniFile.h"

#include "comments/CommentsText.h"
#include "platform/LegacyText.h"

#include <QHash>

#include <QFile>
#include <QStringDecoder>

namespace quillora::comments {

namespace {

// Just these six ASCII characters count: an ideographic space (U+3000) stays part of a name or
// value.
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

// Trims, then takes off the quotes, then cuts, so blanks inside the quotes survive and the quotes
// do not count towards the limit.
QString valueText(QStringView raw) {
    QStringView text = trimBlanks(raw);
    // The size test keeps a lone quote, which is both front and back, from being taken for a pair.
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

// Whole bytes, as one piece: a sequence cut off at the end is an error, not kept for later.
QString decodeAs(QStringDecoder&& decoder, QByteArrayView bytes, bool& failed) {
    // decode() returns a lazy proxy; turning it into a QString runs the conversion, so hasError()
    // must be asked after this line.
    QString text = decoder.decode(bytes);
    failed = decoder.hasError();
    return text;
}

QString decodeAs(QStringConverter::Encoding encoding, QByteArrayView bytes, bool& failed) {
    return decodeAs(QStringDecoder(encoding, QStringConverter::Flag::Stateless), bytes, failed);
}

} // namespace

// Tries the byte-order marks first, then unmarked UTF-8, then GBK. Text is returned beside a
// problem too; outside marked UTF-16, a NUL byte is reported ahead of a decoding error.
IniFile::Decoded IniFile::decodeChecked(QByteArrayView bytes) {
    bool failed = false;
    const auto utf16 = [&](QStringConverter::Encoding encoding) -> Decoded {
        QString text = decodeAs(encoding, bytes.sliced(2), failed);
        // The mark takes two bytes, so an odd total means half a code unit at the end: 7 bytes
        // leave 5, two units and a stray byte.
        if (failed || bytes.size() % 2 != 0) {
            return {std::move(text), CommentsText::tr("标明是 UTF-16，却不是有效的 UTF-16 文本")};
        }
        if (text.contains(QChar(0))) {
            return {std::move(text), CommentsText::tr("含有空字符（NUL），不是文本文件")};
        }
        return {std::move(text), std::nullopt};
    };
    if (bytes.startsWith("\xFF\xFE")) {
        return utf16(QStringConverter::Utf16LE);
    }
    if (bytes.startsWith("\xFE\xFF")) {
        return utf16(QStringConverter::Utf16BE);
    }
    // Text in any other encoding the reader takes holds no NUL byte: binary data does, and so
    // does UTF-16 without its byte-order mark.
    const std::optional<QString> binary =
        bytes.contains('\0')
            ? std::optional<QString>(CommentsText::tr(
                  "含有空字节（NUL），不是文本文件（UTF-16 的文件须带字节顺序标记）"))
            : std::nullopt;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QString text = decodeAs(QStringConverter::Utf8, bytes.sliced(3), failed);
        return {std::move(text), binary   ? binary
                                 : failed ? std::optional<QString>(CommentsText::tr(
                                                "标明是 UTF-8，却含有不是 UTF-8 的字节"))
                                          : std::nullopt};
    }
    // UTF-8 goes before GBK because its strict byte patterns seldom fit GBK text, while UTF-8
    // bytes often pass as GBK and would come out as wrong characters.
    QString text = decodeAs(QStringConverter::Utf8, bytes, failed);
    if (!failed) {
        return {std::move(text), binary};
    }
    // Neither marked nor UTF-8: the code page Windows editors saved these files in.
    std::optional<platform::LegacyDecoded> gbk = platform::decodeLegacy("GBK", bytes);
    if (!gbk) {
        return {decodeAs(QStringConverter::System, bytes, failed), binary};
    }
    text = std::move(gbk->text);
    // GBK has no replacement character of its own: one in the text stands for bytes it lacks.
    failed = gbk->failed || text.contains(QChar::ReplacementCharacter);
    return {std::move(text), binary   ? binary
                             : failed ? std::optional<QString>(
                                            CommentsText::tr("既不是 UTF-8 也不是 GBK 编码的文本"))
                                      : std::nullopt};
}

QString IniFile::decode(QByteArrayView bytes) {
    return decodeChecked(bytes).text;
}

IniFile IniFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return parse(file.readAll());
}

IniFile::Checked IniFile::readChecked(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, CommentsText::tr("无法打开（%1）").arg(file.errorString())};
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns bytes without an error, so the file's state tells a failed read from a
    // short file; bytes already read are dropped.
    if (file.error() != QFileDevice::NoError) {
        return {{}, CommentsText::tr("无法读出（%1）").arg(file.errorString())};
    }
    Decoded decoded = decodeChecked(bytes);
    return {parseText(decoded.text), std::move(decoded.problem)};
}

IniFile IniFile::parse(QByteArrayView bytes) {
    return parseText(decode(bytes));
}

IniFile IniFile::parseText(QStringView text) {
    IniFile ini;
    Section* current = nullptr;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') {
            ++end;
        }
        const QStringView line = trimBlanks(text.sliced(start, end - start));
        // With CRLF the line ends at the CR; the LF then yields an empty line, which is skipped.
        start = end + 1;

        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') {
            continue;
        }
        ini.m_hasText = true;
        if (line.front() == u'[') {
            // The last bracket closes the name, so "[a]b]" is section "a]b" and text after it is
            // ignored. Without a "]" the line is tried as a key: "[x=1" gives the key "[x".
            if (const qsizetype close = line.lastIndexOf(u']'); close > 0) {
                ini.m_sections.append({trimBlanks(line.sliced(1, close - 1)).toString(), {}});
                // append() may move the sections, so the pointer is taken anew after it and not
                // kept across it.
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
            // The first "=" splits the line: "a=b=c" is name "a", value "b=c".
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

// Remembers first values under case-folded names while walking, so the result agrees with value():
// A=1 followed by a=2 comes back as A=1 and a=1.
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
                // A key with an empty value counts as found; the fallback is not used for it.
                return entry.value;
            }
        }
    }
    return fallback;
}

} // namespace quillora::comments
