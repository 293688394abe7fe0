#include "tests/gui/window/WindowFixture.h"

#include "gui/batch/LibraryCountsGroup.h"

#include "comments/CommentLibrary.h"
#include "core/posting/LastCommentRecord.h"
#include "gui/batch/BatchPage.h"
#include "gui/batch/BatchRunControls.h"
#include "gui/batch/GenerationControls.h"
#include "gui/widgets/QtTranslations.h"
#include "gui/widgets/StatusLine.h"
#include "gui/widgets/TrayIcon.h"

#include <QAccessible>
#include <QDateTime>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTranslator>

#include <algorithm>
#include <functional>
#include <string_view>

using namespace quillora;

// Gives these tests a suite name of their own while sharing the fixture's site, settings and
// window.
class MainWindowTest : public WindowFixture {};

TEST_F(MainWindowTest, StartsOnTheLoginPageWithThreePagesDisabled) {
    startSite();
    openWindow(false);
    auto* pages = find<QTabWidget>("pages");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0"));
    // At least the default size, more where the pages need it to show every caption whole.
    EXPECT_GE(window->width(), 731);
    EXPECT_GE(window->height(), 490);
    // Accessibility clients see a window, not an anonymous filler.
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Window);
    const QStringList captions = {QStringLiteral("登录CSDN"), QStringLiteral("下载资源列表"),
                                  QStringLiteral("单个评论"), QStringLiteral("批量评论"),
                                  QStringLiteral("评论审核标准")};
    // Both lists are in tab order, so one index ties a caption to its page. Moving a tab means
    // moving its entry in both, and checking the fixed indexes below.
    const QStringList names = {QStringLiteral("loginPage"), QStringLiteral("downloadListPage"),
                               QStringLiteral("singleCommentPage"), QStringLiteral("batchPage"),
                               QStringLiteral("reviewStandardsPage")};
    ASSERT_EQ(pages->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pages->tabText(i), captions[i]);
        EXPECT_EQ(pages->widget(i)->objectName(), names[i]);
        // At the start the login page (0) and the review standards (4) can be opened; pages 1 to 3
        // wait for enablePage.
        EXPECT_EQ(pages->isTabEnabled(i), i == 0 || i == 4) << i;
    }
    EXPECT_EQ(pages->currentIndex(), 0);

    // A disabled tab ignores clicks; an enabled one takes them.
    QTabBar* tabs = pages->tabBar();
    // A real click on the tab's rectangle, since setCurrentIndex would bypass the mouse handling
    // that is under test.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(pages->currentIndex(), 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
    EXPECT_EQ(pages->currentIndex(), 4);

    // Once enabled, a page is shown and stays enabled.
    window->enablePage(window::MainWindow::DownloadListPage);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_TRUE(pages->isTabEnabled(1));

    for (const char* hidden : {"fetchHistoryButton", "fetchProgressLabel", "fetchProgressBar",
                               "fetchLog", "reminderLabel"}) {
        EXPECT_FALSE(find(hidden)->isVisible()) << hidden;
    }
    EXPECT_FALSE(find("fetchHistoryButton")->isEnabled());
}

TEST_F(MainWindowTest, CountsTheCommentLibraryAtStart) {
    startSite();
    {
        // Written before the window opens, because the counts are taken then. The inner block
        // closes the file, which flushes it, before anything reads it.
        QFile library(settings.commentLibraryPath);
        ASSERT_TRUE(library.open(QIODevice::WriteOnly));
        library.write("[1星]\n1=差\n2=一般\n[5星]\n1=很好\n");
    }
    openWindow(false);
    EXPECT_TRUE(window->findChild<batch::LibraryCountsGroup*>()->libraryPresent());
    // Indexed by stars minus one: section 1 holds two comments, section 5 holds one, and the
    // sections 2 to 4 that the file lacks count as 0.
    const int expected[] = {2, 0, 0, 0, 1};
    for (int stars = 1; stars <= 5; ++stars) {
        EXPECT_EQ(
            find<QLabel>(QStringLiteral("starLabel%1").arg(stars).toLatin1().constData())->text(),
            QStringLiteral("%1星评论数量：%2").arg(stars).arg(expected[stars - 1]));
    }
}

TEST_F(MainWindowTest, WithoutALibraryTheCountsStayZero) {
    startSite();
    openWindow(false);
    // No library was written here, and that is no error: the window opens, libraryPresent reports
    // the absence and the label shows 0.
    EXPECT_FALSE(window->findChild<batch::LibraryCountsGroup*>()->libraryPresent());
    EXPECT_EQ(find<QLabel>("starLabel3")->text(), QStringLiteral("3星评论数量：0"));
}

