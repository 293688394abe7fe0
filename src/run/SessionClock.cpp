/*
 * Reads epoch milliseconds from the system's wall clock, which can be set back.
 */
#include "run/SessionClock.h"

#include <QDateTime>

namespace quillora::run {

qint64 SteadyClock::epochMs() const {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace quillora::run
