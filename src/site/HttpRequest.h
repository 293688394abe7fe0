#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace quillora::site {

struct HttpHeader {
    QByteArray name;
    QByteArray value;
};

// One synchronous GET at a time over the shared network access (and so the shared cookie
// jar). The caller is blocked in a local event loop that excludes user input: the window keeps
// painting and timers keep ticking, but no click reaches a handler mid-request.
//
// Redirects are followed; compressed answers are decompressed; the body is decoded from the
// declared charset (UTF-8 when none). The HTTP status is not looked at: an error page is an
// answer like any other. Every transport failure (name not resolved, refused, reset, no data
// for the transfer time-out, TLS) throws RequestError; nothing is retried.
class HttpRequest {
public:
    static constexpr std::chrono::milliseconds DefaultTransferTimeout{30'000};

    explicit HttpRequest(QNetworkAccessManager& network,
                         std::chrono::milliseconds transferTimeout = DefaultTransferTimeout);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // GETs `address` with `headers` set in the given order and returns the decoded body.
    QString get(const QString& address, const QList<HttpHeader>& headers = {});

private:
    QNetworkAccessManager& m_network;
    std::chrono::milliseconds m_transferTimeout;
};

} // namespace quillora::site
