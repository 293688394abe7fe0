/*
 * Runs the login program as a child process and turns its standard output into messages. One
 * process exists at a time, and a non-null m_process stands for it. However it finishes,
 * processEnded() reports a single ending, after which start() may be called again.
 */
#include "gui/window/LoginProgram.h"

namespace quillora::window {

LoginProgram::LoginProgram(QObject* parent)
    : QObject(parent) {}

LoginProgram::~LoginProgram() {
    if (m_process != nullptr) {
        m_process->disconnect(this); // a login left unfinished ends with the window
    }
}

void LoginProgram::start(const QString& program, const QStringList& arguments) {
    if (m_process != nullptr) {
        return;
    }
    m_pending.clear();
    m_loggedIn = false;
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &LoginProgram::readOutput);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A process that never started sends no finished signal. Other errors, such as a crash,
        // are left to that signal, as handling them here too would end the login twice.
        if (error == QProcess::FailedToStart) {
            processEnded(Ending::FailedToStart, m_process->errorString());
        }
    });
    connect(
        m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            // The account message may still be unread; without this call a successful login could
            // count as Closed or Crashed.
            readOutput();
            if (m_loggedIn) {
                processEnded(Ending::LoggedIn, {});
            } else if (status == QProcess::NormalExit && exitCode == 1) {
                processEnded(Ending::Closed, {});
            } else {
                // An exit code of 0 without an account message lands here too.
                processEnded(Ending::Crashed, status == QProcess::CrashExit
                                                  ? m_process->errorString()
                                                  : QStringLiteral("退出状态 %1").arg(exitCode));
            }
        });
    m_process->start(program, arguments, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

void LoginProgram::send(const core::LoginMessage& message) {
    if (m_process != nullptr) {
        m_process->write(core::writeLoginMessage(message));
    }
}

void LoginProgram::stop() {
    if (m_process != nullptr) {
        m_process->closeWriteChannel();
    }
}

void LoginProgram::readOutput() {
    m_pending.append(m_process->readAllStandardOutput());
    for (const core::LoginMessage& message : core::takeLoginMessages(m_pending)) {
        m_loggedIn = m_loggedIn || message.kind == core::LoginMessage::Kind::Account;
        Q_EMIT received(message);
    }
}

void LoginProgram::processEnded(Ending ending, const QString& detail) {
    QProcess* process = m_process;
    // Cleared before the signal so that a slot can start the program again; deleteLater() is used
    // because the process may still be emitting.
    m_process = nullptr;
    process->disconnect(this);
    process->deleteLater();
    Q_EMIT ended(ending, detail);
}

} // namespace quillora::window
