/*
 * Sets one socket option through either socket API, whose calls differ in descriptor and pointer
 * types.
 */
#include "platform/SocketReset.h"

#if defined(Q_OS_WIN)
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace quillora::platform {

bool resetOnClose(qintptr descriptor) {
    // On, with zero seconds: unsent data is discarded at close.
    const linger hard{1, 0};
#if defined(Q_OS_WIN)
    return ::setsockopt(static_cast<SOCKET>(descriptor), SOL_SOCKET, SO_LINGER,
                        reinterpret_cast<const char*>(&hard), sizeof hard) == 0;
#else
    return ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_LINGER, &hard, sizeof hard) ==
           0;
#endif
}

} // namespace quillora::platform