TEST_F(MainWindowTest, ClosingStopsTheGeneratorAndTheBatchRun) {
    startSite();
    openWindow(false);
    auto* batchPage = window->findChild<batch::BatchPage*>();
    ASSERT_NE(batchPage, nullptr);
    window->close();
    // Neither the generator nor the run was started, so closing must leave its stop request with
    // both even when they are idle.
    EXPECT_TRUE(batchPage->generator().stopRequested());
    EXPECT_TRUE(batchPage->run().stopRequested());
}

TEST_F(MainWindowTest, TrayMenuHoldsNineEntriesInOrder) {
    startSite();
    openWindow(false);
    auto* menu = find<QMenu>("trayMenu");
    ASSERT_NE(menu, nullptr);
    QStringList names;
    QStringList captions;
    // Separators carry object names too but have no text, so a dash stands in for them and the two
    // lists stay in step, nine entries each.
    for (const QAction* action : menu->actions()) {
        names.append(action->objectName());
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("showWindowAction"), QStringLiteral("stopRatingAction"),
                           QStringLiteral("commentLibraryAction"), QStringLiteral("linksSeparator"),
                           QStringLiteral("forum52pojieAction"), QStringLiteral("forumFishCAction"),
                           QStringLiteral("authorBlogAction"), QStringLiteral("exitSeparator"),
                           QStringLiteral("exitAction")}));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("显示窗口"), QStringLiteral("停止评价"),
                                     QStringLiteral("评论列表"), QStringLiteral("-"),
                                     QStringLiteral("吾爱破解"), QStringLiteral("鱼C 论坛"),
                                     QStringLiteral("作者博客"), QStringLiteral("-"),
                                     QStringLiteral("退出工具")}));
    // The first entry, which shows the window, is the menu's default; the second, which stops the
    // rating, is disabled in a window just opened.
    EXPECT_EQ(menu->defaultAction(), menu->actions().first());
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    EXPECT_EQ(window->tray().hint(), QStringLiteral("Quillora"));
    EXPECT_EQ(window->tray().iconIndex(), 0);

    // "退出工具" stops everything and closes the window.
    menu->actions().last()->trigger();
    EXPECT_TRUE(window->findChild<batch::BatchPage*>()->run().stopRequested());
    // Closing hides the window but does not delete it: the fixture still owns it, so it can be
    // asked here.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, WithoutATrayMinimisingKeepsTheWindowOnTheTaskbar) {
    // The rule holds just where there is no tray to come back from, so a desktop with one cannot
    // test it.
    if (widgets::TrayIcon::available()) {
        GTEST_SKIP() << "this desktop has a tray";
    }
    startSite();
    openWindow(false);
    window->showMinimized();
    // Lets the window handle its change of state first; a window that hides itself in answer to it
    // would otherwise go unnoticed.
    QTest::qWait(50);
    // Qt counts a minimised window as visible, so this turns false only if the window was hidden.
    EXPECT_TRUE(window->isVisible());
}

TEST(TrayIcon, DrawsTextOnItsBackground) {
    const QImage image = widgets::TrayIcon::textIcon(QStringLiteral("12"), QColor(255, 255, 0))
                             .pixmap(16, 16)
                             .toImage();
    EXPECT_EQ(image.size(), QSize(16, 16));
    // The corner must keep the background colour, so the text may not reach it.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 0));
    bool drawn = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // One pixel of another colour among the 256 is enough: the test asks that something
            // was drawn, not what it looks like, which depends on the font.
            drawn = drawn || image.pixelColor(x, y) != QColor(255, 255, 0);
        }
    }
    EXPECT_TRUE(drawn);
}

