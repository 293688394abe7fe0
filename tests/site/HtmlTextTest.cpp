/*
 * Runs a table of HTML snippets through decodeHtmlEntities and compares whole strings, so a
 * reference decoded wrongly and ordinary text changed by accident both fail.
 */
#include "site/HtmlText.h"

#include <gtest/gtest.h>

using quillora::site::decodeHtmlEntities;

TEST(HtmlText, DecodesTheReferencesPagesUseAndLeavesTheRest) {
    struct Case {
        const char16_t* html;
        const char16_t* text;
    };
    // A well-formed numeric reference to no usable character gives one U+FFFD: zero, the surrogate
    // D800, 110000 just past the last code point, and a number too long for 32 bits. A malformed
    // one such as &#12a; stays as written.
    const Case cases[] = {
        {u"C&amp;C++ 手册", u"C&C++ 手册"},
        {u"&lt;b&gt;好&lt;/b&gt;", u"<b>好</b>"},
        {u"&quot;引号&quot; &apos;x&apos; &#39;y&#39;", u"\"引号\" 'x' 'y'"},
        {u"&#20320;&#x597D;&#X597d;", u"你好好"},
        {u"&#128512;", u"\U0001F600"}, // beyond the BMP: a surrogate pair
        {u"a&nbsp;b&hellip;", u"a\u00A0b\u2026"},
        {u"&amp;lt;", u"&lt;"}, // one pass: never decoded twice
        {u"&amp;amp;", u"&amp;"},
        {u"AT&T &nosuch; & ;", u"AT&T &nosuch; & ;"}, // not references: as written
        {u"&amp", u"&amp"},                           // not closed
        {u"&#;&#x;&#12a;", u"&#;&#x;&#12a;"},
        {u"&#0;&#xD800;&#x110000;&#99999999999;", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {u"&&amp;", u"&&"},
        {u"", u""},
        {u"纯文本", u"纯文本"},
    };
    for (const Case& c : cases) {
        const QString html = QString::fromUtf16(c.html);
        EXPECT_EQ(decodeHtmlEntities(html), QString::fromUtf16(c.text)) << html.toStdString();
    }
}
