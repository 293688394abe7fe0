/*
 * Turns the bytes of one socket into requests, hands them to the handler and writes back the
 * answers in the order the requests came. Incoming data goes into a buffer, from which complete
 * requests are cut one by one. A delayed answer or a stall halts that loop, and the timer of a
 * delayed answer starts it again. The done callback runs once for each answer, on sending or, if
 * the connection dies during the delay, on destruction.
 */
#include "sandbox/SandboxConnection.h"

#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

namespace quillora::sandbox {

namespace {

constexpr qsizetype maxHeadSize = 64 * 1024;

} // namespace

SandboxConnection::SandboxConnection(QTcpSocket* socket, Handler handler, Done done,
                                     QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_handler(std::move(handler))
    , m_done(std::move(done)) {
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &SandboxConnection::readRequests);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // Bytes that arrived before the connect above have already had their readyRead, so they are
    // picked up here; the handler may thus run inside the constructor.
    readRequests();
}

bool SandboxConnection::takeRequest(ReceivedRequest& request) {
    const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return false;
    }
    const QByteArray head = m_buffer.left(headEnd + 4);
    const QList<QByteArray> lines = head.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request = {};
    request.head = head;
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
    }
    const qsizetype bodySize = request.header("Content-Length").toLongLong();
    // Until the whole body is there the buffer stays untouched, and the head is parsed again on
    // the next data. With a head of 120 bytes and a Content-Length of 30, 150 bytes are needed;
    // byte 151 starts the next request.
    if (m_buffer.size() < head.size() + bodySize) {
        return false;
    }
    request.body = m_buffer.mid(head.size(), bodySize);
    m_buffer.remove(0, head.size() + bodySize);
    return true;
}

SandboxConnection::~SandboxConnection() {
    if (m_answering) {
        m_done();
    }
}

void SandboxConnection::readRequests() {
    if (m_stalled || m_answering) {
        return;
    }
    m_buffer += m_socket->readAll();
    ReceivedRequest request;
    // An answer may stall, be delayed or close the socket, so all three are checked again before
    // each further request.
    while (!m_stalled && !m_answering && m_socket->state() == QAbstractSocket::ConnectedState &&
           takeRequest(request)) {
        answer(request);
    }
    if (m_buffer.size() > maxHeadSize) {
        m_socket->abort();
    }
}

void SandboxConnection::answer(const ReceivedRequest& request) {
    const SandboxResponse response = m_handler(request);
    if (response.delay.count() > 0) {
        m_answering = true;
        // With this as context the timer dies with the connection; the copies outlive the caller's
        // request.
        QTimer::singleShot(response.delay, this, [this, response, request] {
            m_answering = false;
            send(response, request);
            readRequests();
        });
        return;
    }
    send(response, request);
}

void SandboxConnection::send(const SandboxResponse& response, const ReceivedRequest& request) {
    const auto done = qScopeGuard([this] { m_done(); });
    const bool keepAlive = request.header("Connection").toLower() != "close";
    switch (response.fault) {
    case Fault::Stall:
        m_stalled = true; // the socket stays open and silent until the client gives up
        return;
    case Fault::Drop:
        m_socket->disconnectFromHost();
        return;
    case Fault::CutOffMidBody: {
        const QByteArray bytes = encodeResponse(response, request, keepAlive);
        // For 200 bytes of head and 101 of body, 250 bytes go out.
        const qsizetype bodyStart = bytes.indexOf("\r\n\r\n") + 4;
        // Half the body, then the connection closes. The close follows the data in the stream, so
        // the client always reads the first half before it learns of the end (a reset could
        // overtake unread data and look like no answer at all, which is Fault::Drop).
        m_socket->write(bytes.left(bodyStart + (bytes.size() - bodyStart) / 2));
        m_stalled = true;
        m_socket->disconnectFromHost();
        return;
    }
    default:
        break;
    }
    m_socket->write(encodeResponse(response, request, keepAlive));
    if (!keepAlive) {
        m_socket->disconnectFromHost();
    }
}

} // namespace quillora::sandbox
