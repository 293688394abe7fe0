#include "gui/widgets/TabOrder.h"

#include <QWidget>

namespace quillora::widgets {

namespace {

bool takesTab(const QWidget* widget) {
    return (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr;
}

// The region's controls in the order Tab visits them now.
QList<QWidget*> controlsOf(QWidget* region) {
    QList<QWidget*> controls;
    if (takesTab(region)) {
        controls.append(region);
    }
    const QList<QWidget*> inside = region->findChildren<QWidget*>();
    if (inside.isEmpty()) {
        return controls;
    }
    // Walk the focus chain once around from the region: it lists every child in Tab order.
    for (QWidget* next = region->nextInFocusChain(); next != region;
         next = next->nextInFocusChain()) {
        if (region->isAncestorOf(next) && takesTab(next)) {
            controls.append(next);
        }
    }
    return controls;
}

} // namespace

void setTabOrderByRegions(const QList<QWidget*>& regions) {
    QWidget* previous = nullptr;
    for (QWidget* region : regions) {
        for (QWidget* control : controlsOf(region)) {
            if (previous != nullptr) {
                QWidget::setTabOrder(previous, control);
            }
            previous = control;
        }
    }
}

} // namespace quillora::widgets
