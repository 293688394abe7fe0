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
    // Called once an answer has gone out (or the connection ended before it did).
    using Done = std::function<void()>;

    SandboxConnection(QTcpSocket* socket, Handler handler, Done done, QObject* parent);
    ~SandboxConnection() override;

private:
    void readRequests();
    bool takeRequest(ReceivedRequest& request);
    void answer(const ReceivedRequest& request);
    void send(const SandboxResponse& response, const ReceivedRequest& request);

    QTcpSocket* m_socket; // owned (child)
    Handler m_handler;
    Done m_done;
    bool m_answering = false; // an answer is delayed; further requests wait for it
    QByteArray m_buffer;
    bool m_stalled = false;
};

} // namespace quillora::sandbox
