#pragma once

#include <QObject>

#include <memory>

namespace quillora::platform {

// Turns the console's requests to stop into a signal of the event loop, so that a program ends
// in an orderly way: the window closes as by its close box (and the login browser writes its
// cookies), a batch stops after its exchange and keeps its state. POSIX: SIGTERM, SIGINT and
// SIGHUP. Windows: Ctrl+C, Ctrl+Break, closing the console, logging off and shutting down (the
// system waits a few seconds for the program; it ends once this object is gone).
// One at a time in a process.
class ConsoleStop final : public QObject {
    Q_OBJECT
public:
    explicit ConsoleStop(QObject* parent = nullptr);
    ~ConsoleStop() override;

Q_SIGNALS:
    void received();

private:
    struct Watch;
    std::unique_ptr<Watch> m_watch;
};

} // namespace quillora::platform
