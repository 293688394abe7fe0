#include "tests/gui/window/WindowFixture.h"

#include "gui/batch/BatchPage.h"
#include "gui/widgets/WindowLook.h"
#include "gui/window/WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using namespace quillora;

// The first size and place of the window as pure arithmetic over the screen's available area.
TEST(WindowFit, OpensAtWhatThePagesNeedWithinTheScreen) {
    const QRect wide(0, 0, 1366, 728);
    const QRect small(0, 0, 683, 364); // 1366×768 at scale 2, less a panel
    const QSize preferred(731, 490);
    EXPECT_EQ(window::fittedSize({760, 470}, preferred, wide), QSize(760, 490));
    EXPECT_EQ(window::fittedSize({600, 400}, preferred, wide), preferred);
    EXPECT_EQ(window::fittedSize({760, 470}, preferred, small),
              small.size() - window::FrameAllowance);
    EXPECT_EQ(window::fittedMinimum({760, 470}, wide), QSize(760, 470));
    EXPECT_EQ(window::fittedMinimum({760, 470}, small), small.size() - window::FrameAllowance);

    const struct {
        QRect frame;
        QRect kept;
    } cases[] = {
        {{100, 50, 400, 300}, {100, 50, 400, 300}},    // inside: as it is
        {{-24, -53, 400, 300}, {0, 0, 400, 300}},      // above and left of the screen
        {{1200, 600, 400, 300}, {966, 428, 400, 300}}, // below and right
        {{-24, -53, 1600, 900}, {0, 0, 1366, 728}},    // larger than the screen
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window::keptOnScreen(c.frame, wide), c.kept);
    }
}

// The first start opens at 70 % of the available area, never smaller than the pages need nor
// larger than the area.
TEST(WindowFit, TheFirstSizeIsMostOfTheScreen) {
    const QSize smallest(731, 490);
    EXPECT_EQ(window::firstClientSize({760, 470}, smallest, QRect(0, 0, 1280, 900)),
              QSize(896, 630));
    EXPECT_EQ(window::firstClientSize({1000, 470}, smallest, QRect(0, 0, 1280, 900)),
              QSize(1000, 630));
    EXPECT_EQ(window::firstClientSize({600, 300}, smallest, QRect(0, 0, 683, 364)),
              QSize(683, 364) - window::FrameAllowance);
    EXPECT_EQ(window::firstClientSize({600, 300}, smallest, QRect(0, 0, 2560, 1400)),
              QSize(1792, 980));
}

class WindowFitTest : public WindowFixture {};

// At the first start the batch page has room to write in: on a large screen a dozen rows and the
// resource's description beside them, the settings folded away where they would take that room;
// on a small one (1366×768 at 200 %, less a panel) five rows and the editor, the settings folded
// away, and nothing to scroll. (Also run at QT_SCALE_FACTOR=2.)
TEST_F(WindowFitTest, TheBatchListShowsItsRowsAtTheFirstSize) {
    widgets::applyWindowLook(); // as the program shows it
    startSite();
    openWindow(true);
    auto* page = find<batch::BatchPage>("batchPage");
    QList<site::DownloadEntry> rows;
    for (int i = 0; i < 40; ++i) {
        rows.append({QStringLiteral("资源 %1").arg(i), QStringLiteral("pdf"),
                     QStringLiteral("2024-01-01 10:00"), QStringLiteral("1"), QStringLiteral("2"),
                     site::RatingStatus::Pending.toString(),
                     QStringLiteral("/detail/owner/%1").arg(7000 + i)});
    }
    ASSERT_EQ(page->fillFromDownloadList(rows), 40);
    window->enablePage(window::MainWindow::BatchPage);
    const struct {
        QRect available;
        int rows;
        int descriptionLines; // at least
    } cases[] = {
        {{0, 0, 1280, 900}, 12, 3},
        {{0, 0, 683, 364}, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available.width());
        window->setMinimumSize(0, 0);
        window->fitInto(c.available);
        const QSize client = window::firstClientSize({0, 0}, {731, 490}, c.available);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == client; }, 5'000))
            << window->width() << "x" << window->height();
        // The settings fold away once the page is laid out at its size, and the list and the
        // notes take the room.
        QWidget* settingsPanel = find("batchSettingsPanel");
        const auto* description = find<QPlainTextEdit>("resourceDescriptionView");
        const int descriptionHeight = c.descriptionLines * description->fontMetrics().lineSpacing();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !settingsPanel->isVisible() && page->listRowsShown() >= c.rows &&
                       description->viewport()->height() >= descriptionHeight;
            },
            2'000))
            << page->listRowsShown() << " rows, description " << description->viewport()->height()
            << " at " << window->width() << "x" << window->height();
        auto* scroll = find<QScrollArea>("pagesScrollArea");
        // Nothing scrolls: the list, the editor and the run's buttons lie whole in the window.
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
            << page->minimumSizeHint().width() << " > " << scroll->viewport()->width();
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible())
            << page->minimumSizeHint().height() << " > " << scroll->viewport()->height();
        for (const char* name : {"batchList", "batchCommentEdit", "saveRowButton",
                                 "startRatingButton", "batchSettingsToggle"}) {
            const QWidget* part = find(name);
            const QRect shown(part->mapTo(scroll->viewport(), QPoint()), part->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown))
                << name << " " << shown.y() << "+" << shown.height() << " in "
                << scroll->viewport()->height();
        }
        // The download list's page fits the same width: its hint is cut short, its buttons share
        // two rows.
        window->enablePage(window::MainWindow::DownloadListPage);
        find<QTabWidget>("pages")->setCurrentIndex(window::MainWindow::DownloadListPage);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !scroll->horizontalScrollBar()->isVisible(); }, 2'000))
            << find("downloadListPage")->minimumSizeHint().width() << " > "
            << scroll->viewport()->width();
        find<QTabWidget>("pages")->setCurrentIndex(window::MainWindow::BatchPage);
    }
}

// At the first start (at the scale the test runs at: also registered with QT_SCALE_FACTOR=2)
// no caption is cut on any page and the window lies inside the screen.
TEST_F(WindowFitTest, EveryCaptionIsWholeAndTheWindowIsOnTheScreen) {
    startSite();
    openWindow(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height();
    auto* pages = find<QTabWidget>("pages");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QTest::qWait(20);
        for (const QAbstractButton* button :
             pages->widget(page)->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(pages->widget(page)) || button->text().isEmpty()) {
                continue;
            }
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->objectName().toStdString() << " " << button->text().toStdString();
        }
    }
}

// A dark desktop theme hands the program a dark palette; the window's own light one keeps check
// boxes and radio buttons readable: light inside, checked and unchecked unlike.
TEST(WindowLook, IndicatorsStayReadableOnADarkDesktop) {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Base, QColor(0x12, 0x12, 0x12));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    widgets::applyWindowLook();
    QCheckBox check(QStringLiteral("选项"));
    QRadioButton radio(QStringLiteral("选项"));
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{&check, &radio}) {
        button->resize(button->sizeHint());
        button->ensurePolished();
        const QImage unchecked = button->grab().toImage();
        button->setChecked(true);
        const QImage checked = button->grab().toImage();
        EXPECT_NE(unchecked, checked);
        // The indicator sits at the left, centred: its middle is light while unchecked.
        const QPoint middle(unchecked.height() / 2, unchecked.height() / 2);
        EXPECT_GT(qGray(unchecked.pixel(middle)), 200) << qGray(unchecked.pixel(middle));
    }
}
