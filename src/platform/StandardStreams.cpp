/*
 * Uses the process's standard handles directly, through Win32 or POSIX calls. Output still held in
 * a stdio buffer has to be flushed first if it is to keep its place. Both platform halves turn
 * their results into the same values.
 */
#include "platform/StandardStreams.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillora::platform {

#if defined(Q_OS_WIN)

bool standardInputIsPipe() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // A process without standard handles gets null here, a failed lookup INVALID_HANDLE_VALUE.
    return input != nullptr && input != INVALID_HANDLE_VALUE &&
           GetFileType(input) == FILE_TYPE_PIPE;
}

qint64 readStandardInput(char* buffer, qint64 size) {
    DWORD read = 0;
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &read,
                  nullptr)) {
        // The writer closing its end reads as a broken pipe: the end of the input.
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    return read;
}

bool writeStandardOutput(QByteArrayView bytes) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.isEmpty()) {
        DWORD written = 0;
        if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            return false;
        }
        // A write may be partial: after 4 of 10 bytes the loop goes on with the last 6.
        bytes = bytes.sliced(written);
    }
    return true;
}

#else

bool standardInputIsPipe() {
    struct stat input {};
    return ::fstat(STDIN_FILENO, &input) == 0 && S_ISFIFO(input.st_mode);
}

qint64 readStandardInput(char* buffer, qint64 size) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, static_cast<size_t>(size));
        // A signal that interrupts the wait is no error: the read starts again.
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

bool writeStandardOutput(QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), static_cast<size_t>(bytes.size()));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero written counts as a failure, since trying again without progress could loop
        // forever.
        if (n <= 0) {
            return false;
        }
        bytes = bytes.sliced(n);
    }
    return true;
}

#endif

} // namespace quillora::platform
