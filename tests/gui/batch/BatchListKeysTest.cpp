#include "gui/batch/BatchListView.h"
#include "tests/gui/batch/BatchFixture.h"
#include "tests/support/RowMenus.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

using namespace quillora;
using quillora::testing::MenuKey;
using quillora::testing::menuKeys;
using quillora::testing::pressMenuKey;
using quillora::testing::rowRect;

// The batch list from the keyboard.
class BatchListKeysTest : public BatchFixture {
protected:
    void open(int rows) {
        BatchFixture::open(siteOf(rows));
        ASSERT_EQ(fillFromSite(), rows);
        view = find<batch::BatchListView>("batchList");
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        view->setFocus();
    }

    batch::BatchListView* view = nullptr;
};

// Shift+F10 and the menu key open the menu of the current row as a right click on that row
// does, also on a row the keyboard moved to without selecting it.
TEST_F(BatchListKeysTest, TheKeyboardOpensTheCurrentRowsMenu) {
    open(6);
    struct Case {
        int current;
        int selected;
    };
    for (const Case c : {Case{1, 1}, Case{4, 0}}) {
        SCOPED_TRACE(c.current);
        const auto clicked = quillora::testing::expectKeysOpenTheRowMenu(*view, c.current, [&] {
            view->selectOnly(c.selected);
            view->selectionModel()->setCurrentIndex(view->model()->index(c.current, 1),
                                                    QItemSelectionModel::NoUpdate);
        });
        EXPECT_EQ(clicked.menu, find<QMenu>("batchListMenu"));
        EXPECT_EQ(clicked.selectedRows, QList<int>{c.current});
        EXPECT_EQ(clicked.enabled, QList<bool>{true});
    }
    // The window system's own keyboard menu event (the menu key under X11) comes to the view.
    view->selectionModel()->setCurrentIndex(view->model()->index(3, 1),
                                            QItemSelectionModel::NoUpdate);
    const auto fromSystem = quillora::testing::openingOf(*view, [this] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), view->mapToGlobal(QPoint()));
        QApplication::sendEvent(view, &event);
    });
    EXPECT_EQ(fromSystem.menu, find<QMenu>("batchListMenu"));
    ASSERT_TRUE(fromSystem.at.has_value());
    EXPECT_TRUE(rowRect(*view, 3).contains(*fromSystem.at));
    EXPECT_EQ(fromSystem.selectedRows, QList<int>{3});
}

// A current row scrolled out of sight comes back into it, the menu on it; a current row the
// search hides, and no current row, open nothing.
TEST_F(BatchListKeysTest, TheMenuOpensOnlyOnACurrentRowShown) {
    open(60);
    for (const MenuKey& key : menuKeys()) {
        SCOPED_TRACE(key.name);
        view->selectOnly(55);
        view->scrollToTop();
        ASSERT_TRUE(rowRect(*view, 55).isEmpty());
        const auto pressed = pressMenuKey(*view, key.key, key.modifiers);
        EXPECT_EQ(pressed.menu, find<QMenu>("batchListMenu"));
        ASSERT_TRUE(pressed.at.has_value());
        EXPECT_TRUE(rowRect(*view, 55).contains(*pressed.at));

        find<QLineEdit>("batchSearchEdit")->setText(QStringLiteral("资源 1"));
        ASSERT_TRUE(view->isRowHidden(55));
        view->setFocus();
        EXPECT_EQ(view->currentIndex().row(), 55);
        auto hidden = pressMenuKey(*view, key.key, key.modifiers);
        EXPECT_EQ(hidden.menu, nullptr);
        EXPECT_FALSE(hidden.at.has_value());
        find<QLineEdit>("batchSearchEdit")->clear();

        view->setFocus();
        view->selectionModel()->clear();
        ASSERT_FALSE(view->currentIndex().isValid());
        auto none = pressMenuKey(*view, key.key, key.modifiers);
        EXPECT_EQ(none.menu, nullptr);
        EXPECT_FALSE(none.at.has_value());
    }
}
