/*
 * Checks the icons, review page and style sheet that WindowResources hands out by rendering or
 * parsing them, not by comparing them with stored copies. Icons pass through imageAt, which turns
 * them into pixels of one format, so that transparency can be measured and two icons compared
 * outright. The HTML is walked as a QTextDocument, and the style sheet is searched for image paths
 * that are then loaded. The tests share no state and can run in any order.
 */
#include "resources/WindowResources.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Readable failures for text comparisons.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using quillora::resources::WindowResources;
using namespace Qt::StringLiterals;

namespace {

// Converting to one format matters because QImage counts images of different formats as unequal
// even when they look the same. QIcon shrinks a picture to fit but does not enlarge it, so the
// tests that read pixels check the size first.
QImage imageAt(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct NamedIcon {
    QString name;
    QIcon icon;
};

// The tray icon must stay first, since the uniqueness test drops the first entry before comparing
// the rest.
std::vector<NamedIcon> everyListIcon() {
    std::vector<NamedIcon> icons{{u"tray 0"_s, WindowResources::trayIcon(0)}};
    for (int i = 0; i < WindowResources::menuIconCount; ++i) {
        icons.push_back({u"menu %1"_s.arg(i), WindowResources::menuIcon(i)});
    }
    for (int i = 0; i < WindowResources::typeIconCount; ++i) {
        icons.push_back({u"type %1"_s.arg(i), WindowResources::typeIcon(i)});
    }
    return icons;
}

TEST(WindowResources, EveryListIconDrawsAt16PixelsOnATransparentGround) {
    for (const auto& [name, icon] : everyListIcon()) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = imageAt(icon, 16);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.size(), QSize(16, 16));
        int opaque = 0;
        int clear = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                // Partly transparent edge pixels count as neither opaque nor clear. Of the 256
                // pixels, 40 opaque ones are a little under a sixth of the picture.
                opaque += alpha == 255 ? 1 : 0;
                clear += alpha == 0 ? 1 : 0;
            }
        }
        EXPECT_GE(opaque, 40); // a picture, not a few dots
        EXPECT_GE(clear, 1);   // no square backdrop
    }
}

TEST(WindowResources, NoTwoMenuOrTypeIconsAreAlike) {
    std::vector<NamedIcon> icons = everyListIcon();
    icons.erase(icons.begin()); // the tray's icon is the program icon, not a list picture
    for (std::size_t i = 0; i < icons.size(); ++i) {
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            EXPECT_NE(imageAt(icons[i].icon, 16), imageAt(icons[j].icon, 16))
                << icons[i].name.toStdString() << " and " << icons[j].name.toStdString();
        }
    }
}

TEST(WindowResources, ProgramIconHasFourSizesAndIsTheTraysFirstIcon) {
    const QIcon icon = WindowResources::programIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        // Asked of the icon itself, because an icon holding only the 256 picture would still pass
        // the size check below by being scaled down.
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage image = imageAt(icon, size);
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(image.pixel(size / 3, size / 2)), 255);
        EXPECT_EQ(qAlpha(image.pixel(0, size - 1)), 0);
        EXPECT_EQ(imageAt(WindowResources::trayIcon(0), size), image);
    }
}

TEST(WindowResources, IndexesOutsideTheListsGiveTheGenericTypeIconOrNone) {
    const QImage generic = imageAt(WindowResources::typeIcon(WindowResources::genericTypeIcon), 16);
    // These are literal numbers, not taken from the counts: an eleventh type icon or a ninth menu
    // icon would make index 10 or 8 valid, and this test would need new values.
    for (const int index : {-1, 10, 11, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(imageAt(WindowResources::typeIcon(index), 16), generic);
    }
    for (const int index : {-1, 8, 9}) {
        EXPECT_TRUE(WindowResources::menuIcon(index).isNull()) << index;
    }
    for (const int index : {-1, 1}) {
        EXPECT_TRUE(WindowResources::trayIcon(index).isNull()) << index;
    }
}

// The page as QTextBrowser reads it: headings by level, the kinds of comment counted under
// each second-level heading.
TEST(WindowResources, ReviewStandardsPageHoldsBothStandardsAndTheKindsOfComment) {
    const QString html = WindowResources::reviewStandardsHtml();
    QTextDocument document;
    document.setHtml(html);

    struct Section {
        QString heading;
        int kinds = 0;
    };
    QStringList titles;
    std::vector<Section> sections;
    int reportTitlePosition = -1;
    int strayKinds = 0;
    // The number of titles seen tells which standard a block belongs to: 1 for the comment
    // standard, 2 for the report standard. Third-level headings count for the latest section; one
    // before any section or outside the first standard is stray.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString text = block.text().trimmed();
        if (level == 1) {
            titles.append(text);
            if (titles.size() == 2) {
                reportTitlePosition = block.position();
            }
        } else if (level == 2 && titles.size() == 1) {
            sections.push_back({text});
        } else if (level == 3 && titles.size() == 1 && !sections.empty()) {
            ++sections.back().kinds;
        } else if (level == 3) {
            ++strayKinds;
        }
    }

    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0], u"评论审核标准（暂行版）"_s);
    EXPECT_EQ(titles[1], u"在线举报处理标准"_s);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_TRUE(sections[0].heading.contains(u"可以通过审核"_s));
    EXPECT_EQ(sections[0].kinds, 8);
    EXPECT_TRUE(sections[1].heading.contains(u"不能通过审核"_s));
    EXPECT_EQ(sections[1].kinds, 11);
    EXPECT_EQ(strayKinds, 0);

    // The report standard: a table of categories, what counts and how each is handled.
    const QTextTable* reports = nullptr;
    // Looks only at frames directly under the root; with several tables the last one is kept.
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            reports = table;
        }
    }
    ASSERT_NE(reports, nullptr);
    EXPECT_GT(reports->firstPosition(), reportTitlePosition);
    EXPECT_EQ(reports->columns(), 3);
    EXPECT_GE(reports->rows(), 4);

    // Nothing for the browser to fetch or run.
    for (const QString& outside : {u"<script"_s, u"<img"_s, u"src="_s, u"href="_s, u"url("_s}) {
        EXPECT_FALSE(html.contains(outside, Qt::CaseInsensitive)) << outside.toStdString();
    }
}

TEST(WindowResources, StyleSheetIsThereAndItsImagesAreBuiltIn) {
    const QString sheet = WindowResources::styleSheet();
    ASSERT_TRUE(sheet.contains(u"QTabBar::tab:disabled"_s));
    // Captures the bare text between the parentheses, so a quoted path would keep its quotes and
    // fail to load.
    const QRegularExpression url(u"url\\(([^)]*)\\)"_s);
    int images = 0;
    for (const QRegularExpressionMatch& match : url.globalMatch(sheet)) {
        ++images;
        const QString path = match.captured(1);
        const QImage image(path);
        EXPECT_FALSE(image.isNull()) << path.toStdString();
    }
    // Without this the loop would pass on a sheet that names no images.
    EXPECT_GT(images, 0);
}

} // namespace
