#pragma once

#include <QObject>
#include <QPoint>

#include <optional>

class QAbstractItemView;

namespace quillora::widgets {

// Where a menu opened from the keyboard on `view` shows, in its viewport's coordinates: on the
// current row's current cell (or the row's first cell shown when that one's column is hidden).
// None while the view has no current row, or that row is hidden or out of sight.
std::optional<QPoint> keyboardMenuPosition(const QAbstractItemView& view);

// Shift+F10 and the menu key on an item view do what a right click on its current row does:
// that row is selected as the click would select it, scrolled into sight, and the view gets the
// context menu event the click would give it, at the row's cell. Without a current row shown,
// nothing opens. It lives as long as the view.
class KeyboardRowMenu final : public QObject {
    Q_OBJECT
public:
    explicit KeyboardRowMenu(QAbstractItemView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether `event` is a key press that asks for a context menu.
    static bool asksForMenu(const QEvent& event);
    void openMenu();

    QAbstractItemView& m_view;
    bool m_opening = false; // while the view has the event this sent
};

} // namespace quillora::widgets
