/*
 * Gives the steady clock its wall-clock time, which can jump when the system time is set.
 */
#include "core/posting/SessionClock.h"

#include <QDateTime>

namespace quillora::core {

qint64 SteadyClock::epochMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace quillora::core
