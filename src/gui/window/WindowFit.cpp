#include "gui/window/WindowFit.h"

#include <algorithm>

namespace quillora::window {

namespace {

QSize room(const QRect& available) {
    return (available.size() - FrameAllowance).expandedTo({1, 1});
}

} // namespace

QSize fittedSize(QSize needed, QSize preferred, const QRect& available) {
    return needed.expandedTo(preferred).boundedTo(room(available));
}

QSize fittedMinimum(QSize needed, const QRect& available) {
    return needed.boundedTo(room(available));
}

QRect keptOnScreen(const QRect& frame, const QRect& available) {
    QRect kept(frame.topLeft(), frame.size().boundedTo(available.size()));
    kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() - kept.width() + 1));
    kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() - kept.height() + 1));
    return kept;
}

} // namespace quillora::window
