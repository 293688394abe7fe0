#pragma once

#include <QList>

#include <functional>

class QMainWindow;
class QRect;
class QSize;
class QSettings;
class QWidget;

namespace quillora::window {

struct WindowSettings;

// A window's size and place on the screen, and what its pages keep between runs of the program
// beside them (column widths, the filter, the batch options).
class WindowPlacement final {
public:
    WindowPlacement(QMainWindow& window, const WindowSettings& settings);

    // `page` keeps its state with the window's: saveState(QSettings&), restoreState(const
    // QSettings&).
    template <typename Page> void keepStateOf(Page& page) {
        m_parts.append({[&page](const QSettings& kept) { page.restoreState(kept); },
                        [&page](QSettings& kept) {
                            page.saveState(kept);
                        }});
    }

    // The first size and place: what `pages` need to show every control whole, inside the
    // screen's available area.
    void fitToScreen(const QWidget& pages);
    // The same within `available`, the screen's area a window may take.
    void fitInto(const QWidget& pages, const QRect& available);
    // The kept size and place (back inside the screen) and the pages' state.
    void restore();
    void keep() const;

private:
    // The client size `pages` need, with the window's margins and status bar.
    QSize neededBy(const QWidget& pages) const;
    // A kept or moved window back inside the screen.
    void keepOnScreen();

    struct KeptPart {
        std::function<void(const QSettings&)> restore;
        std::function<void(QSettings&)> keep;
    };

    QMainWindow& m_window;
    const WindowSettings& m_settings;
    QList<KeptPart> m_parts;
};

} // namespace quillora::window
