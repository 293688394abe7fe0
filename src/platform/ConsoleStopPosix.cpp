#include "platform/ConsoleStop.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the pair the signal handler wakes the event loop with; a signal handler can
// only reach a plain integer.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

namespace quillora::platform {

struct ConsoleStop::Watch {
    QSocketNotifier* notifier = nullptr; // child of the ConsoleStop
};

ConsoleStop::ConsoleStop(QObject* parent)
    : QObject(parent)
    , m_watch(std::make_unique<Watch>()) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    m_watch->notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_watch->notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(signalPipe[0], &byte, 1);
        Q_EMIT received();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : StopSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

ConsoleStop::~ConsoleStop() {
    for (const int signal : StopSignals) {
        std::signal(signal, SIG_DFL);
    }
    for (int& end : signalPipe) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

} // namespace quillora::platform
