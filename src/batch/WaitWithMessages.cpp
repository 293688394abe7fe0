/*
 * Waits in a local event loop that a single-shot timer or cancel() ends, with every duration
 * scaled first.
 */
#include "batch/WaitWithMessages.h"

#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>

#include <cmath>

namespace quillora::batch {

WaitWithMessages::WaitWithMessages(double timeScale)
    : m_timeScale(timeScale) {}

bool WaitWithMessages::operator()(std::chrono::milliseconds duration) {
    if (m_cancelled) {
        return false;
    }
    QEventLoop loop;
    // Restores m_loop on leaving, so a later cancel() does not reach a destroyed loop.
    const QScopedValueRollback running(m_loop, &loop);
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(scaled(duration));
    loop.exec();
    return !m_cancelled;
}

void WaitWithMessages::cancel() {
    // The flag stays set after the loop quits, so operator() returns false, as do later waits.
    m_cancelled = true;
    if (m_loop != nullptr) {
        m_loop->quit();
    }
}

std::chrono::milliseconds WaitWithMessages::scaled(std::chrono::milliseconds duration) const {
    // Rounds to the nearest millisecond: 25 ms at scale 0.5 is 12.5, giving 13.
    return std::chrono::milliseconds(
        std::llround(static_cast<double>(duration.count()) * m_timeScale));
}

} // namespace quillora::batch
