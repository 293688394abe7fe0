#include "tests/gui/window/WindowFixture.h"

#include "gui/widgets/WindowLook.h"
#include "gui/window/WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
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

class WindowFitTest : public WindowFixture {};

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
