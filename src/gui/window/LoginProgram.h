#pragma once

#include "core/channel/LoginMessage.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QStringList>

namespace quillora::window {

// The login program while it runs: started with its arguments, spoken to and heard from one
// message per line through its standard input and output.
class LoginProgram final : public QObject {
    Q_OBJECT
public:
    enum class Ending {
        LoggedIn,      // it said who logged in, and ended
        Closed,        // the member closed its window without logging in
        FailedToStart, // it could not be started (`detail`: why)
        Crashed,       // it ended otherwise (`detail`: how)
    };
    Q_ENUM(Ending)

    explicit LoginProgram(QObject* parent = nullptr);
    ~LoginProgram() override;

    // Starts `program`; messages sent before it runs reach it once it does.
    void start(const QString& program, const QStringList& arguments);
    bool running() const { return m_process != nullptr; }
    void send(const core::LoginMessage& message);
    // Ends its input: the program ends as it does when the window goes away.
    void stop();

Q_SIGNALS:
    void received(const core::LoginMessage& message);
    // Once per start, after the last message it sent.
    void ended(quillora::window::LoginProgram::Ending ending, const QString& detail);

private:
    void readOutput();
    void processEnded(Ending ending, const QString& detail);

    QProcess* m_process = nullptr; // child, while it runs
    QByteArray m_pending;          // a line read in part
    bool m_loggedIn = false;
};

} // namespace quillora::window
