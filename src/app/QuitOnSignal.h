#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop in an orderly way on SIGTERM, SIGINT or SIGHUP, so that the window closes
// as by its close box and the login browser writes its cookies to disk before the program ends.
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
