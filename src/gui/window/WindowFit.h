#pragma once

#include <QRect>
#include <QSize>

class QScrollArea;
class QTabWidget;

namespace quillora::window {

// Room a desktop's frame takes around a window (title bar, borders), which is not known before
// the window is shown: a usual frame's, so the frame too fits.
inline constexpr QSize FrameAllowance{16, 48};

// The client size a window opens at: what its content needs, at least `preferred`, but never
// more than the available area leaves once a frame is added.
QSize fittedSize(QSize needed, QSize preferred, const QRect& available);

// Share of the available area, in per cent, a window opens at when its content needs no more.
inline constexpr int FirstSizePercent = 70;

// The client size a window opens at the first start: FirstSizePercent of the available area (at
// least `smallest`), more where its content needs it, within the available area.
QSize firstClientSize(QSize needed, QSize smallest, const QRect& available);

// The smallest client size: what the content needs to show every control whole, unless the
// screen is smaller (the content then scrolls).
QSize fittedMinimum(QSize needed, const QRect& available);

// Where a window's frame goes so that it lies inside `available`: `frame` as it is when it does,
// otherwise shifted, and cut to the available size when larger.
QRect keptOnScreen(const QRect& frame, const QRect& available);

// From now on only the page shown counts for what `pages` need: a page that needs more room
// than the window has scrolls (in `scroll`, which holds the pages) once it is shown, and the
// others keep the room they fit in.
void sizeByShownPage(QTabWidget& pages, QScrollArea& scroll);

} // namespace quillora::window
