// Fuzzes encodeCommentField: the field holds only the plain bytes, "+" and "%XX" with upper-case
// hex, and decodes back to the comment's UTF-8 up to its first zero byte.

#include "site/CommentPost.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

bool isPlain(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!$'()*-._@").contains(c);
}

int upperHexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The bytes the field stands for; nullopt when it holds anything but the allowed forms.
std::optional<QByteArray> decodeField(const QByteArray& field) {
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (isPlain(c)) {
            bytes += c;
        } else if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < field.size() && upperHexValue(field[i + 1]) >= 0 &&
                   upperHexValue(field[i + 2]) >= 0) {
            const int value = upperHexValue(field[i + 1]) * 16 + upperHexValue(field[i + 2]);
            // A byte that has a plain form, or the space, never comes percent-encoded.
            if (value == 0 || value == ' ' || isPlain(static_cast<char>(value))) {
                return std::nullopt;
            }
            bytes += static_cast<char>(value);
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

void check(const QString& comment, bool roundTrip) {
    const QByteArray field = quillora::site::encodeCommentField(comment);
    const std::optional<QByteArray> bytes = decodeField(field);
    if (!bytes) {
        std::abort();
    }
    if (roundTrip) {
        QByteArray utf8 = comment.toUtf8();
        if (const qsizetype zero = utf8.indexOf('\0'); zero >= 0) {
            utf8.truncate(zero);
        }
        if (*bytes != utf8) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    // Decoded UTF-8 is valid Unicode (bad sequences become U+FFFD) and must round-trip; raw
    // UTF-16 may hold lone surrogates and only has to encode to the allowed forms.
    check(QString::fromUtf8(chars, length), true);

    QString units(length / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < units.size(); ++i) {
        units[i] = QChar(static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    }
    check(units, false);
    return 0;
}
