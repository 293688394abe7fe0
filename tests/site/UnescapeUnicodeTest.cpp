/*
 * Pins down how unescapeUnicode() turns the site's escaped script text into plain text, and that
 * currentTimeMillis() gives the present time as digits. The first part is a table: each row
 * becomes a test of its own, which decodes the input and compares it with the expected text. Both
 * sides pass through visible() first, so a mismatch in control characters or lone surrogates can
 * be read in the failure message.
 */
#include "site/ScriptText.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

using namespace std::string_view_literals;
using quillora::site::currentTimeMillis;
using quillora::site::unescapeUnicode;

namespace {

struct UnescapeCase {
    const char* name;
    // The sv literals carry their length, so a row may contain a NUL without being cut short
    // there.
    std::u16string_view input;
    // Empty for rejected input as well as for input that decodes to nothing.
    std::u16string_view expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnescapeCase.
void PrintTo(const UnescapeCase& c, std::ostream* os) {
    *os << c.name;
}

QString fromView(std::u16string_view text) {
    // The size is passed because fromUtf16() would otherwise stop at the first NUL.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Printable ASCII as is, everything else as \uXXXX, so a failure shows every code unit.
std::string visible(QStringView text) {
    std::string out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\') {
            out += static_cast<char>(u);
        } else {
            // Six characters and the closing NUL take seven bytes; a UTF-16 unit never needs more
            // than four hex digits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(u));
            out += escaped;
        }
    }
    return out;
}

class UnescapeUnicodeCases : public ::testing::TestWithParam<UnescapeCase> {};

// Octal escapes in the table stop at 255. In \400 a third digit would make 256, so \40 gives a
// space and the 0 stays; \777 likewise gives \77, a question mark, and a 7.
TEST_P(UnescapeUnicodeCases, Decodes) {
    const UnescapeCase& c = GetParam();
    // The rows also fix the order of the steps. Backslash escapes come before percent escapes:
    // \x25u4e2d first becomes %u4e2d and then one character. Apostrophes are replaced before
    // percent decoding, so %27 stays a plain apostrophe, but the {$} marker after it, so %7B$}
    // still becomes a line break.
    EXPECT_EQ(visible(unescapeUnicode(fromView(c.input))), visible(fromView(c.expected)));
}

// clang-format off
constexpr UnescapeCase kCases[] = {
    // The documented behaviour.
    {"EmptyInput", u""sv, u""sv},
    {"LeadingCrDropped", u"\rabc"sv, u"abc"sv},
    {"LoneLeadingCr", u"\r"sv, u""sv},
    {"CrLfKept", u"a\r\nb"sv, u"a\r\nb"sv},
    {"MarkerBecomesCrLf", u"{$}"sv, u"\r\n"sv},
    {"ApostropheBecomesLeftQuote", u"It's"sv, u"It\u2018s"sv},
    {"PercentHex", u"%41"sv, u"A"sv},
    {"PercentU", u"%u4E2D"sv, u"\u4E2D"sv},
    {"TrailingPercentKept", u"100%"sv, u"100%"sv},
    {"BackslashU", u"\\u4e2d\\u6587"sv, u"\u4E2D\u6587"sv},
    {"EscapedSlash", u"a\\/b"sv, u"a/b"sv},
    {"LoneLfRejected", u"x\ny"sv, u""sv},

    // Line breaks and the leading CR.
    {"LeadingCrBeforeCrLf", u"\r\r\nx"sv, u"\r\nx"sv},
    {"LeadingCrLfIsABreak", u"\r\nx"sv, u"\r\nx"sv},
    {"SecondCrRejected", u"\r\rx"sv, u""sv},
    {"InnerCrRejected", u"a\rb"sv, u""sv},
    {"LineSeparatorRejected", u"a\u2028b"sv, u""sv},
    {"ParagraphSeparatorRejected", u"a\u2029b"sv, u""sv},
    {"MarkerNextToBraces", u"{{$}}"sv, u"{\r\n}"sv},
    {"CrLfInsideMarkerText", u"{$\r\n}"sv, u"{$\r\n}"sv},

    // Single-character escapes.
    {"ControlEscapes", u"\\b\\f\\n\\r\\t\\v"sv, u"\b\f\n\r\t\v"sv},
    {"QuoteEscapes", u"\\\"\\'"sv, u"\"\u2018"sv},
    {"EscapedBackslash", u"a\\\\b"sv, u"a\\b"sv},
    {"IdentityEscapes", u"\\a\\q\\%\\{\\\u4E2D"sv, u"aq%{\u4E2D"sv},
    {"EightAndNineAreIdentity", u"\\8\\9"sv, u"89"sv},

    // Legacy octal escapes.
    {"Nul", u"a\\0b"sv, u"a\0b"sv},
    {"NulBeforeEight", u"\\08"sv, u"\0" u"8"sv},
    {"ThreeOctalDigits", u"\\101\\1010"sv, u"AA0"sv},
    {"LargestOctal", u"\\377"sv, u"\u00FF"sv},
    {"FourToSevenTakeOneMore", u"\\400\\777"sv, u" 0?7"sv},
    {"ShortOctals", u"\\7\\18\\12"sv, u"\u0007\u0001" u"8\n"sv},
    {"OctalMakesLineFeed", u"\\0123"sv, u"\n3"sv},

    // Hex escapes.
    {"HexEscape", u"\\x41\\x4a\\x4A"sv, u"AJJ"sv},
    {"HexEscapeOneDigit", u"\\x4"sv, u""sv},
    {"HexEscapeNotHex", u"\\xg0"sv, u""sv},
    {"HexEscapeAtEnd", u"a\\x"sv, u""sv},
    {"HexEscapeBeforeCrLf", u"\\x4\r\n"sv, u""sv},
    {"HexMakesPercentForUnescape", u"\\x25u4e2d"sv, u"\u4E2D"sv},

    // Line continuations.
    {"ContinuationLf", u"a\\\nb"sv, u"ab"sv},
    {"ContinuationCr", u"a\\\rb"sv, u"ab"sv},
    {"ContinuationLineSeparator", u"a\\\u2028b"sv, u"ab"sv},
    {"ContinuationParagraphSeparator", u"a\\\u2029b"sv, u"ab"sv},
    {"BackslashBeforeCrLfKeepsBreak", u"a\\\r\nb"sv, u"a\r\nb"sv},

    // Backslashes at the end and before "u".
    {"TrailingLoneBackslash", u"abc\\"sv, u""sv},
    {"TrailingDoubleBackslash", u"abc\\\\"sv, u"abc\\"sv},
    {"DoubleBackslashU", u"\\\\u0041"sv, u"A"sv},
    {"TripleBackslashU", u"\\\\\\u0041"sv, u"\\A"sv},

    // unescape().
    {"PercentForms", u"%u00e9%E9%u4e2D"sv, u"\u00E9\u00E9\u4E2D"sv},
    {"ShortPercentU", u"%u4e2"sv, u"%u4e2"sv},
    {"PercentUNotHex", u"%u4e2g"sv, u"%u4e2g"sv},
    {"PercentUFallsBackToTwoDigits", u"%u%41"sv, u"%uA"sv},
    {"OneHexDigit", u"%4"sv, u"%4"sv},
    {"NotHex", u"%G1%"sv, u"%G1%"sv},
    {"DecodedOnce", u"%%41%2541"sv, u"%A%41"sv},
    {"SurrogatePair", u"%uD83D%uDE00"sv, u"\U0001F600"sv},
    {"SurrogatePairFromBackslashU", u"\\uD83D\\uDE00"sv, u"\U0001F600"sv},
    {"LoneSurrogate", u"%uD83Dx"sv, u"\xD83Dx"sv},
    {"DecodedApostropheStays", u"%27"sv, u"'"sv},
    {"DecodedMarker", u"%7B$}{%24\\}"sv, u"\r\n\r\n"sv},

    // A comment-data answer as the site sends it.
    {"JsonpThread",
     u"\rjsonp1700000000000({\"succ\":1,\"data\":\"<dd class=\\\"fr\\\">"
     u"\\u60a8\\u5df2\\u7ecf\\u53d1\\u8868\\u8fc7\\u8bc4\\u8bba<\\/dd>"
     u"<span class=\\\"user\\\">It's<\\/span>\"})"sv,
     u"jsonp1700000000000({\"succ\":1,\"data\":\"<dd class=\"fr\">"
     u"\u60A8\u5DF2\u7ECF\u53D1\u8868\u8FC7\u8BC4\u8BBA</dd>"
     u"<span class=\"user\">It\u2018s</span>\"})"sv},
    {"NonAsciiAndNulPassThrough", u"\u4E2D\u6587 \0 ok"sv, u"\u4E2D\u6587 \0 ok"sv},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, UnescapeUnicodeCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<UnescapeCase>& param) {
                             // Names each test after its row instead of its index. GoogleTest
                             // wants these names unique and made of letters, digits and
                             // underscores, which binds new rows too.
                             return std::string(param.param.name);
                         });

TEST(currentTimeMillis, IsTheCurrentTimeInDecimalDigits) {
    // Readings taken on both sides of the call bound the result without a tolerance. The bounds
    // are inclusive, as all three may fall in the same millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString text = currentTimeMillis();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // Milliseconds since 1970 have thirteen digits from 2001 until 2286.
    ASSERT_EQ(text.size(), 13);
    // Not covered by the conversion below, as toLongLong() would also accept a leading sign or
    // spaces.
    EXPECT_TRUE(std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    ASSERT_TRUE(ok);
    EXPECT_GE(value, before);
    EXPECT_LE(value, after);
}

} // namespace
