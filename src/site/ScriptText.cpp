#include "site/ScriptText.h"

#include <QDateTime>

#include <algorithm>

namespace quillora::site {

// Decoding runs in two passes over raw UTF-16 buffers, each copying plain runs as they come:
//  - pass 1 reads the input as the literal body it becomes after the four replacements, without
//    building that body: a CR LF pair is written straight as CR LF (the "{$}" marker would come
//    back to CR LF anyway, and neither form can take part in a percent escape), "\u" is read as
//    "%u", "'" as U+2018; backslash escapes are decoded and a body the engine would reject stops
//    the call;
//  - pass 2 applies unescape() and turns "{$}" into CR LF, in place (it only ever shrinks).
// "{$}" cannot overlap itself, so replacing it while streaming equals replacing every occurrence.
//
// Where engines disagree on a literal body we follow ES5 with its Annex B (sloppy code):
//  - U+2028 and U+2029 are line terminators: unescaped they reject the body (ES2019 accepts
//    them), behind a backslash they are line continuations;
//  - "\8" and "\9" are identity escapes (ES2021 sloppy mode agrees);
//  - "\v" is U+000B (old JScript read it as "v");
//  - octal escapes are read greedily: 0-3 takes up to two more octal digits, 4-7 one more,
//    so "\08" is U+0000 followed by "8";
//  - "\x" without two hex digits rejects the body (some old engines read it as "x").
// A U+0000 in the input is an ordinary character.

namespace {

constexpr char16_t Cr = u'\r';
constexpr char16_t Lf = u'\n';
constexpr char16_t Backslash = u'\\';
constexpr char16_t LeftSingleQuote = u'\u2018';

constexpr bool isLineSeparator(char16_t c) {
    return c == Lf || c == Cr || c == u'\u2028' || c == u'\u2029';
}

// ASCII characters that pass 1 must look at; everything else is copied.
constexpr bool needsAttention(char16_t c) {
    if (c >= 0x80) {
        return (c & 0xFFFE) == 0x2028;
    }
    return c == Backslash || c == u'\'' || c == Cr || c == Lf;
}

constexpr int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

constexpr bool isOctal(char16_t c) {
    return c >= u'0' && c <= u'7';
}

// Pass 1: the string-literal body. Returns the number of characters written to out, or -1 when
// the engine would reject the body. out must hold at least end - in characters.
qsizetype decodeLiteralBody(const char16_t* in, const char16_t* end, char16_t* out) {
    char16_t* const outBegin = out;
    while (in < end) {
        const char16_t* run = in;
        while (in < end && !needsAttention(*in)) {
            ++in;
        }
        if (in != run) {
            std::copy(run, in, out);
            out += in - run;
            if (in == end) {
                break;
            }
        }

        const char16_t c = *in;
        if (c == u'\'') {
            *out++ = LeftSingleQuote;
            ++in;
            continue;
        }
        if (c == Cr && in + 1 < end && in[1] == Lf) {
            *out++ = Cr;
            *out++ = Lf;
            in += 2;
            continue;
        }
        if (isLineSeparator(c)) {
            return -1;
        }

        // A backslash. It ends the body unpaired, or is the "%" of "%u", or starts an escape.
        if (in + 1 == end) {
            return -1;
        }
        const char16_t e = in[1];
        if (e == u'u') {
            *out++ = u'%';
            *out++ = u'u';
            in += 2;
            continue;
        }
        in += 2;
        switch (e) {
        case u'b':
            *out++ = u'\b';
            break;
        case u'f':
            *out++ = u'\f';
            break;
        case u'n':
            *out++ = Lf;
            break;
        case u'r':
            *out++ = Cr;
            break;
        case u't':
            *out++ = u'\t';
            break;
        case u'v':
            *out++ = u'\v';
            break;
        case u'\'':
            *out++ = LeftSingleQuote;
            break;
        case Backslash:
            // The escaped character is itself the "%" of a following "\u".
            *out++ = (in < end && *in == u'u') ? u'%' : Backslash;
            break;
        case Cr:
            if (in < end && *in == Lf) {
                // "\" before the "{$}" marker escapes its "{": the marker survives as CR LF.
                *out++ = Cr;
                *out++ = Lf;
                ++in;
            }
            break; // a lone CR is a line continuation
        case Lf:
        case u'\u2028':
        case u'\u2029':
            break; // line continuation
        case u'x': {
            const int high = in < end ? hexValue(in[0]) : -1;
            const int low = in + 1 < end ? hexValue(in[1]) : -1;
            if (high < 0 || low < 0) {
                return -1;
            }
            *out++ = static_cast<char16_t>(high * 16 + low);
            in += 2;
            break;
        }
        default:
            if (isOctal(e)) {
                int value = e - u'0';
                const int maxMore = e <= u'3' ? 2 : 1;
                for (int more = 0; more < maxMore && in < end && isOctal(*in); ++more) {
                    value = value * 8 + (*in - u'0');
                    ++in;
                }
                *out++ = static_cast<char16_t>(value);
            } else {
                *out++ = e; // identity escape, "\8" and "\9" included
            }
            break;
        }
    }
    return out - outBegin;
}

// Pass 2: unescape() followed by "{$}" -> CR LF, in place. Returns the new length.
qsizetype unescapeInPlace(char16_t* buffer, qsizetype length) {
    const char16_t* in = buffer;
    const char16_t* const end = buffer + length;
    char16_t* out = buffer;

    const auto put = [&](char16_t c) {
        if (c == u'}' && out - buffer >= 2 && out[-2] == u'{' && out[-1] == u'$') {
            out[-2] = Cr;
            out[-1] = Lf;
        } else {
            *out++ = c;
        }
    };

    while (in < end) {
        const char16_t c = *in;
        if (c != u'%' && c != u'}') {
            *out++ = c;
            ++in;
            continue;
        }
        if (c == u'%') {
            if (end - in >= 6 && in[1] == u'u') {
                const int h0 = hexValue(in[2]);
                const int h1 = hexValue(in[3]);
                const int h2 = hexValue(in[4]);
                const int h3 = hexValue(in[5]);
                if ((h0 | h1 | h2 | h3) >= 0) {
                    put(static_cast<char16_t>((h0 << 12) | (h1 << 8) | (h2 << 4) | h3));
                    in += 6;
                    continue;
                }
            }
            if (end - in >= 3) {
                const int high = hexValue(in[1]);
                const int low = hexValue(in[2]);
                if ((high | low) >= 0) {
                    put(static_cast<char16_t>((high << 4) | low));
                    in += 3;
                    continue;
                }
            }
        }
        put(c);
        ++in;
    }
    return out - buffer;
}

} // namespace

QString unescapeUnicode(const QString& text) {
    const QStringView view(text);
    const char16_t* in = view.utf16();
    const char16_t* const end = in + view.size();

    // The one CR callers put in front, unless it starts a CR LF pair.
    if (in < end && *in == Cr && !(in + 1 < end && in[1] == Lf)) {
        ++in;
    }
    if (in == end) {
        return {};
    }

    QString result(end - in, Qt::Uninitialized);
    auto* const buffer = reinterpret_cast<char16_t*>(result.data());
    const qsizetype decoded = decodeLiteralBody(in, end, buffer);
    if (decoded < 0) {
        return {};
    }
    result.truncate(unescapeInPlace(buffer, decoded));
    return result;
}

QString currentTimeMillis() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

} // namespace quillora::site
