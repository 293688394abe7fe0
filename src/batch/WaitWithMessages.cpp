#include "batch/WaitWithMessages.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace quillora::batch {

WaitWithMessages::WaitWithMessages(const bool& stop, double timeScale)
    : m_stop(stop)
    , m_timeScale(timeScale) {}

bool WaitWithMessages::operator()(std::chrono::milliseconds duration) const {
    if (m_stop) {
        return false;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Whatever set the flag was an event; the loop looks at the flag each time it has handled
    // its events and is about to sleep, so no polling is needed.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (m_stop) {
                loop.quit();
            }
        });
    }
    deadline.start(scaled(duration));
    loop.exec();
    return !m_stop;
}

std::chrono::milliseconds WaitWithMessages::scaled(std::chrono::milliseconds duration) const {
    return std::chrono::milliseconds(
        std::llround(static_cast<double>(duration.count()) * m_timeScale));
}

} // namespace quillora::batch
