/*
 * Replaces the character references in a piece of page text by the characters they stand for. One
 * scan finds each "&" and its next ";", sends what lies between to the numeric or the named
 * reader, and copies the text around it. The readers answer nullopt for what they cannot decode,
 * and the scan then leaves it as written.
 */
#include "site/HtmlText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace quillora::site {

namespace {

// The longest reference looked at, "&" to ";" (a number may carry leading zeros).
constexpr qsizetype LongestReference = 32;

// Names are matched exactly, case included, so "&AMP;" is not decoded.
constexpr std::array<std::pair<std::u16string_view, char32_t>, 33> namedEntities{{
    {u"amp", U'&'},         {u"lt", U'<'},          {u"gt", U'>'},          {u"quot", U'"'},
    {u"apos", U'\''},       {u"nbsp", U'\u00A0'},   {u"copy", U'\u00A9'},   {u"reg", U'\u00AE'},
    {u"trade", U'\u2122'},  {u"hellip", U'\u2026'}, {u"mdash", U'\u2014'},  {u"ndash", U'\u2013'},
    {u"lsquo", U'\u2018'},  {u"rsquo", U'\u2019'},  {u"ldquo", U'\u201C'},  {u"rdquo", U'\u201D'},
    {u"middot", U'\u00B7'}, {u"times", U'\u00D7'},  {u"divide", U'\u00F7'}, {u"yen", U'\u00A5'},
    {u"laquo", U'\u00AB'},  {u"raquo", U'\u00BB'},  {u"deg", U'\u00B0'},    {u"plusmn", U'\u00B1'},
    {u"bull", U'\u2022'},   {u"sect", U'\u00A7'},   {u"para", U'\u00B6'},   {u"cent", U'\u00A2'},
    {u"pound", U'\u00A3'},  {u"euro", U'\u20AC'},   {u"ensp", U'\u2002'},   {u"emsp", U'\u2003'},
    {u"thinsp", U'\u2009'},
}};

std::optional<char32_t> namedEntity(QStringView name) {
    for (const auto& [entity, character] : namedEntities) {
        if (name == QStringView(entity.data(), static_cast<qsizetype>(entity.size()))) {
            return character;
        }
    }
    return std::nullopt;
}

// The character a numeric reference's digits name; U+FFFD for one that names none.
std::optional<char32_t> numericEntity(QStringView digits, int base) {
    // "&#;" and "&#x;" name no number and stay as written, unlike "&#0;", which gives U+FFFD.
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    char32_t value = 0;
    for (const QChar c : digits) {
        const int digit = base == 16 && c.isLetter() ? (c.toLower().unicode() - u'a' + 10)
                          : c >= u'0' && c <= u'9'   ? c.unicode() - u'0'
                                                     : -1;
        if (digit < 0 || digit >= base) {
            return std::nullopt;
        }
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
        // Capping at each digit keeps the sum from wrapping: 0x110000 * 16 + 15 still fits in 32
        // bits, so a long number cannot come round to a valid character.
        if (value > 0x10FFFF) {
            value = 0x110000; // stays out of range however many digits follow
        }
    }
    // Zero, surrogates and values past U+10FFFF name no character.
    const bool noCharacter = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF);
    return noCharacter ? U'\uFFFD' : value;
}

// The hexadecimal prefixes are tested first because they also start with "#"; read as decimal,
// "#x41" would fail at the "x".
std::optional<char32_t> referenced(QStringView body) {
    if (body.startsWith(u"#x") || body.startsWith(u"#X")) {
        return numericEntity(body.sliced(2), 16);
    }
    if (body.startsWith(u'#')) {
        return numericEntity(body.sliced(1), 10);
    }
    return namedEntity(body);
}

} // namespace

QString decodeHtmlEntities(QStringView html) {
    qsizetype amp = html.indexOf(u'&');
    if (amp < 0) {
        return html.toString();
    }
    QString text;
    text.reserve(html.size());
    qsizetype done = 0;
    while (amp >= 0) {
        const qsizetype semicolon = html.indexOf(u';', amp + 1);
        // Also false when there is no ";" (-1) and for "&;", which has no body.
        if (semicolon > amp + 1 && semicolon - amp <= LongestReference) {
            if (const auto character = referenced(html.sliced(amp + 1, semicolon - amp - 1))) {
                text.append(html.sliced(done, amp - done));
                const char32_t ucs4[] = {*character};
                text.append(QString::fromUcs4(ucs4, 1));
                done = semicolon + 1;
            }
        }
        // After a failure the search resumes one past this "&", not past the ";": in "&a &lt;" the
        // body "a &lt" is unknown, yet "&lt;" is still found and decoded.
        amp = html.indexOf(u'&', std::max(amp + 1, done));
    }
    // `done` is one past the last decoded reference, so this copies the tail with any undecoded
    // references in it.
    text.append(html.sliced(done));
    return text;
}

} // namespace quillora::site
