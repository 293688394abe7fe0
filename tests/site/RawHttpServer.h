#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// A bare HTTP server on the loopback for answers the stand-in never gives: each request's head
// is kept, and `answer` writes whatever it likes to the socket (it may keep writing later).
class RawHttpServer {
public:
    using Answer = std::function<void(const QByteArray& path, QTcpSocket& socket)>;

    explicit RawHttpServer(Answer answer)
        : m_answer(std::move(answer)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }

    // Listens on every loopback name ("127.0.0.1" and "localhost").
    bool listen() { return m_server.listen(QHostAddress::Any); }
    quint16 port() const { return m_server.serverPort(); }
    QString base(const char* host = "127.0.0.1") const {
        return QStringLiteral("http://%1:%2").arg(QString::fromLatin1(host)).arg(port());
    }

    // The head of every request received, in order.
    const QList<QByteArray>& heads() const { return m_heads; }

    static QByteArray response(const QByteArray& status, const QByteArray& body,
                               const QByteArray& extraHeaders = {}) {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nContent-Type: text/html; charset=utf-8\r\n" + extraHeaders + "\r\n" + body;
    }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(&m_server);
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                *buffer += socket->readAll();
                qsizetype end = 0;
                while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
                    const QByteArray head = buffer->left(end + 4);
                    buffer->remove(0, end + 4);
                    m_heads.append(head);
                    const QByteArray path = head.split(' ').value(1);
                    m_answer(path, *socket);
                }
            });
        }
    }

    Answer m_answer;
    QTcpServer m_server;
    QList<QByteArray> m_heads;
};
