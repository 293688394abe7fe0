/*
 * On Windows, changes the console's code page and the C runtime's stream modes, so only output
 * written afterwards is affected.
 */
#include "platform/ConsoleText.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace quillora::platform {

void useUtf8StandardStreams() {
#if defined(Q_OS_WIN)
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

} // namespace quillora::platform
