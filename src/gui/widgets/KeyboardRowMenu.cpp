#include "gui/widgets/KeyboardRowMenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace quillora::widgets {

namespace {

// The cell of `current`'s row shown on screen: its own, or the first of the row that is.
QRect shownCellOf(const QAbstractItemView& view, const QModelIndex& current) {
    const QRect own = view.visualRect(current);
    if (!own.isEmpty()) {
        return own;
    }
    const QAbstractItemModel* model = current.model();
    for (int column = 0; column < model->columnCount(current.parent()); ++column) {
        const QRect cell = view.visualRect(current.siblingAtColumn(column));
        if (!cell.isEmpty()) {
            return cell;
        }
    }
    return {};
}

} // namespace

std::optional<QPoint> keyboardMenuPosition(const QAbstractItemView& view) {
    const QModelIndex current = view.currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    const QRect cell = shownCellOf(view, current) & view.viewport()->rect();
    if (cell.isEmpty()) {
        return std::nullopt;
    }
    return cell.center();
}

KeyboardRowMenu::KeyboardRowMenu(QAbstractItemView& view)
    : QObject(&view)
    , m_view(view) {
    view.installEventFilter(this);
}

bool KeyboardRowMenu::asksForMenu(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(event);
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

bool KeyboardRowMenu::eventFilter(QObject* watched, QEvent* event) {
    // The window system's own keyboard menu event (the menu key on X11, Shift+F10 on Windows)
    // comes to the view at the text cursor's place, which an item view does not have.
    const bool systemMenu =
        event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    if (watched == &m_view && !m_opening && (asksForMenu(*event) || systemMenu)) {
        openMenu();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardRowMenu::openMenu() {
    const QModelIndex current = m_view.currentIndex();
    if (!current.isValid()) {
        return;
    }
    m_view.scrollTo(current);
    const std::optional<QPoint> at = keyboardMenuPosition(m_view);
    if (!at) {
        return;
    }
    // A right click on a row not selected selects it alone; one on a selected row keeps the
    // selection.
    QItemSelectionModel* selection = m_view.selectionModel();
    if (m_view.selectionMode() != QAbstractItemView::NoSelection && selection != nullptr &&
        !selection->isSelected(current)) {
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (m_view.selectionBehavior() == QAbstractItemView::SelectRows) {
            flags |= QItemSelectionModel::Rows;
        } else if (m_view.selectionBehavior() == QAbstractItemView::SelectColumns) {
            flags |= QItemSelectionModel::Columns;
        }
        selection->select(current, flags);
    }
    QWidget* viewport = m_view.viewport();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, *at, viewport->mapToGlobal(*at),
                           QApplication::keyboardModifiers());
    // A list without a menu of its own ignores the event, which then goes on to the view and its
    // parents as a right click's does.
    m_opening = true;
    QApplication::sendEvent(viewport, &menu);
    m_opening = false;
}

} // namespace quillora::widgets
