#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

namespace quillora::sandbox {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the stand-in received it.
struct ReceivedRequest {
    QByteArray method;
    QByteArray target;  // path and query, as sent
    HeaderList headers; // in the order received, names as sent
    QByteArray head;    // the request line and header lines, byte for byte
    QByteArray body;

    QByteArray path() const;                      // the target without its query
    QByteArray header(QByteArrayView name) const; // first value, case-insensitive name
    // The query (or a form body) split into decoded fields ("+" is a space).
    QList<QPair<QString, QString>> formFields(const QByteArray& encoded) const;
    QString queryField(QStringView name) const;
};

// What the stand-in deliberately does wrong for a path.
enum class Fault {
    None,
    Stall,         // never answers
    Drop,          // closes the connection without answering
    CutOffMidBody, // sends half of the body, then closes the connection
    ServerError,   // a 500 error page instead of the page
    Gzip,          // compresses the body with gzip when the client accepts it
    Deflate,       // compresses the body with deflate when the client accepts it
    Gbk,           // sends the page in GBK, declared in the Content-Type
    // The request is handled (a post stored), then:
    DropOnce,            // the connection closes without an answer, this once
    BadGatewayAfterWork, // a 502 error page instead of the answer
    UnknownAfterWork,    // a page that is no answer of the site's
    UriTooLong,          // a 414 instead of handling it at all
};

struct SandboxResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    HeaderList headers;
    QString body;
    Fault fault = Fault::None;
    std::chrono::milliseconds delay{0}; // how long the answer takes
};

// Serialises a response for the wire (faults that change the bytes are applied here).
QByteArray encodeResponse(const SandboxResponse& response, const ReceivedRequest& request,
                          bool keepAlive);

} // namespace quillora::sandbox
