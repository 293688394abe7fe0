/*
 * Builds a JSON document by appending to one byte buffer, with a single flag that says whether the
 * next item needs a comma before it. Openers, keys and values first call separate(), then set the
 * flag for whatever follows. The caller must make the calls in document order, balance the
 * brackets and follow each key in an object with one value, as the writer does not check this.
 */
#include "cli/JsonWriter.h"

#include <cmath>

namespace quillora::cli {

void JsonWriter::separate() {
    if (m_needComma) {
        m_bytes += ',';
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    m_bytes += '{';
    // The first item in a container takes no comma. The outer level's state needs no stack: once
    // this object closes, the outer level holds an item, so endObject() can simply set the flag.
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    m_bytes += '}';
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    m_bytes += '[';
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    m_bytes += ']';
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::key(QStringView name) {
    separate();
    writeString(name);
    m_bytes += ':';
    // The value belongs to this key, so no comma may come between them. Writing a:1 and then b:2
    // gives {"a":1,"b":2}, the one comma coming from the second key().
    m_needComma = false;
    return *this;
}

JsonWriter& JsonWriter::value(QStringView text) {
    separate();
    writeString(text);
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::value(qint64 number) {
    separate();
    m_bytes += QByteArray::number(number);
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    // JSON has no form for infinity or NaN, so both are written as 0.
    m_bytes += QByteArray::number(std::isfinite(number) ? number : 0.0, 'g', 12);
    m_needComma = true;
    return *this;
}

// Text must reach value() as a QString or QStringView: a bare string literal would choose this
// overload, since pointer to bool is a built-in conversion.
JsonWriter& JsonWriter::value(bool flag) {
    separate();
    m_bytes += flag ? "true" : "false";
    m_needComma = true;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    m_bytes += "null";
    m_needComma = true;
    return *this;
}

// Copies plain text in runs and breaks a run only where a character needs escaping. Runs also keep
// surrogate pairs together, which toUtf8() needs to encode them. For a, line feed, b, the loop
// flushes "a" at index 1, writes \n, sets plainStart to 2, and the last flush adds "b".
void JsonWriter::writeString(QStringView text) {
    static constexpr char hex[] = "0123456789abcdef";
    m_bytes += '"';
    qsizetype plainStart = 0;
    const auto flushPlain = [&](qsizetype end) {
        if (end > plainStart) {
            m_bytes += text.mid(plainStart, end - plainStart).toUtf8();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* escape = nullptr;
        switch (c) {
        case u'"':
            escape = "\\\"";
            break;
        case u'\\':
            escape = "\\\\";
            break;
        case u'\n':
            escape = "\\n";
            break;
        case u'\r':
            escape = "\\r";
            break;
        case u'\t':
            escape = "\\t";
            break;
        case u'\b':
            escape = "\\b";
            break;
        case u'\f':
            escape = "\\f";
            break;
        default:
            break;
        }
        // Control characters and lone surrogates are escaped so the output stays valid UTF-8 JSON.
        const bool loneSurrogate =
            (QChar::isHighSurrogate(c) &&
             (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))) ||
            (QChar::isLowSurrogate(c) &&
             (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode())));
        if (escape == nullptr && c >= 0x20 && !loneSurrogate) {
            continue;
        }
        flushPlain(i);
        if (escape != nullptr) {
            m_bytes += escape;
        } else {
            m_bytes += "\\u";
            m_bytes += hex[(c >> 12) & 0xF];
            m_bytes += hex[(c >> 8) & 0xF];
            m_bytes += hex[(c >> 4) & 0xF];
            m_bytes += hex[c & 0xF];
        }
        plainStart = i + 1;
    }
    flushPlain(text.size());
    m_bytes += '"';
}

} // namespace quillora::cli
