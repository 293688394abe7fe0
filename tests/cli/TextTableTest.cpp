#include "cli/TextTable.h"

#include <gtest/gtest.h>

using quillora::cli::displayWidth;
using quillora::cli::TextTable;

TEST(TextTable, DisplayWidthCountsWideCharactersTwice) {
    struct Case {
        QString text;
        int width;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("abc 12"), 6},
        {QStringLiteral("待评价"), 6},     // 汉字
        {QStringLiteral("rar文件"), 7},    // mixed
        {QStringLiteral("，。（）"), 8},   // full-width punctuation
        {QStringLiteral("ＡＢ"), 4},       // full-width Latin
        {QStringLiteral("한글"), 4},       // Hangul
        {QStringLiteral("e\u0301"), 1},    // a combining accent takes no column
        {QStringLiteral("\U00020000"), 2}, // beyond the BMP (a surrogate pair)
        {QStringLiteral("a\tb"), 2},       // a control character takes none
        {QStringLiteral("½·é"), 3},        // narrow Latin-1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(displayWidth(c.text), c.width) << c.text.toStdString();
    }
}

TEST(TextTable, AlignsColumnsByDisplayWidth) {
    TextTable table({QStringLiteral("名称"), QStringLiteral("积分"), QStringLiteral("状态")});
    table.alignRight(1);
    table.addRow({QStringLiteral("Qt 教程"), QStringLiteral("5"), QStringLiteral("待评价")});
    table.addRow({QStringLiteral("a"), QStringLiteral("10"), QStringLiteral("已评价")});
    table.addRow({QStringLiteral("长一点的名字"), QStringLiteral("0")}); // a missing cell is empty
    EXPECT_EQ(table.toText(), QStringLiteral("名称          积分  状态\n"
                                             "Qt 教程          5  待评价\n"
                                             "a               10  已评价\n"
                                             "长一点的名字     0\n"));
}
