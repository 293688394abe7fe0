// Fuzzes unescapeUnicode against a slow reference that applies the replacements one by one and
// decodes the literal body and unescape() in the plainest way. The bytes are read both as UTF-8
// and as raw UTF-16 (lone surrogates, U+0000, U+2028 and friends included).

#include "site/ScriptText.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Gives -1 for anything that is not a hex digit, so callers test the sign before they use the
// value.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

bool isOctal(QChar c) {
    return c >= u'0' && c <= u'7';
}

bool isLineTerminator(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

// The body of a single-quoted literal; nullopt where the statement would not parse.
std::optional<QString> literalValue(const QString& body) {
    QString value;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        // A bare line terminator breaks the literal. "\r\n" pairs do not get here, since
        // reference() has already turned them into "{$}".
        if (isLineTerminator(c)) {
            return std::nullopt;
        }
        if (c != u'\\') {
            value += c;
            continue;
        }
        // A backslash at the very end would escape the closing quote, so the literal stays open.
        if (++i == body.size()) {
            return std::nullopt;
        }
        const QChar e = body[i];
        // Backslash and line terminator together are a line continuation and add nothing to the
        // value.
        if (isLineTerminator(e)) {
            continue;
        }
        switch (e.unicode()) {
        case u'b':
            value += u'\b';
            break;
        case u'f':
            value += u'\f';
            break;
        case u'n':
            value += u'\n';
            break;
        case u'r':
            value += u'\r';
            break;
        case u't':
            value += u'\t';
            break;
        case u'v':
            value += u'\v';
            break;
        case u'u':
            std::abort(); // every "\u" was replaced before
        case u'x': {
            // i stands on the "x" and both digits must exist: "\x41" gives 4 * 16 + 1 = 65, "A".
            if (i + 2 >= body.size() || hexValue(body[i + 1]) < 0 || hexValue(body[i + 2]) < 0) {
                return std::nullopt;
            }
            value +=
                QChar(static_cast<char16_t>(hexValue(body[i + 1]) * 16 + hexValue(body[i + 2])));
            i += 2;
            break;
        }
        default:
            if (isOctal(e)) {
                int code = e.unicode() - u'0';
                // A first digit up to 3 takes two more digits, a higher one takes one, which keeps
                // the code at 255 or below: "\101" is 65, while "\477" is "\47" (39) followed by a
                // plain "7".
                const int limit = e <= u'3' ? 2 : 1;
                for (int n = 0; n < limit && i + 1 < body.size() && isOctal(body[i + 1]); ++n) {
                    code = code * 8 + (body[++i].unicode() - u'0');
                }
                value += QChar(static_cast<char16_t>(code));
            } else {
                // Any other escaped character stands for itself, the digits 8 and 9 included.
                value += e;
            }
        }
    }
    return value;
}

// One pass from left to right; decoded output is not scanned again, so "%2541" ends as "%41".
QString unescape(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%') {
            if (i + 5 < text.size() && text[i + 1] == u'u') {
                int code = 0;
                bool hex = true;
                for (qsizetype k = i + 2; k < i + 6; ++k) {
                    hex = hex && hexValue(text[k]) >= 0;
                    // A bad digit adds -1 here, which does no harm because hex is then false and
                    // code is dropped.
                    code = code * 16 + hexValue(text[k]);
                }
                if (hex) {
                    out += QChar(static_cast<char16_t>(code));
                    i += 5;
                    continue;
                }
            }
            if (i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
                out += QChar(
                    static_cast<char16_t>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString reference(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("{$}"));
    // Drops a single leading "\r"; a second one is still there for literalValue() to reject.
    if (text.startsWith(u'\r')) {
        text.remove(0, 1);
    }
    text.replace(QStringLiteral("\\u"), QStringLiteral("%u"));
    // A straight quote would close the single-quoted literal early.
    text.replace(u'\'', u'\u2018');
    const std::optional<QString> value = literalValue(text);
    if (!value) {
        return {};
    }
    // Restoring comes last, so a "{$}" that the input spelled itself, plainly or percent-encoded,
    // also becomes a line break.
    return unescape(*value).replace(QStringLiteral("{$}"), QStringLiteral("\r\n"));
}

void check(const QString& input) {
    const QString actual = quillora::site::unescapeUnicode(input);
    // Every step keeps or shortens the text, and no "{$}" survives the last one.
    if (actual.size() > input.size() || actual.contains(u"{$}")) {
        std::abort();
    }
    // QString compares null and empty as equal, so the reference's empty result for a broken
    // literal matches either.
    if (actual != reference(input)) {
        std::fprintf(stderr, "unescapeUnicode differs from the reference\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    check(QString::fromUtf8(bytes, static_cast<qsizetype>(size)));

    // Low byte first: 28 20 becomes U+2028. An odd last byte is left out, and the loop fills each
    // of the size / 2 units.
    QString units(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units[static_cast<qsizetype>(i / 2)] =
            QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    check(units);
    return 0;
}
