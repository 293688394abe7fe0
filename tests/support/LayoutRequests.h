#pragma once

#include <QEvent>
#include <QObject>

// Counts the layout requests of what it filters (installed on the application: of every widget).
struct LayoutRequests : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::LayoutRequest ? 1 : 0;
        return false;
    }
};
