#pragma once

#include "core/channel/LoginMessage.h"

#include <QByteArray>
#include <QObject>

#include <memory>

namespace quillora::core {

// The login program's line to the window that started it: messages in on standard input (a
// pipe), out on standard output, one per line. The end of the input means the window is gone.
// Without a pipe on its input (started by hand) it neither reads nor writes. A thread of its own
// waits for the input (a pipe cannot be watched by the event loop on every system); what it
// reads reaches this object through the event loop. One per process.
class LoginChannel final : public QObject {
    Q_OBJECT
public:
    explicit LoginChannel(QObject* parent = nullptr);
    ~LoginChannel() override;

    // Whether a window started the program (its input is a pipe).
    bool connected() const { return m_reader != nullptr; }
    void send(const LoginMessage& message);

Q_SIGNALS:
    void received(const quillora::core::LoginMessage& message);
    // The window closed its end (it quit, or was ended).
    void closed();

private:
    struct Reader;
    void take(const QByteArray& bytes);

    std::shared_ptr<Reader> m_reader; // shared with the reading thread, when the input is a pipe
    QByteArray m_pending;             // a line read in part
    bool m_closed = false;
};

} // namespace quillora::core
