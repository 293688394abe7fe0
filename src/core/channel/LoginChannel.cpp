#include "core/channel/LoginChannel.h"

#include "platform/StandardStreams.h"

#include <mutex>
#include <thread>

namespace quillora::core {

// What the reading thread and the channel share: the channel while it lives. The thread, blocked
// in a read, cannot be stopped; it ends with the input, or with the process.
struct LoginChannel::Reader {
    std::mutex mutex;
    LoginChannel* channel = nullptr;
};

LoginChannel::LoginChannel(QObject* parent)
    : QObject(parent) {
    // Started by hand (from a terminal, or with no input at all) there is no window to hear.
    if (!platform::standardInputIsPipe()) {
        return;
    }
    m_reader = std::make_shared<Reader>();
    m_reader->channel = this;
    std::thread([reader = m_reader] {
        char buffer[4096];
        for (;;) {
            const qint64 n = platform::readStandardInput(buffer, sizeof buffer);
            const QByteArray bytes = n > 0 ? QByteArray(buffer, n) : QByteArray();
            // Posted under the lock: the channel cannot go meanwhile, and a call still queued
            // when it goes is dropped with it. An empty piece is the end of the input.
            const std::lock_guard lock(reader->mutex);
            LoginChannel* channel = reader->channel;
            if (channel == nullptr) {
                return;
            }
            QMetaObject::invokeMethod(
                channel, [channel, bytes] { channel->take(bytes); }, Qt::QueuedConnection);
            if (n <= 0) {
                return;
            }
        }
    }).detach();
}

LoginChannel::~LoginChannel() {
    if (m_reader != nullptr) {
        const std::lock_guard lock(m_reader->mutex);
        m_reader->channel = nullptr;
    }
}

void LoginChannel::send(const LoginMessage& message) {
    if (m_reader == nullptr) {
        return; // no window: nobody to hand the cookies to, and no terminal should show them
    }
    platform::writeStandardOutput(writeLoginMessage(message));
}

void LoginChannel::take(const QByteArray& bytes) {
    if (m_closed) {
        return;
    }
    if (bytes.isEmpty()) {
        m_closed = true;
        Q_EMIT closed();
        return;
    }
    m_pending.append(bytes);
    for (const LoginMessage& message : takeLoginMessages(m_pending)) {
        Q_EMIT received(message);
    }
}

} // namespace quillora::core
