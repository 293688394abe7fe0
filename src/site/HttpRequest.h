#pragma once

#include "site/SiteReply.h"

#include <QString>

class QNetworkAccessManager;

namespace quillora::site {

// A blocking adapter over SiteReply for the command line and the operations that still run
// their exchanges one after another: the caller waits in a local event loop that excludes
// user input (the window keeps painting, timers keep ticking, no click reaches a handler).
class HttpRequest {
public:
    explicit HttpRequest(QNetworkAccessManager& network, ExchangeLimits limits = {});
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // One exchange, failures included in the answer.
    SiteAnswer exchange(const QString& address, const QList<HttpHeader>& headers = {});

    // The decoded body of any answer, error pages included. Throws RequestError when the
    // exchange fails.
    QString get(const QString& address, const QList<HttpHeader>& headers = {});

    // The decoded body of a page the site must serve: throws RequestError also when the site
    // answers with an HTTP error status (4xx, 5xx).
    QString getPage(const QString& address, const QList<HttpHeader>& headers = {});

private:
    QNetworkAccessManager& m_network;
    ExchangeLimits m_limits;
};

// Throws RequestError when the answer failed or carries an HTTP error status.
void requirePage(const SiteAnswer& answer);

} // namespace quillora::site
