#include "site/HistoryPageReader.h"
#include "site/ObtainablePoints.h"
#include "site/SiteError.h"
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
    const QString entry = block(
        titled(QStringLiteral("/detail/a/1"), QStringLiteral("x"), QStringLiteral("立即评价")));
    const auto pager = readPageCount(entry + QStringLiteral("<div>共45个资源 第1页 共3页</div>"));
    ASSERT_TRUE(pager.has_value());
    EXPECT_EQ(pager->resources, QStringLiteral("45"));
    EXPECT_EQ(pager->pages, QStringLiteral("3"));
    // All three parts must stand on one line.
    EXPECT_FALSE(readPageCount(entry + QStringLiteral("共45个资源\n共3页")).has_value());
    EXPECT_FALSE(readPageCount(QStringLiteral("<html>登录</html>")).has_value());
}

// Whatever an uploader writes into a name, a type or a line of description, the pager is read
// from what lies outside the blocks: the page's own pager text, never a part of a block.
TEST(HistoryPageReader, ReadsThePagerOutsideTheBlocksWhateverTheyHold) {
    const QStringList hostile = {
        QStringLiteral("共8个视频共1页讲义"),
        QStringLiteral("共享单车数据集（共3个文件，共2页说明）"),
        QStringLiteral("共 x 个 y 共 z 页"),
        QStringLiteral("共1个"),
        QStringLiteral("共2页"),
        QStringLiteral("第1页 共"),
    };
    const QString pager = QStringLiteral("<div class=\"page_nav\">共60个资源 第1页 共3页</div>");
    for (const QString& text : hostile) {
        const QString pending =
            titled(QStringLiteral("/detail/a/1"), text, QStringLiteral("立即评价"));
        const QString pages[] = {
            block(pending) + pager,                                // name
            block(pending, QStringLiteral("2"), {}, text) + pager, // type
            block(pending, QStringLiteral("2"),
                  QStringLiteral("<p>") + text + QStringLiteral("</p>")) +
                pager,                                                              // description
            block(pending) + block(pending, QStringLiteral("2"), {}, text) + pager, // two blocks
        };
        for (const QString& page : pages) {
            const HistoryPage read = readHistoryPage(page);
            ASSERT_TRUE(read.pager.has_value()) << text.toStdString();
            EXPECT_EQ(read.pager->resources, QStringLiteral("60")) << text.toStdString();
            EXPECT_EQ(read.pager->pages, QStringLiteral("3")) << text.toStdString();
            EXPECT_FALSE(read.entries.isEmpty());
        }
        // Without a pager of its own the page has none, whatever the blocks say.
        EXPECT_FALSE(readPageCount(block(pending, QStringLiteral("2"), {}, text)).has_value())
            << text.toStdString();
    }
}

// A page is read to its end or not at all: never as fewer entries than it holds.
TEST(HistoryPageReader, APageThatCannotBeReadToItsEndIsAnError) {
    const QString pending = block(
        titled(QStringLiteral("/detail/a/1"), QStringLiteral("好"), QStringLiteral("立即评价")));
    const QString pager = QStringLiteral("<div>共3个资源 第1页 共1页</div>");
    const struct {
        QString page;
        const char16_t* reason;
    } cases[] = {
        // 12 MB in one block: the pattern's match limit ends the scan
        {pending + block(QString(12 * 1024 * 1024, u'x')) + pending + pager, u"匹配上限"},
        // a block over the cap (the pattern still matches it)
        {pending +
             block(titled(QStringLiteral("/detail/a/2"), QString(MaxHistoryBlockChars, u'x'),
                          QStringLiteral("立即评价"))) +
             pager,
         u"超过了上限"},
        // a pager and no block
        {QStringLiteral("<ul></ul>") + pager, u"却没有一条下载记录"},
    };
    for (const auto& c : cases) {
        try {
            readHistoryPage(c.page);
            ADD_FAILURE() << "read: " << QString::fromUtf16(c.reason).toStdString();
        } catch (const PageReadError& error) {
            EXPECT_TRUE(error.text().contains(QString::fromUtf16(c.reason)))
                << error.text().toStdString();
        }
        EXPECT_THROW(readHistoryEntries(c.page), PageReadError);
    }
    // One block short of the cap is read; an empty history's pager needs no block; a page
    // without pager nor blocks (no history page at all) holds nothing.
    const QString longName(MaxHistoryBlockChars - 400, u'x');
    EXPECT_EQ(readHistoryEntries(block(titled(QStringLiteral("/detail/a/2"), longName,
                                              QStringLiteral("立即评价"))))
                  .size(),
              1);
    EXPECT_TRUE(readHistoryEntries(QStringLiteral("<div>共0个资源 第1页 共1页</div>")).isEmpty());
    EXPECT_TRUE(readHistoryEntries(QStringLiteral("<html>维护中</html>")).isEmpty());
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

// Marks past a million are no points the program reads, so no total of them can wrap.
TEST(ObtainablePoints, MarksPastAMillionAreUnreadable) {
    const auto pending = [](const char* points) {
        return DownloadEntry{{}, {}, {}, {}, QString::fromLatin1(points), QStringLiteral("待评价"),
                             {}};
    };
    EXPECT_EQ(obtainablePoints({pending("1000000"), pending("1000000")}), 2'000'002);
    for (const char* points :
         {"1000001", "9223372036854775807", "-9223372036854775808", "99999999999999999999"}) {
        EXPECT_THROW(obtainablePoints({pending("1"), pending(points)}), NumberFormatError)
            << points;
        EXPECT_THROW(parsePoints(QString::fromLatin1(points)), NumberFormatError) << points;
    }
    EXPECT_EQ(parsePoints(u" 1000000 "), 1'000'000);
}

TEST(WholeNumber, AcceptsDecimalWholeNumbersOnly) {
    EXPECT_EQ(parseWholeNumber(u"45"), 45);
    EXPECT_EQ(parseWholeNumber(u" 3 "), 3);
    EXPECT_EQ(parseWholeNumber(u"-2"), -2);
    for (const QStringView bad : {u"", u" ", u"3.5", u"0x10", u"1e3", u"+", u"12a", u"９"}) {
        EXPECT_THROW(parseWholeNumber(bad), NumberFormatError) << bad.toString().toStdString();
    }
}
