#pragma once

#include "sandbox/SandboxHttp.h"

#include <QObject>

#include <functional>

class QTcpSocket;

namespace quillora::sandbox {

// One client connection: reads requests one after another (keep-alive) and writes the
// answers the handler gives.
class SandboxConnection final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<SandboxResponse(const ReceivedRequest&)>;

    SandboxConnection(QTcpSocket* socket, Handler handler, QObject* parent);

private:
    void readRequests();
    bool takeRequest(ReceivedRequest& request);
    void answer(const ReceivedRequest& request);
    void resetConnection();

    QTcpSocket* m_socket; // owned (child)
    Handler m_handler;
    QByteArray m_buffer;
    bool m_stalled = false;
};

} // namespace quillora::sandbox
