#include "site/HistoryPageReader.h"
#include "site/ObtainablePoints.h"
#include "site/WholeNumber.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

using namespace quillora::site;

namespace {

// One history block as the site lays it out; `head` sits between the share label and the
// points mark, `afterMarks` between the points mark and the download time.
QString block(const QString& head, const QString& points = QStringLiteral("2"),
              const QString& afterMarks = {}, const QString& type = QStringLiteral("rar文件"),
              const QString& share = QStringLiteral("分享")) {
    QString typeLine =
        type.isNull() ? QString() : QStringLiteral("<span>资源类型：%1</span>").arg(type);
    return QStringLiteral(
               "<li><div><span class=\"share\">%1</span>%2<span class=\"marks\">%3</span>%4\n"
               "</div><div><span class=\"time_download\">下载时间：2019-03-01 12:00</span>\n"
               "<span class=\"time_download\">下载次数：3</span>%5\n</div></li>\n")
        .arg(share, head, points, afterMarks, typeLine);
}

QString titled(const QString& link, const QString& name, const QString& status) {
    return QStringLiteral("<a href=\"#\"><img></a><h3><a href=\"%1\">%2</a></h3><div>%3</div>")
        .arg(link, name, status);
}

} // namespace

TEST(HistoryPageReader, ReadsEachStatusAndSkipsWhatItMust) {
    const QString page =
        block(titled(QStringLiteral("/detail/a/1"), QStringLiteral("待评的"),
                     QStringLiteral("<a>立即评价</a>"))) +
        block(titled(QStringLiteral("/detail/a/2"), QStringLiteral("评过的"),
                     QStringLiteral("已评价")),
              QStringLiteral("5")) +
        block(titled(QStringLiteral("/detail/a/3"), QStringLiteral("太早的"),
                     QStringLiteral("12分钟后可评论"))) +
        block(QStringLiteral("\n   被删的 资源 \t\n"), QStringLiteral("1"),
              QStringLiteral("<span>已删除</span>")) +
        // no status word: skipped
        block(titled(QStringLiteral("/detail/a/5"), QStringLiteral("审核中"),
                     QStringLiteral("审核中"))) +
        // no title link: skipped
        block(QStringLiteral("<h3>无链接</h3><a>立即评价</a>")) +
        // deleted without the share label: skipped
        block(QStringLiteral(" 无分享 "), QStringLiteral("1"), QStringLiteral("已删除"),
              QStringLiteral("zip文件"), QStringLiteral("转发")) +
        // both words: the first test wins
        block(titled(QStringLiteral("/detail/a/8"), QStringLiteral("两个词"),
                     QStringLiteral("立即评价 已评价"))) +
        // deleted marker wins over a rating link; no type line gives an empty type
        block(QStringLiteral(" 删了 <a href=\"#\"></a><a href=\"/d/9\">x</a>立即评价\n"),
              QStringLiteral("0"), QStringLiteral("已删除"), QString());

    const DownloadEntries entries = readHistoryEntries(page);
    const DownloadEntries expected = {
        {QStringLiteral("待评的"), QStringLiteral("rar文件"), QStringLiteral("2019-03-01 12:00"),
         QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("待评价"),
         QStringLiteral("/detail/a/1")},
        {QStringLiteral("评过的"), QStringLiteral("rar文件"), QStringLiteral("2019-03-01 12:00"),
         QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("已评价"),
         QStringLiteral("/detail/a/2")},
        {QStringLiteral("太早的"), QStringLiteral("rar文件"), QStringLiteral("2019-03-01 12:00"),
         QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("时间未到"),
         QStringLiteral("/detail/a/3"), 12},
        {QStringLiteral("被删的 资源"), QStringLiteral("rar文件"),
         QStringLiteral("2019-03-01 12:00"), QStringLiteral("3"), QStringLiteral("1"),
         QStringLiteral("已删除"), QString()},
        {QStringLiteral("两个词"), QStringLiteral("rar文件"), QStringLiteral("2019-03-01 12:00"),
         QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("待评价"),
         QStringLiteral("/detail/a/8")},
        {QStringLiteral("删了 <a href=\"#\"></a><a href=\"/d/9\">x</a>立即评价"), QString(),
         QStringLiteral("2019-03-01 12:00"), QStringLiteral("3"), QStringLiteral("0"),
         QStringLiteral("已删除"), QString()},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i], expected[i])
            << "entry " << i << ": " << entries[i].name.toStdString();
    }
}

// Blanks stay as captured; character references are decoded (the list shows plain text).
TEST(HistoryPageReader, KeepsBlanksAndDecodesReferences) {
    const DownloadEntries entries =
        readHistoryEntries(block(titled(QStringLiteral("/detail/a/1"),
                                        QStringLiteral(" A &amp; B "), QStringLiteral("立即评价")),
                                 QStringLiteral(" 3 ")));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, QStringLiteral(" A & B "));
    EXPECT_EQ(entries[0].points, QStringLiteral(" 3 "));
}

TEST(HistoryPageReader, ReadsThePager) {
    const auto pager = readPageCount(QStringLiteral("<div>共45个资源 第1页 共3页</div>"));
    ASSERT_TRUE(pager.has_value());
    EXPECT_EQ(pager->resources, QStringLiteral("45"));
    EXPECT_EQ(pager->pages, QStringLiteral("3"));
    // All three parts must stand on one line.
    EXPECT_FALSE(readPageCount(QStringLiteral("共45个资源\n共3页")).has_value());
    EXPECT_FALSE(readPageCount(QStringLiteral("<html>登录</html>")).has_value());
}

TEST(ObtainablePoints, CountsPendingEntriesPointsPlusOne) {
    DownloadEntries history = {
        {{}, {}, {}, {}, QStringLiteral("2"), QStringLiteral("待评价"), {}},
        {{}, {}, {}, {}, QStringLiteral("0"), QStringLiteral("待评价"), {}},
        {{}, {}, {}, {}, QStringLiteral("5"), QStringLiteral("已评价"), {}},
        {{}, {}, {}, {}, QStringLiteral("x"), QStringLiteral("已删除"), {}},
    };
    EXPECT_EQ(obtainablePoints(history), 4);
    EXPECT_EQ(obtainablePoints({}), 0);
    history.append({{}, {}, {}, {}, QStringLiteral("2分"), QStringLiteral("待评价"), {}});
    EXPECT_THROW(obtainablePoints(history), NumberFormatError);
}

TEST(WholeNumber, AcceptsDecimalWholeNumbersOnly) {
    EXPECT_EQ(parseWholeNumber(u"45"), 45);
    EXPECT_EQ(parseWholeNumber(u" 3 "), 3);
    EXPECT_EQ(parseWholeNumber(u"-2"), -2);
    for (const QStringView bad : {u"", u" ", u"3.5", u"0x10", u"1e3", u"+", u"12a", u"９"}) {
        EXPECT_THROW(parseWholeNumber(bad), NumberFormatError) << bad.toString().toStdString();
    }
}
