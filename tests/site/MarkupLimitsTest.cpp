/*
 * Checks that limitMarkup cuts HTML down to its limits and that the output of wrapDescription
 * keeps to them too. Ordinary markup has to come back unchanged. Very deep markup is generated,
 * limited and then measured by readPlainly, a small reader that shares no code with the one under
 * test. Short inputs with explicit limits are compared with their exact expected output, in three
 * tables for depth, for tables and images, and for length.
 */
#include "site/MarkupLimits.h"
#include "site/ResourcePageReader.h"

#include "tests/support/Printers.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>

using namespace quillora::site;

namespace {

// Switches the length cut off, so that a case shows the other limits alone.
constexpr qsizetype Unlimited = std::numeric_limits<qsizetype>::max();

QString fromView(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The markup read the plain way: comments skipped, tags ending in "/>" and void elements not
// nested, a closing tag closing the nearest open element of its name. Enough for the markup
// these tests build (no ">" inside attributes).
struct Reading {
    qsizetype depth = 0; // deepest nesting
    QString text;        // everything outside tags and comments
};

// Keeps a stack of open element names, whose greatest size is the depth. Each comment and tag in
// html must be closed, because i moves on to just after the end mark that is found.
Reading readPlainly(QStringView html) {
    static const QStringList voids = {QStringLiteral("br"), QStringLiteral("img"),
                                      QStringLiteral("hr"), QStringLiteral("input")};
    Reading reading;
    QStringList open;
    for (qsizetype i = 0; i < html.size();) {
        if (html[i] != u'<') {
            reading.text += html[i++];
        } else if (html.sliced(i).startsWith(u"<!--")) {
            i = html.indexOf(u"-->", i) + 3;
        } else {
            const qsizetype end = html.indexOf(u'>', i) + 1;
            const QStringView tag = html.sliced(i + 1, end - i - 2);
            i = end;
            if (tag.startsWith(u'/')) {
                const qsizetype at = open.lastIndexOf(tag.sliced(1).toString().toLower());
                if (at >= 0) {
                    // Drops the matched element and everything opened after it: closing div while
                    // div, b and i are open empties the stack. A closing tag with no match changes
                    // nothing.
                    open.resize(at);
                }
            } else if (!tag.endsWith(u'/')) {
                const qsizetype space = tag.indexOf(u' ');
                const QString name = tag.first(space < 0 ? tag.size() : space).toString().toLower();
                if (!voids.contains(name)) {
                    open.append(name);
                    reading.depth = std::max(reading.depth, open.size());
                }
            }
        }
    }
    return reading;
}

TEST(MarkupLimits, LeavesAnOrdinaryDescriptionUnchanged) {
    QString description = QStringLiteral(
        "<p style=\"text-align:center\"><strong><span style=\"color:#e74c3c; "
        "font-size:18px\">Qt 6 开发手册</span></strong></p>\n"
        "<p>本资源包含&nbsp;<a href=\"https://example.net/a?b=1&amp;c=2\" "
        "target=\"_blank\">示例代码</a>与文档：<br>第一章<br/>第二章<br /></p>\n"
        "<!-- editor: <div> not closed -->\n"
        "<?xml:namespace prefix = o ns=\"urn:schemas-microsoft-com:office:office\" />"
        "<p class=MsoNormal><span lang=EN-US>Word 段落<o:p></o:p></span></p>\n"
        "<ul><li>安装说明<li>使用方法</li><li><em>常见问题</em></ul>\n"
        "<table border=\"1\"><tbody><tr><td>版本</td><td>6.4</td></tr>"
        "<tr><td><p><img src=\"https://example.net/i.png\" alt=\"图\"></p></td></tr>"
        "</tbody></table>\n"
        "<div><div><div><blockquote><font color=\"red\"><b><i><u>引用</u></i></b></font>"
        "</blockquote></div></div></div>\n"
        "<span>多余的关闭标签</span></span></div>\n"
        "<h3 title=\"price > 0 && 'quoted'\">注意 &lt;code&gt; &#x4e2d;</h3><hr>\n");
    // Paragraphs, list items and table cells left open, as old editors write them.
    for (int i = 0; i < 40; ++i) {
        // Forty open paragraphs would pass the 16 levels that the div cases below expect if each
        // nested in the last. Coming back unchanged shows that a paragraph closes the one before.
        description += QStringLiteral("<p>第 %1 段").arg(i);
    }
    description += QStringLiteral("<ol>");
    for (int i = 0; i < 40; ++i) {
        description += QStringLiteral("<li>第 %1 项").arg(i);
    }
    description += QStringLiteral("</ol><table>");
    // A new cell ends the cell before it and a new row ends the row, so forty rows stay at three
    // levels: table, row, cell.
    for (int i = 0; i < 40; ++i) {
        description += QStringLiteral("<tr><td>%1<td>%2").arg(i).arg(i * i);
    }
    description += QStringLiteral("</table><dl><dt>术语<dd>解释<dt>术语<dd>解释</dl>");

    EXPECT_EQ(limitMarkup(description), description);
    EXPECT_TRUE(wrapDescription(description).contains(description));
}

// A level is one repetition of open, which may hold several elements: a b with an i in it, kept 8
// times, is 16 elements deep.
struct NestingCase {
    const char* name;
    const char16_t* open;  // one level
    const char16_t* close; // its closing tags, or empty when left open
    int levels;
    int levelsKept; // by the default limits
};

// GoogleTest finds this by argument-dependent lookup and prints the name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const NestingCase& c, std::ostream* os) {
    *os << c.name;
}

class DeepNesting : public testing::TestWithParam<NestingCase> {};

TEST_P(DeepNesting, KeepsTheTextAndNoMoreThanTheDeepestLevels) {
    const NestingCase& c = GetParam();
    QString html;
    for (int i = 0; i < c.levels; ++i) {
        // The digit after each opening gives every level its own text, so that the comparison
        // below notices text lost or moved.
        html += QString::fromUtf16(c.open) + QString::number(i % 10);
    }
    for (int i = 0; i < c.levels && *c.close != u'\0'; ++i) {
        html += QString::fromUtf16(c.close) + u'.';
    }

    MarkupLimits limits;
    limits.maxChars = Unlimited;
    const QString limited = limitMarkup(html, limits);
    const Reading read = readPlainly(limited);
    // Counts elements, not levels: 8 levels of a list with an item give 8 * 2 = 16, and 3 of
    // table, row and cell give 3 * 3 = 9.
    EXPECT_EQ(read.depth, c.levelsKept * QString::fromUtf16(c.open).count(u'<'));
    EXPECT_LE(read.depth, limits.maxDepth);
    // A plain true or false check keeps a failure from printing both texts, which reach 200,000
    // characters.
    EXPECT_TRUE(read.text == readPlainly(html).text);
    // The closing tags kept are the last ones: those of the levels kept.
    if (*c.close != u'\0') {
        const QString level = QString::fromUtf16(c.close) + u'.';
        EXPECT_TRUE(limited.endsWith(level.repeated(c.levelsKept)));
        // One level more must not match: ahead of the kept closing tags, those of the inner levels
        // are gone and only their dots remain.
        EXPECT_FALSE(limited.endsWith(level.repeated(c.levelsKept + 1)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    MarkupLimits, DeepNesting,
    testing::Values(NestingCase{"div10000", u"<div>", u"</div>", 10'000, 16},
                    NestingCase{"div100000", u"<div>", u"</div>", 100'000, 16},
                    NestingCase{"boldItalicUnclosed10000", u"<b><i>", u"", 5'000, 8},
                    NestingCase{"boldItalicUnclosed100000", u"<B><i class=x>", u"", 50'000, 8},
                    NestingCase{"spans100000", u"<span style=\"color:red\"><span>",
                                u"</span></span>", 50'000, 8},
                    NestingCase{"listItemsInLists10000", u"<ul><li>", u"</li></ul>", 5'000, 8},
                    // Three tables inside one another, not five.
                    NestingCase{"tableCells10000", u"<table><tr><td>", u"</td></tr></table>", 3'400,
                                3}),
    [](const testing::TestParamInfo<NestingCase>& param) { return param.param.name; });

TEST(MarkupLimits, TheDefaultsCapDepthAndLength) {
    const QString html = QStringLiteral("<div>x").repeated(100'000);
    const QString limited = limitMarkup(html);
    const Reading read = readPlainly(limited);
    EXPECT_EQ(read.depth, MarkupLimits{}.maxDepth);
    // The limit counts characters of the input, dropped tags included. Each repetition takes 6,
    // five for the tag and one for x, so maxChars / 6 of them fit, and a tag cut in half is left
    // out.
    EXPECT_EQ(read.text.size(), MarkupLimits{}.maxChars / 6);
    // The input closes nothing, so these closing tags were all added at the cut, one for each
    // element kept.
    EXPECT_TRUE(limited.endsWith(u'x' + QStringLiteral("</div>").repeated(read.depth)));

    // What the view gets.
    const QString document = wrapDescription(html);
    EXPECT_EQ(document.count(QStringLiteral("<div>")), MarkupLimits{}.maxDepth);
    EXPECT_LT(document.size(), MarkupLimits{}.maxChars);
}

struct LimitCase {
    const char* name;
    std::u16string_view input;
    int maxDepth;
    qsizetype maxChars;
    std::u16string_view expected;
    int maxTables = 3;
    int maxImages = 256;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class Limits : public testing::TestWithParam<LimitCase> {};

TEST_P(Limits, CutDownTheMarkup) {
    const LimitCase& c = GetParam();
    // The braces fill the limits by position, so their order has to match the order in which
    // MarkupLimits takes them.
    EXPECT_EQ(limitMarkup(fromView(c.input), {c.maxDepth, c.maxChars, c.maxTables, c.maxImages}),
              fromView(c.expected));
}

// In the first case, at depth 2, b and i take both levels and u would be the third, so both its
// tags go and x stays. In the DIV case, at depth 1, the first closing tag belongs to the dropped
// inner div and goes with it; the second closes the outer one and is kept. A cell outside a table
// counts as three levels, with the table and row it implies, so depth 2 drops it, while a row
// counts as two and stays.
INSTANTIATE_TEST_SUITE_P(
    Depth, Limits,
    testing::Values(
        LimitCase{"dropsTheDeepTagsKeepsTheirText", u"<b><i><u>x</u>y</i>z</b>", 2, Unlimited,
                  u"<b><i>xy</i>z</b>"},
        LimitCase{"depthZeroKeepsOnlyText", u"<p>a<span>b</span></p>c", 0, Unlimited, u"abc"},
        LimitCase{"closingTagClosesItsNearestNamesake", u"<DIV><div>x</DIV></div>y", 1, Unlimited,
                  u"<DIV>x</div>y"},
        LimitCase{"closingTagClosesWhatOpenedAfterIt", u"<b><i><u>x</b><u>y</u>", 2, Unlimited,
                  u"<b><i>x</b><u>y</u>"},
        LimitCase{"unclosedTagsStayOpen", u"<b><i><u>x", 2, Unlimited, u"<b><i>x"},
        LimitCase{"strayClosingTagsStay", u"a</span>b</div></>c", 1, Unlimited,
                  u"a</span>b</div></>c"},
        LimitCase{"strayBodyClosingTagIsLeftOut", u"a</body>b<body>c</body>", 1, Unlimited,
                  u"ab<body>c</body>"},
        LimitCase{"paragraphsDoNotNestInParagraphs", u"<p>a<p>b<p>c", 1, Unlimited,
                  u"<p>a<p>b<p>c"},
        LimitCase{"paragraphClosesTheParagraphAcrossInlineAndTableElements",
                  u"<p><b>a<p>b<tr>c<p>d", 3, Unlimited, u"<p><b>a<p>b<tr>c<p>d"},
        LimitCase{"paragraphInsideABlockInAParagraphNests", u"<p><div>a<p>b", 2, Unlimited,
                  u"<p><div>ab"},
        LimitCase{"rowsAndCellsCloseTheirSiblings", u"<table><tr><td>a<td>b<tr><th>c<td>d</table>",
                  3, Unlimited, u"<table><tr><td>a<td>b<tr><th>c<td>d</table>"},
        LimitCase{"cellOutsideATableCountsItsTableAndRow", u"<td>a</td><td>b", 2, Unlimited, u"ab"},
        LimitCase{"rowOutsideATableCountsItsTable", u"<tr>a<tr>b", 2, Unlimited, u"<tr>a<tr>b"},
        LimitCase{"selfClosedTagsArePlacedBeforeTheyClose", u"<p>a<b>b<p/>c<b><p>d<td/>e</tr>f", 5,
                  Unlimited, u"<p>a<b>b<p/>c<b><p>d<td/>e</tr>f"},
        LimitCase{"voidAndSelfClosedTagsDoNotNest",
                  u"<div><br><img src=a.png><hr/><span/>x<meta charset=x></div>", 2, Unlimited,
                  u"<div><br><img src=a.png><hr/><span/>x<meta charset=x></div>"},
        LimitCase{"otherVoidElementsAreClosedForQt",
                  u"<div><input type=checkbox>x<col width=\"64\"><wbr></div>", 1, Unlimited,
                  u"<div><input type=checkbox />x<col width=\"64\" /><wbr /></div>"},
        LimitCase{"commentsAndDeclarationsDoNotNest",
                  u"<!DOCTYPE html><!-- <div><div> --><div>x<!--->y--></div>", 1, Unlimited,
                  u"<!DOCTYPE html><!-- <div><div> --><div>x<!--->y--></div>"},
        LimitCase{"quotedGreaterThanStaysInTheTag",
                  u"<a title=\"1 > 0\" data-x='a>b'><b>x</b></a><i title=\"<i>\">y</i>", 1,
                  Unlimited, u"<a title=\"1 > 0\" data-x='a>b'>x</a><i title=\"<i>\">y</i>"},
        LimitCase{"lessThanInTextIsWrittenAsText", u"a < b, c<3, d <= e, <中> <", 4, Unlimited,
                  u"a &lt; b, c&lt;3, d &lt;= e, &lt;中> &lt;"},
        LimitCase{"tagsNamedWithReferencesAreLeftOut", u"<d&#105;v>x</d&#105;v><b>y</b>", 4,
                  Unlimited, u"x<b>y</b>"}),
    [](const testing::TestParamInfo<LimitCase>& param) { return param.param.name; });

// With one table allowed, the inner table loses its table, row and cell tags but keeps its text b,
// which gives abc. A table in a caption loses its tags although the limit there is three. Images
// are counted over the whole text: with a limit of 2 the third is left out and the paragraph
// around it stays.
INSTANTIATE_TEST_SUITE_P(
    TablesAndImages, Limits,
    testing::Values(
        LimitCase{"tableInsideTooManyTablesLosesItsTags",
                  u"<table><tr><td>a<table><tr><td>b</td></tr></table>c</td></tr></table>", 24,
                  Unlimited, u"<table><tr><td>abc</td></tr></table>", 1},
        LimitCase{"cellOutsideARowCountsTheTableQtAddsForIt",
                  u"<table><caption><td>x</td></caption></table>", 24, Unlimited,
                  u"<table><caption>x</caption></table>", 1},
        LimitCase{"tableOutsideTheCellsOfATableLosesItsTags",
                  u"<table><tr><td>a</td></tr><caption><table><tr><td>b</td></tr></table>"
                  u"</caption></table><table><td>c</table>",
                  24, Unlimited, u"<table><tr><td>a</td></tr><caption>b</caption></table><table>c"},
        LimitCase{"imagesPastTheLimitAreLeftOut", u"<img src=1><img src=2/><p><img src=3></p>", 24,
                  Unlimited, u"<img src=1><img src=2/><p></p>", 3, 2}),
    [](const testing::TestParamInfo<LimitCase>& param) { return param.param.name; });

// The closing tags added at a cut come on top of the limit: at 9, the opening tags of p and b take
// 6 and abc takes 3, yet the result is 17 long. What straddles the limit goes as a whole. At 7 the
// cut falls inside a reference, which is dropped, while 9 is just past it and keeps it; at 4 it
// would split a surrogate pair; at 14 the quoted greater-than sign has been passed but does not
// end the tag, so only x is left.
INSTANTIATE_TEST_SUITE_P(
    Size, Limits,
    testing::Values(
        LimitCase{"fitsExactly", u"<p>abc</p>", 24, 10, u"<p>abc</p>"},
        LimitCase{"cutInTextClosesTheOpenElements", u"<p><b>abcdef</b></p>", 24, 9,
                  u"<p><b>abc</b></p>"},
        LimitCase{"cutBeforeAStraddlingTag", u"<p>ab<strong>cd</strong></p>", 24, 8, u"<p>ab</p>"},
        LimitCase{"cutBeforeATagStartingAtTheLimit", u"<p>ab<br>cd", 24, 5, u"<p>ab</p>"},
        LimitCase{"cutBeforeAStraddlingQuotedAttribute", u"x<a title=\"a>b\">y</a>", 24, 14, u"x"},
        LimitCase{"cutBeforeASplitReference", u"<p>a&amp;b</p>", 24, 7, u"<p>a</p>"},
        LimitCase{"cutAfterAWholeReference", u"<p>a&amp;b</p>", 24, 9, u"<p>a&amp;</p>"},
        LimitCase{"cutBeforeAStraddlingComment", u"x<!-- c -->y", 24, 5, u"x"},
        LimitCase{"cutNotInsideASurrogatePair", u"<p>\U0001F600\U0001F600</p>", 24, 4, u"<p></p>"},
        LimitCase{"cutClosesOnlyTheKeptElements", u"<b><i><u>xyz</u></i></b>", 2, 10,
                  u"<b><i>x</i></b>"},
        LimitCase{"cutInsideADroppedClosingTag", u"<b><i>x</i></b>", 1, 12, u"<b>x</b>"},
        LimitCase{"zeroCharacters", u"<p>abc</p>", 24, 0, u""}),
    [](const testing::TestParamInfo<LimitCase>& param) { return param.param.name; });

} // namespace
