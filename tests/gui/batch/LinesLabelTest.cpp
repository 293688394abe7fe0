#include "gui/widgets/LinesLabel.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using quillora::widgets::LinesLabel;

// A text longer than the lines allow is cut short on the last one, the whole of it in the
// tooltip; a short one shows whole. The height is that of the lines whatever the text, so what
// lies below never moves.
TEST(LinesLabel, ATextKeepsToItsLines) {
    LinesLabel label(3);
    label.resize(200, label.sizeHint().height());
    label.show();
    const int height = label.sizeHint().height();
    EXPECT_EQ(height, label.fontMetrics().lineSpacing() * 3 + label.contentsMargins().top() +
                          label.contentsMargins().bottom());

    const QString longText = QStringLiteral("泛泛而谈：没有提到这份资源的标题、简介或类型里的内容，"
                                            "也没有章节、版本、运行环境、数字或您怎么用的它，"
                                            "放在任何资源下面都说得通，审核时可能被当作内容空泛。")
                                 .repeated(2);
    label.setFullText(longText);
    const QStringList lines = label.text().split(u'\n');
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    for (const QString& line : lines) {
        EXPECT_LE(label.fontMetrics().horizontalAdvance(line), 200) << line.toStdString();
    }
    EXPECT_EQ(label.toolTip(), longText);
    EXPECT_EQ(label.sizeHint().height(), height);

    label.setFullText(QStringLiteral("预检：通过"));
    EXPECT_EQ(label.text(), QStringLiteral("预检：通过"));
    EXPECT_EQ(label.sizeHint().height(), height);

    // Wider, the same text takes fewer lines.
    label.setFullText(longText.left(60));
    const qsizetype narrow = label.text().count(u'\n');
    label.resize(600, height);
    EXPECT_LT(label.text().count(u'\n'), narrow);
    EXPECT_EQ(label.text().remove(u'\n'), longText.left(60));
}

// A label that may give up lines asks for all of them and accepts one; squeezed, it shows as many
// as its height holds, the last cut short, and grown again all of them.
TEST(LinesLabel, AShortLayoutTakesLinesAwayAndTheTextNeverDoes) {
    LinesLabel label(3, 1);
    const int line = label.fontMetrics().lineSpacing();
    EXPECT_EQ(label.sizeHint().height(), 3 * line);
    EXPECT_EQ(label.minimumSizeHint().height(), line);
    const QString longText = QStringLiteral("与已有评论重复：和您在其他资源下发表过的评论几乎一样，"
                                            "审核时会被当作复制粘贴，拿不到积分。")
                                 .repeated(3);
    label.setFullText(longText);
    label.show();
    const struct {
        int height;
        qsizetype lines;
    } cases[] = {{3 * line, 3}, {2 * line, 2}, {line, 1}, {line / 2, 1}, {3 * line, 3}};
    for (const auto& c : cases) {
        label.resize(200, c.height);
        const QStringList shown = label.text().split(u'\n');
        EXPECT_EQ(shown.size(), c.lines) << c.height;
        EXPECT_TRUE(shown.last().endsWith(QChar(0x2026))) << shown.last().toStdString();
        EXPECT_EQ(label.toolTip(), longText);
    }
}
