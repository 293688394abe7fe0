/*
 * Looks at the effective user, so a setuid-root program counts as root too.
 */
#include "platform/ProcessOwner.h"

#include <QtGlobal>

#if !defined(Q_OS_WIN)
#include <unistd.h>
#endif

namespace quillora::platform {

bool runsAsRoot() {
#if defined(Q_OS_WIN)
    return false;
#else
    return ::geteuid() == 0;
#endif
}

} // namespace quillora::platform
