#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quillora::testing {

// What asking a list for a menu opened: the menu (null: none), where the list asked for it (in
// its viewport), the menu's actions enabled, and the rows selected once it opened.
struct RowMenuOpening {
    QMenu* menu = nullptr;
    QPoint menuPosition; // global
    std::optional<QPoint> at;
    QList<bool> enabled;
    QList<int> selectedRows;
};

// Runs `ask` on `view` and closes the menu it opened, if any.
inline RowMenuOpening openingOf(QAbstractItemView& view, const std::function<void()>& ask) {
    QSignalSpy asked(&view, &QWidget::customContextMenuRequested);
    ask();
    RowMenuOpening opening;
    opening.menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_LE(asked.count(), 1);
    if (!asked.isEmpty()) {
        opening.at = asked.first().first().toPoint();
    }
    if (opening.menu != nullptr) {
        opening.menuPosition = opening.menu->pos();
        for (const QAction* action : opening.menu->actions()) {
            opening.enabled.append(action->isEnabled());
        }
        opening.menu->close();
    }
    for (const QModelIndex& row : view.selectionModel()->selectedRows()) {
        opening.selectedRows.append(row.row());
    }
    return opening;
}

// A right click on `row` of `view`, as the window system gives it: press, release, then the
// context menu event on the viewport.
inline RowMenuOpening rightClick(QAbstractItemView& view, int row) {
    return openingOf(view, [&view, row] {
        QWidget* viewport = view.viewport();
        const QPoint at = view.visualRect(view.model()->index(row, 1)).center();
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    });
}

// `key` with `modifiers` pressed on `view`.
inline RowMenuOpening pressMenuKey(QAbstractItemView& view, Qt::Key key,
                                   Qt::KeyboardModifiers modifiers) {
    return openingOf(view, [&view, key, modifiers] { QTest::keyClick(&view, key, modifiers); });
}

// The keys that open a menu from the keyboard.
struct MenuKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};
inline const QList<MenuKey>& menuKeys() {
    static const QList<MenuKey> keys = {{Qt::Key_F10, Qt::ShiftModifier, "Shift+F10"},
                                        {Qt::Key_Menu, Qt::NoModifier, "Menu"}};
    return keys;
}

// The whole of `row` of `view` on screen, in its viewport.
inline QRect rowRect(const QAbstractItemView& view, int row) {
    QRect whole;
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        whole |= view.visualRect(view.model()->index(row, column));
    }
    return whole & view.viewport()->rect();
}

// With `row` current in `view` (`prepare` sets the list as it was before each try), Shift+F10
// and the menu key open what a right click on that row opens, with the same actions enabled and
// the same rows selected, inside the row on screen. Gives what the right click opened.
inline RowMenuOpening expectKeysOpenTheRowMenu(QAbstractItemView& view, int row,
                                               const std::function<void()>& prepare) {
    prepare();
    const RowMenuOpening clicked = rightClick(view, row);
    for (const MenuKey& key : menuKeys()) {
        SCOPED_TRACE(key.name);
        prepare();
        EXPECT_EQ(view.currentIndex().row(), row);
        const RowMenuOpening pressed = pressMenuKey(view, key.key, key.modifiers);
        EXPECT_EQ(pressed.menu, clicked.menu);
        EXPECT_EQ(pressed.enabled, clicked.enabled);
        EXPECT_EQ(pressed.selectedRows, clicked.selectedRows);
        EXPECT_EQ(pressed.at.has_value(), clicked.at.has_value());
        if (pressed.at) {
            const QRect shown = rowRect(view, row);
            EXPECT_TRUE(shown.contains(*pressed.at))
                << pressed.at->y() << " outside " << shown.top() << ".." << shown.bottom();
        }
        if (pressed.menu != nullptr && pressed.at) {
            EXPECT_EQ(pressed.menuPosition, view.viewport()->mapToGlobal(*pressed.at));
        }
    }
    return clicked;
}

} // namespace quillora::testing
