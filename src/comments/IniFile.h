#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quillora::comments {

// A read-only INI file with the lexical rules of a Windows profile file, so that libraries
// written for the Windows tool read the same here:
// - sections "[name]" and key lines "name=value" are kept in file order, repeated names too;
//   a lookup by name (case-insensitive) finds the first;
// - blank lines, lines starting with ";" or "#", lines without "=", key lines with an empty
//   name and key lines before the first section are ignored;
// - blanks around section names, key names and values are trimmed; one pair of matching quotes
//   ('…' or "…") around a value is removed; a value is cut to its first 2047 characters;
// - the text is UTF-16 (with a byte-order mark), UTF-8 (with or without one) or otherwise GBK.
// Bytes that are none of these (NUL bytes outside a marked UTF-16 text, a marked text that does
// not decode as its mark says, bytes neither UTF-8 nor GBK) are not an INI file's text: the
// checked reads say why.
class IniFile {
public:
    struct Key {
        QString name;
        QString value;
    };
    struct Section {
        QString name;
        QList<Key> keys;
    };

    static constexpr qsizetype MaxValueLength = 2047;

    // Text decoded from a file's bytes; `problem` says why the bytes are no INI text, if they
    // are not (the text is then the reader's best effort).
    struct Decoded {
        QString text;
        std::optional<QString> problem;
    };
    // A file read and parsed; `problem` says why it could not be opened or is no INI text.
    struct Checked;

    IniFile() = default;

    // Reads the file at path; an unreadable or missing file reads as empty.
    static IniFile read(const QString& path);
    // Reads the file at path, saying why it cannot be read as an INI file; a missing file reads
    // as empty, without a problem.
    static Checked readChecked(const QString& path);
    static IniFile parse(QByteArrayView bytes);
    static IniFile parseText(QStringView text);
    static QString decode(QByteArrayView bytes);
    static Decoded decodeChecked(QByteArrayView bytes);

    const QList<Section>& sections() const { return m_sections; }
    // Whether any line holds more than blanks or a comment.
    bool hasText() const { return m_hasText; }

    // The key names of the section in file order; empty when the section is missing.
    QStringList keyNames(QStringView section) const;
    // The section's keys in file order, each with the value its name reads as (the first
    // value of a repeated name); empty when the section is missing.
    QList<Key> keys(QStringView section) const;
    // The value of the key in the section, or fallback when either is missing.
    QString value(QStringView section, QStringView key, const QString& fallback = {}) const;

private:
    const Section* findSection(QStringView name) const;

    QList<Section> m_sections;
    bool m_hasText = false;
};

struct IniFile::Checked {
    IniFile ini;
    std::optional<QString> problem;
};

} // namespace quillora::comments
