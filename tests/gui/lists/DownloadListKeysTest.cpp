#include "tests/gui/lists/SiteResources.h"
#include "tests/gui/window/WindowFixture.h"
#include "tests/support/RowMenus.h"

#include "gui/lists/DownloadListPage.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <optional>

using namespace quillora;
using sandbox::BlockKind;

// The download list from the keyboard, in the window against the site's stand-in.
class DownloadListKeysTest : public WindowFixture {
protected:
    // A, B, C, D read into the list; B rated, the rest pending.
    void fetchFourEntries() {
        sandbox::SandboxData data;
        data.member = {QStringLiteral("tester"), QStringLiteral("10")};
        data.resources = {standInResource("1", "A", "5", BlockKind::Pending),
                          standInResource("2", "B", "0", BlockKind::Rated),
                          standInResource("3", "C", "5", BlockKind::Pending),
                          standInResource("4", "D", "2", BlockKind::Pending)};
        startSite(std::move(data));
        openWindow(true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>("fetchHistoryButton")->isEnabled(); }, 10'000));
        find<QPushButton>("fetchHistoryButton")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return find<QTabWidget>("pages")->currentIndex() == 1; },
                                    10'000));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The controls Tab visits from `start` until it comes back to it.
    static QList<QWidget*> tabStopsFrom(QWidget* start) {
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget*> stops = {start};
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == start) {
                return stops;
            }
            stops.append(QApplication::focusWidget());
        }
        ADD_FAILURE() << "Tab does not come back to " << start->objectName().toStdString();
        return stops;
    }

    // Whether `control` is of a kind the window's look shows the focus of.
    static bool showsItsFocus(const QWidget* control) {
        return qobject_cast<const QLineEdit*>(control) != nullptr ||
               qobject_cast<const QAbstractButton*>(control) != nullptr ||
               qobject_cast<const QComboBox*>(control) != nullptr ||
               qobject_cast<const QAbstractSpinBox*>(control) != nullptr ||
               qobject_cast<const QAbstractItemView*>(control) != nullptr ||
               qobject_cast<const QTabBar*>(control) != nullptr ||
               qobject_cast<const QTextEdit*>(control) != nullptr ||
               qobject_cast<const QPlainTextEdit*>(control) != nullptr;
    }
};

// Tab goes round the list page and the batch page, from the search box back to it, through
// controls only: no stop of a frame or a scroll area that could not show it has the focus.
TEST_F(DownloadListKeysTest, EveryTabStopIsAControlThatShowsItsFocus) {
    fetchFourEntries();
    for (const char* search : {"downloadSearchEdit", "batchSearchEdit"}) {
        SCOPED_TRACE(search);
        if (QByteArrayView(search) == "batchSearchEdit") {
            find<QPushButton>("batchCommentButton")->click();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return find<QTabWidget>("pages")->currentIndex() == 3; }, 10'000));
        }
        const QList<QWidget*> stops = tabStopsFrom(find(search));
        EXPECT_GT(stops.size(), 4);
        for (const QWidget* stop : stops) {
            ASSERT_NE(stop, nullptr);
            EXPECT_TRUE(showsItsFocus(stop))
                << stop->metaObject()->className() << " " << stop->objectName().toStdString();
        }
    }
}

// From the search box Tab goes to the list. Shift+F10 and the menu key open the menu of the
// list's current row as a right click on that row does, also where the keyboard moved without
// selecting; its 评价资源 rates that row.
TEST_F(DownloadListKeysTest, TheKeyboardOpensTheCurrentRowsMenu) {
    fetchFourEntries();
    auto* list = find<QTableView>("downloadList");
    ASSERT_NE(list, nullptr);
    find("downloadSearchEdit")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list);

    struct Case {
        int current;
        std::optional<int> selected;
    };
    for (const Case c : {Case{2, 2}, Case{3, 0}, Case{1, std::nullopt}}) {
        SCOPED_TRACE(c.current);
        const auto prepare = [&] {
            QItemSelectionModel* selection = list->selectionModel();
            selection->clearSelection();
            if (c.selected) {
                selection->select(list->model()->index(*c.selected, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            selection->setCurrentIndex(list->model()->index(c.current, 1),
                                       QItemSelectionModel::NoUpdate);
        };
        const auto clicked = quillora::testing::expectKeysOpenTheRowMenu(*list, c.current, prepare);
        EXPECT_EQ(clicked.menu, find<QMenu>("downloadListMenu"));
        EXPECT_EQ(clicked.selectedRows, QList<int>{c.current});
    }

    QStringList opened;
    QObject::connect(find<lists::DownloadListPage>("downloadListPage"),
                     &lists::DownloadListPage::openResourceRequested, window.get(),
                     [&opened](const site::DownloadEntry& entry) { opened.append(entry.name); });
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(list->model()->index(2, 1),
                                            QItemSelectionModel::NoUpdate);
    QTest::keyClick(list, Qt::Key_Menu);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("rateAction"))->trigger();
    menu->close();
    EXPECT_EQ(opened, QStringList{QStringLiteral("C")});
}