// A countdown hands the notification area a picture and a hint only when they change, and draws
// each text once: a number shown again comes from what was drawn before.
TEST(TrayIcon, HandsOverOnlyChangesAndDrawsEachTextOnce) {
    widgets::TrayIcon tray;
    const QColor white(255, 255, 255);
    const QColor yellow(255, 255, 0);
    struct Step {
        const char* name;
        std::function<void()> act;
        int pictures; // handed over by the step
        int hints;
    };
    // 0 means not drawn yet; the key of a real icon is not 0. The first step fills it in.
    qint64 firstTwelve = 0; // the picture of "12" on white as first drawn
    // The steps share one tray and build on each other, so their order matters. "a text again"
    // follows "11" on yellow: going back to "12" on white is a change, so one picture is handed
    // over, but it must be the one drawn in the first step.
    const Step steps[] = {
        {"a text", [&] { tray.setText(QStringLiteral("12"), white); }, 1, 0},
        {"the same text", [&] { tray.setText(QStringLiteral("12"), white); }, 0, 0},
        {"the next second", [&] { tray.setText(QStringLiteral("11"), white); }, 1, 0},
        {"another colour", [&] { tray.setText(QStringLiteral("11"), yellow); }, 1, 0},
        {"a text again", [&] { tray.setText(QStringLiteral("12"), white); }, 1, 0},
        {"a hint", [&] { tray.setHint(QStringLiteral("距下一条评论 12 秒")); }, 0, 1},
        {"the same hint", [&] { tray.setHint(QStringLiteral("距下一条评论 12 秒")); }, 0, 0},
        {"the program's icon", [&] { tray.setIconIndex(0); }, 1, 0},
        {"the same icon", [&] { tray.setIconIndex(0); }, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The tray's counters run on over all the steps, so each step is judged by the difference
        // it makes.
        const int pictures = tray.pictureChanges();
        const int hints = tray.hintChanges();
        step.act();
        EXPECT_EQ(tray.pictureChanges() - pictures, step.pictures);
        EXPECT_EQ(tray.hintChanges() - hints, step.hints);
        if (firstTwelve == 0) {
            firstTwelve = tray.icon().cacheKey();
        } else if (std::string_view(step.name) == "a text again") {
            // Copies of an icon share their cache key, while an icon drawn anew gets another.
            // Equal keys therefore show that the first picture was used again.
            EXPECT_EQ(tray.icon().cacheKey(), firstTwelve); // not drawn again
        }
    }
    // Choosing the program's icon clears the text, so the two never both claim the picture; the
    // hint is separate and stays.
    EXPECT_EQ(tray.iconIndex(), 0);
    EXPECT_TRUE(tray.text().isEmpty());
    EXPECT_EQ(tray.hint(), QStringLiteral("距下一条评论 12 秒"));
}

// The status line draws its text as a label does, also after its numbers changed in place.
TEST(StatusLine, DrawsItsTextAsALabelDoes) {
    // Returns the leftmost and rightmost columns that hold a pixel unlike the background. A blank
    // widget gives its width and -1, which the check for a right edge of at least 0 catches below.
    const auto inked = [](QWidget& widget) {
        widget.resize(600, widget.sizeHint().height() + 4);
        const QImage image = widget.grab().toImage();
        // The background is taken from the top right corner, so a text must end before the 600
        // pixels are used up; a longer one could put ink there and spoil the comparison.
        const QColor background = image.pixelColor(image.width() - 1, 0);
        int left = image.width();
        int right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return std::pair{left, right};
    };
    // The first two texts differ only in a number that shrinks from 85 to 9, which moves what
    // follows it; the third replaces the whole text.
    const QString texts[] = {
        QStringLiteral("批量评价：已发表第 1 条，共 20 条；成功 1，失败 0；下一条 85 秒后"),
        QStringLiteral("批量评价：已发表第 1 条，共 20 条；成功 1，失败 0；下一条 9 秒后"),
        QStringLiteral("批量评价已停止：成功 3 条，失败 0 条"),
    };
    // One line serves all the texts, so remains of the previous one would show; the label to
    // compare with is made anew each time.
    widgets::StatusLine line;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        line.setText(text);
        EXPECT_EQ(line.text(), text);
        QLabel label(text);
        label.setMargin(0);
        // Starts the label's text one pixel in from the left, so that its edges can be compared
        // with the line's.
        label.setContentsMargins(1, 0, 0, 0);
        const auto [lineLeft, lineRight] = inked(line);
        const auto [labelLeft, labelRight] = inked(label);
        ASSERT_GE(lineRight, 0);
        // One pixel of difference is allowed at either edge. A wrong advance after a changed
        // number would add up and show at the right edge.
        EXPECT_NEAR(lineLeft, labelLeft, 1);
        EXPECT_NEAR(lineRight, labelRight, 1);
    }
}

