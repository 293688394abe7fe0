/*
 * Computes window sizes and positions that fit a screen, and makes the tab pages count towards the
 * minimum size only while shown. The size functions share one rule: the content's need is applied
 * first and the screen's limit last, so the screen wins.
 */
#include "gui/window/WindowFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QTabWidget>

#include <algorithm>

namespace quillora::window {

namespace {

// An area of 1920x1040 leaves 1904x992; the lower bound keeps tiny areas from giving a size below
// 1x1.
QSize room(const QRect& available) {
    return (available.size() - FrameAllowance).expandedTo({1, 1});
}

} // namespace

QSize fittedSize(QSize needed, QSize preferred, const QRect& available) {
    return needed.expandedTo(preferred).boundedTo(room(available));
}

QSize firstClientSize(QSize needed, QSize smallest, const QRect& available) {
    const QSize share(available.width() * FirstSizePercent / 100,
                      available.height() * FirstSizePercent / 100);
    return fittedSize(needed, share.expandedTo(smallest), available);
}

QSize fittedMinimum(QSize needed, const QRect& available) {
    return needed.boundedTo(room(available));
}

QRect keptOnScreen(const QRect& frame, const QRect& available) {
    QRect kept(frame.topLeft(), frame.size().boundedTo(available.size()));
    // right() is left + width - 1, hence the + 1: on 0..1919 a width of 800 may start at 1120 at
    // most. Cutting the size first keeps the upper bound from falling below the lower, which
    // std::clamp requires.
    kept.moveLeft(std::clamp(kept.left(), available.left(), available.right() - kept.width() + 1));
    kept.moveTop(std::clamp(kept.top(), available.top(), available.bottom() - kept.height() + 1));
    return kept;
}

void sizeByShownPage(QTabWidget& pages, QScrollArea& scroll) {
    // A page whose size policy is ignored adds nothing to the pages' minimum.
    const auto follow = [&pages, &scroll](int shown) {
        for (int index = 0; index < pages.count(); ++index) {
            QWidget* page = pages.widget(index);
            const QSizePolicy::Policy policy =
                index == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            if (page->sizePolicy().horizontalPolicy() != policy) {
                page->setSizePolicy(policy, policy);
            }
        }
        pages.updateGeometry();
        // The scroll area fits the pages to its size anew.
        QCoreApplication::postEvent(&scroll, new QEvent(QEvent::LayoutRequest));
    };
    QObject::connect(&pages, &QTabWidget::currentChanged, &pages, follow);
    // currentChanged comes only with a change, so the page already shown is handled here.
    follow(pages.currentIndex());
}

} // namespace quillora::window
