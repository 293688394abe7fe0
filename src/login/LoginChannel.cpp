#include "login/LoginChannel.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace quillora::login {

LoginChannel::LoginChannel(QObject* parent)
    : QObject(parent) {
    // Started by hand (from a terminal, or with no input at all) there is no window to hear.
    struct stat input {};
    if (::fstat(STDIN_FILENO, &input) != 0 || !S_ISFIFO(input.st_mode)) {
        return;
    }
    m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_input, &QSocketNotifier::activated, this, &LoginChannel::readInput);
}

void LoginChannel::send(const run::LoginMessage& message) {
    if (m_input == nullptr) {
        return; // no window: nobody to hand the cookies to, and no terminal should show them
    }
    const QByteArray line = run::writeLoginMessage(message);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fflush(stdout);
}

void LoginChannel::readInput() {
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (n <= 0) {
        m_input->setEnabled(false);
        Q_EMIT closed();
        return;
    }
    m_pending.append(buffer, n);
    for (const run::LoginMessage& message : run::takeLoginMessages(m_pending)) {
        Q_EMIT received(message);
    }
}

} // namespace quillora::login
