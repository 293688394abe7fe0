/*
 * Checks that text meant for people can't act on the terminal that shows it. A table of inputs
 * goes through `terminalText` and is compared with visible escapes, or with the same text where it
 * is harmless. The later tests follow that escaping into its users: `TextTable`, which escapes
 * line breaks inside cells too, and the writer, whose `err` and `print` escape while `out` passes
 * bytes on.
 */
#include "cli/TerminalText.h"
#include "cli/TextTable.h"

#include "tests/support/CapturingIo.h"

#include <gtest/gtest.h>

using namespace quillora::cli;

namespace {

QString repeated(QChar c, int times) {
    return QString(times, c);
}

} // namespace

TEST(TerminalText, ShowsWhatWouldActOnTheTerminalAsEscapes) {
    struct Case {
        QString text;
        QString shown;
    };
    // A QString, so that `u'前' + nul + u'后'` joins text on both sides of the null.
    const QString nul(QChar(0));
    const Case cases[] = {
        {QStringLiteral("\x1b[31m红色\x1b[0m"), QStringLiteral("\\x1b[31m红色\\x1b[0m")},
        {QStringLiteral("\x1b]0;title\a改标题"), QStringLiteral("\\x1b]0;title\\x07改标题")},
        {u'前' + nul + u'后', QStringLiteral("前\\x00后")},
        {QStringLiteral("回车\r覆盖"), QStringLiteral("回车\\x0d覆盖")},
        {QStringLiteral("del\x7f"), QStringLiteral("del\\x7f")},
        {QStringLiteral("csi\u009b31m nel\u0085"), QStringLiteral("csi\\u009b31m nel\\u0085")},
        {QStringLiteral("abc\u202Egpj.exe"), QStringLiteral("abc\\u202egpj.exe")},
        {QStringLiteral("\u202A\u202B\u202C\u202D"),
         QStringLiteral("\\u202a\\u202b\\u202c\\u202d")},
        {QStringLiteral("\u2066a\u2067b\u2068c\u2069"),
         QStringLiteral("\\u2066a\\u2067b\\u2068c\\u2069")},
        // five marks in a row are shown one by one, beyond the BMP too
        {u'Z' + repeated(QChar(0x0336), 5), u'Z' + QStringLiteral("\\u0336").repeated(5)},
        {QStringLiteral("x") + QString::fromUcs4(U"\U0001D165").repeated(5),
         QStringLiteral("x") + QStringLiteral("\\U0001d165").repeated(5)},
        // a lone surrogate
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), QStringLiteral("a\\ud800b")},
        // kept as they are
        {QStringLiteral("Café 咖啡（精选）：“好”，100%！"),
         QStringLiteral("Café 咖啡（精选）：“好”，100%！")},
        {QStringLiteral("Cafe\u0301"), QStringLiteral("Cafe\u0301")},
        {QStringLiteral("a\u0301\u0302\u0303\u0304b"),
         QStringLiteral("a\u0301\u0302\u0303\u0304b")},
        {QStringLiteral("Tiếng Việt, עִבְרִית, 😀 \U00020000"),
         QStringLiteral("Tiếng Việt, עִבְרִית, 😀 \U00020000")},
        {QStringLiteral("C:\\path\\x1b"), QStringLiteral("C:\\path\\x1b")},
        {QStringLiteral("行一\n\t行二"), QStringLiteral("行一\n\t行二")},
    };
    for (const Case& c : cases) {
        const QString shown = terminalText(c.text);
        EXPECT_EQ(shown, c.shown) << c.shown.toStdString();
        // Escaping twice must equal escaping once, as text may pass through more than one writer.
        // This holds because a backslash is kept as it is: doubling it would change `\x1b` again
        // on the second pass.
        EXPECT_EQ(terminalText(shown), shown) << "read once more: " << c.shown.toStdString();
    }
    // Four marks on one letter are kept and five are escaped, each by itself. Here 10,000 marks
    // become 1 + 6 × 10,000 = 60,001 characters, with none dropped or merged.
    const QString zalgo = u'Z' + repeated(QChar(0x0301), 10'000);
    EXPECT_EQ(terminalText(zalgo), u'Z' + QStringLiteral("\\u0301").repeated(10'000));
}

TEST(TerminalText, TableCellsEscapeTheirLineBreaksToo) {
    EXPECT_EQ(terminalText(u"a\tb\nc\rd", LineBreaks::Escape),
              QStringLiteral("a\\x09b\\x0ac\\x0dd"));

    TextTable table({QStringLiteral("名称"), QStringLiteral("积分")});
    // The column is measured after escaping: 6 + 4 + 6 + 4 + 7 = 27 columns, plus a gap of 2.
    // Measured on the raw text it would be too narrow, since control characters take no column.
    table.addRow({QStringLiteral("第一行\n第二行\t\x1b[2J"), QStringLiteral("5")});
    table.addRow({QStringLiteral("Café"), QStringLiteral("1")});
    EXPECT_EQ(table.toText(), QStringLiteral("名称                         积分\n"
                                             "第一行\\x0a第二行\\x09\\x1b[2J  5\n"
                                             "Café                         1\n"));
}

// Every message and every text for people passes through the one writer, whichever command
// wrote it; bytes for programs (JSON) go out as given.
TEST(TerminalText, TheWriterEscapesMessagesAndTextButNotBytes) {
    CapturingIo io;
    io.err(QStringLiteral("quillora-cli: “\x1b]0;pwned\a” 不是有效的整数"));
    io.print(QStringLiteral("行\x1b[31m\n"));
    // The escape in this JSON is already spelled out in plain characters. `print` and `out` add to
    // the same `output`, so the comparison below checks their order as well.
    io.out("{\"name\":\"\\u001b\"}\n");
    ASSERT_EQ(io.errors.size(), 1);
    EXPECT_EQ(io.errors.first(),
              QStringLiteral("quillora-cli: “\\x1b]0;pwned\\x07” 不是有效的整数"));
    EXPECT_EQ(io.output, QByteArray("行\\x1b[31m\n{\"name\":\"\\u001b\"}\n"));
}
