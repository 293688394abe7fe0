#include "gui/window/WindowPlacement.h"

#include "gui/window/WindowFit.h"
#include "gui/window/WindowSettings.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

#include <memory>

namespace quillora::window {

namespace {

// The smallest size the window opens at when its pages need no more and the screen has the room.
constexpr QSize ClientSize{731, 490};

} // namespace

WindowPlacement::WindowPlacement(QMainWindow& window, const WindowSettings& settings)
    : m_window(window)
    , m_settings(settings) {}

void WindowPlacement::fitToScreen(const QWidget& pages) {
    const QScreen* shown = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    if (shown == nullptr) {
        m_window.resize(neededBy(pages).expandedTo(ClientSize));
        return;
    }
    fitInto(pages, shown->availableGeometry());
}

QSize WindowPlacement::neededBy(const QWidget& pages) const {
    // What the pages need to show every control whole, with the window's margins and status bar;
    // the member may enlarge it and maximise it, and it is kept. On a screen too small for it
    // (a high scale factor) the pages scroll instead of cutting their captions.
    return pages.minimumSizeHint() + QSize(8, 8 + m_window.statusBar()->sizeHint().height());
}

void WindowPlacement::fitInto(const QWidget& pages, const QRect& available) {
    const QSize needed = neededBy(pages);
    m_window.setMinimumSize(fittedMinimum(needed, available));
    m_window.resize(firstClientSize(needed, ClientSize, available));
    const QRect frame(QPoint(), m_window.size() + FrameAllowance);
    m_window.move(
        keptOnScreen(frame.translated(available.center() - frame.center()), available).topLeft());
}

void WindowPlacement::keepOnScreen() {
    const QScreen* shown = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    if (shown == nullptr) {
        return;
    }
    const QRect available = shown->availableGeometry();
    const QRect frame(m_window.pos(), m_window.size() + FrameAllowance);
    const QRect kept = keptOnScreen(frame, available);
    m_window.resize(kept.size() - FrameAllowance);
    m_window.move(kept.topLeft());
}

void WindowPlacement::restore() {
    const std::unique_ptr<QSettings> kept = m_settings.windowState();
    if (m_window.restoreGeometry(kept->value(QStringLiteral("window/geometry")).toByteArray())) {
        keepOnScreen(); // kept on another screen or at another scale
    }
    for (const KeptPart& part : m_parts) {
        part.restore(*kept);
    }
}

void WindowPlacement::keep() const {
    const std::unique_ptr<QSettings> kept = m_settings.windowState();
    kept->setValue(QStringLiteral("window/geometry"), m_window.saveGeometry());
    for (const KeptPart& part : m_parts) {
        part.keep(*kept);
    }
}

} // namespace quillora::window
