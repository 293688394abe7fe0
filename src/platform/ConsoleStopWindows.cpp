#include "platform/ConsoleStop.h"

#include <mutex>

#include <windows.h>

namespace quillora::platform {

namespace {

// The system calls the handler on a thread of its own; it reaches the object through this, under
// the lock, so that the object cannot go while a call is posted to it.
struct Listener {
    std::mutex mutex;
    ConsoleStop* target = nullptr;
    HANDLE gone = nullptr; // set once the target is destroyed; kept for the process's life
};

Listener& listener() {
    static Listener instance;
    return instance;
}

// After a close, log-off or shutdown the system ends the program 5 s later at the latest.
constexpr DWORD ClosingGraceMs = 4500;

BOOL WINAPI onConsoleEvent(DWORD event) {
    Listener& state = listener();
    HANDLE gone = nullptr;
    {
        const std::lock_guard lock(state.mutex);
        ConsoleStop* target = state.target;
        if (target == nullptr) {
            return FALSE;
        }
        QMetaObject::invokeMethod(
            target, [target] { Q_EMIT target->received(); }, Qt::QueuedConnection);
        gone = state.gone;
    }
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        return TRUE; // handled: the program goes on to its orderly end
    }
    // Returning ends the program at once: wait for the orderly end first.
    WaitForSingleObject(gone, ClosingGraceMs);
    return TRUE;
}

} // namespace

struct ConsoleStop::Watch {};

ConsoleStop::ConsoleStop(QObject* parent)
    : QObject(parent)
    , m_watch(std::make_unique<Watch>()) {
    Listener& state = listener();
    {
        const std::lock_guard lock(state.mutex);
        if (state.gone == nullptr) {
            state.gone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        } else {
            ResetEvent(state.gone);
        }
        state.target = this;
    }
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

ConsoleStop::~ConsoleStop() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    Listener& state = listener();
    const std::lock_guard lock(state.mutex);
    state.target = nullptr;
    if (state.gone != nullptr) {
        SetEvent(state.gone);
    }
}

} // namespace quillora::platform