TEST(WindowSettings, TheLibraryIsFoundInTheConfigurationFolderUnlessSet) {
    window::WindowSettings settings;
    EXPECT_EQ(settings.libraryPath(), comments::CommentLibrary::inConfigFolder());
    settings.commentLibraryPath = QStringLiteral("/elsewhere/评论列表.ini");
    EXPECT_EQ(settings.libraryPath(), QStringLiteral("/elsewhere/评论列表.ini"));
    EXPECT_EQ(window::WindowSettings::forSite(
                  *site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:8080")))
                  .profileName,
              QStringLiteral("site-127-0-0-1"));
    // forSite returns settings of its own, so those made at the top keep the default profile.
    EXPECT_EQ(settings.profileName, QStringLiteral("quillora"));
}

// The demo's stand-in listens on a new port each start; its profile and files stay the same,
// and none of them is one of the member's.
TEST(WindowSettings, TheDemoKeepsOneProfileApartFromTheMembers) {
    // Settings for the same demo on different ports, as two starts of it would make them.
    const auto demoAt = [](int port) {
        return window::WindowSettings::forDemo(
            *site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    };
    const window::WindowSettings first = demoAt(40'001);
    const window::WindowSettings next = demoAt(52'345);
    // The address must follow the new port, while the profile name and the files must not.
    EXPECT_EQ(next.addresses.downloadBase, QStringLiteral("http://127.0.0.1:52345"));
    EXPECT_EQ(first.profileName, next.profileName);
    const QString account = QStringLiteral("quillora_demo");
    // The places where a run leaves something behind. A new kept file belongs in this list, or
    // neither the comparison of two starts nor the check of the demo folder covers it.
    const auto filesOf = [&](const window::WindowSettings& s) {
        return QStringList{s.loginStoragePath, s.lastCommentFile(), s.windowStatePath,
                           s.keptBatchFile(account), s.keptAccountFolder()};
    };
    EXPECT_EQ(filesOf(first), filesOf(next));

    // The closing slash keeps a neighbouring folder whose name merely begins the same from passing
    // as the demo's.
    const QString folder = window::WindowSettings::demoFolder() + u'/';
    EXPECT_TRUE(window::WindowSettings::demoSiteStateFile().startsWith(folder));
    const window::WindowSettings real;
    // The hardest case: the same address as the demo's, but opened as a site the member chose. It
    // must still not share the demo's profile or files.
    const window::WindowSettings otherSite = window::WindowSettings::forSite(
        *site::SiteAddresses::forSite(first.addresses.downloadBase));
    for (const window::WindowSettings* member : {&real, &otherSite}) {
        EXPECT_NE(member->profileName, first.profileName);
        EXPECT_FALSE(member->lastCommentFile().startsWith(folder));
        EXPECT_FALSE(member->keptBatchFile(account).startsWith(folder));
    }
    for (const QString& file : filesOf(first)) {
        // The slash added to the path lets the demo folder itself count as inside, should one of
        // the entries be that folder.
        EXPECT_TRUE((file + u'/').startsWith(folder)) << file.toStdString();
    }
}

TEST_F(MainWindowTest, TheSitesIntervalOutlivesARestart) {
    startSite();
    {
        // A record as an earlier run would leave it: the time of the last comment in milliseconds,
        // ten seconds ago. The block closes the file before the window opens and reads it.
        QFile kept(settings.lastCommentPath);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch() - 10'000));
    }
    openWindow(false);
    const auto remaining = member->pacer().remaining();
    // Ten of the 60 seconds have passed, so at most 50 are left. The lower bound of 45 gives a
    // slow machine five seconds to open the window.
    EXPECT_GT(remaining, std::chrono::milliseconds(45'000));
    EXPECT_LE(remaining, std::chrono::milliseconds(50'000));
    // Page 2's countdown starts from what is left, not from a fresh minute.
    EXPECT_EQ(find<QLabel>("ratingStateLabel")->text(),
              QStringLiteral("还剩%1秒可评价").arg(member->pacer().secondsLeft()));
    EXPECT_GE(member->pacer().secondsLeft(), 46);

    // An accepted comment is kept at once for the next start.
    member->pacer().recordPost();
    QFile kept(settings.lastCommentPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const std::optional<core::LastComment> last = core::readLastCommentRecord(kept.readAll());
    ASSERT_TRUE(last);
    // The old record is at least ten seconds back, outside the tolerance of five, so a file that
    // was not rewritten fails here.
    EXPECT_NEAR(static_cast<double>(last->wallMs),
                static_cast<double>(QDateTime::currentMSecsSinceEpoch()), 5'000.0);
}

TEST(QtTranslations, MessageBoxesSpeakChineseWhateverTheSystemLanguage) {
    struct Case {
        QLocale system;
        QLocale program;
    };
    // A system that is not Chinese gets Chinese as used in China; a Chinese one keeps its own
    // region, as Taiwan does here.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         QLocale(QLocale::Chinese, QLocale::China)},
        {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Chinese, QLocale::China)},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), QLocale(QLocale::Chinese, QLocale::Taiwan)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widgets::programLocale(c.system), c.program) << c.system.name().toStdString();
    }

    // English is passed on purpose: the buttons must still come out in Chinese.
    const QList<QTranslator*> installed =
        widgets::installQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::English));
    ASSERT_FALSE(installed.isEmpty()) << "Qt's translations (qt6-translations-l10n) are missing";
    // Made after the translators are installed, so that its buttons take their captions from them.
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    // Compares just the beginning, since a translated caption may go on with a shortcut letter in
    // brackets.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    EXPECT_TRUE(box.button(QMessageBox::Ok)->text().startsWith(QStringLiteral("确定")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("取消")));
    for (QTranslator* translator : installed) {
        // The application outlives this test, so translators left installed would change the
        // captions in later ones. The list's translators are the caller's to delete, after they
        // are removed.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// What the member set stays for the next start: size, the filter, the pacing and the generator's
// options. (The lists' columns fit their content and share the spare width by themselves.)
TEST_F(MainWindowTest, SettingsAndSizeOutliveARestart) {
    startSite();
    openWindow(false);
    window->enablePage(window::MainWindow::DownloadListPage);
    window->enablePage(window::MainWindow::BatchPage);
    // Taller than it opens, within the smallest screen the tests run on.
    const QSize kept(window->minimumWidth(), window->minimumHeight() + 30);
    window->resize(kept);
    find<QRadioButton>("showPendingButton")->click();
    find<QSpinBox>("shortestIntervalField")->setValue(90);
    find<QSpinBox>("longestIntervalField")->setValue(400);
    find<QCheckBox>("restCheckBox")->setChecked(true);
    find<QSpinBox>("restEveryField")->setValue(7);
    // Comes before the choice of source: click() does nothing on a disabled button, so the source
    // buttons must be enabled by the time one is clicked.
    find<QCheckBox>("generateRatingsCheckBox")->click();
    find("ratingSourceChoices")->findChildren<QRadioButton*>().at(1)->click();
    window->close();
    // Destroys the window, so the values read below cannot come from the old widgets.
    window.reset();

    openWindow(false);
    window->enablePage(window::MainWindow::DownloadListPage);
    window->enablePage(window::MainWindow::BatchPage);
    EXPECT_EQ(window->size(), kept);
    EXPECT_TRUE(find<QRadioButton>("showPendingButton")->isChecked());
    EXPECT_EQ(find<QSpinBox>("shortestIntervalField")->value(), 90);
    EXPECT_EQ(find<QSpinBox>("longestIntervalField")->value(), 400);
    EXPECT_TRUE(find<QCheckBox>("restCheckBox")->isChecked());
    // Restoring the tick must also enable the field that depends on it, as a tick by hand does;
    // the same goes for the rating sources below.
    EXPECT_TRUE(find("restEveryField")->isEnabled());
    EXPECT_EQ(find<QSpinBox>("restEveryField")->value(), 7);
    EXPECT_TRUE(find<QCheckBox>("generateRatingsCheckBox")->isChecked());
    EXPECT_TRUE(find("ratingSourceChoices")->isEnabled());
    // The second of the source buttons, by their order as children, which is the one clicked
    // before the restart.
    EXPECT_TRUE(find("ratingSourceChoices")->findChildren<QRadioButton*>().at(1)->isChecked());
    // Left alone before the restart, so it must come back unticked: the two generator boxes are
    // kept apart.
    EXPECT_FALSE(find<QCheckBox>("generateCommentsCheckBox")->isChecked());
}

TEST_F(MainWindowTest, TheWindowGrowsWithItsLists) {
    startSite();
    openWindow(false);
    window->enablePage(window::MainWindow::BatchPage);
    QTest::qWait(50);
    // The member's choice of the batch settings holds: they neither fold nor come back.
    find<QToolButton>("batchSettingsToggle")->click();
    // From the smallest window to one 300 pixels taller: the list takes the height.
    const QSize smallest = window->minimumSize();
    window->resize(smallest);
    auto* list = find<QTableView>("batchList");
    // The window system may apply a new size later, so the test waits until the window has it;
    // measuring earlier could take the list's height from the old layout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == smallest; }, 5'000));
    QTest::qWait(50); // the page laid out at that size
    const int before = list->height();
    window->resize(smallest + QSize(0, 300));
    // Of the 300 added pixels more than half must reach the list, which leaves room for other
    // parts of the page to grow a little.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->height() > before + 150; }, 5'000))
        << before << " → " << list->height();
}
