#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillora::run {

// Turns SIGTERM, SIGINT and SIGHUP into a signal of the event loop, so that a program ends in an
// orderly way: the window closes as by its close box (and the login browser writes its cookies),
// a batch stops after its exchange and keeps its state.
class QuitOnSignal final : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

Q_SIGNALS:
    void received();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quillora::run
