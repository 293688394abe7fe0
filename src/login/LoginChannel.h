#pragma once

#include "run/LoginMessage.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace quillora::login {

// The login program's line to the window that started it: messages in on standard input (a
// pipe), out on standard output, one per line. The end of the input means the window is gone.
// Without a pipe on its input (started by hand) it neither reads nor writes.
class LoginChannel final : public QObject {
    Q_OBJECT
public:
    explicit LoginChannel(QObject* parent = nullptr);

    void send(const run::LoginMessage& message);

Q_SIGNALS:
    void received(const run::LoginMessage& message);
    // The window closed its end (it quit, or was ended).
    void closed();

private:
    void readInput();

    QSocketNotifier* m_input = nullptr; // child, when the input is a pipe
    QByteArray m_pending;               // a line read in part
};

} // namespace quillora::login
