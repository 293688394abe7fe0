#pragma once

#include "site/SiteReply.h"

#include <QString>

class QNetworkAccessManager;

namespace quillora::site {

class SiteSession;

// A blocking adapter over SiteReply for the command line, which has no window: the caller waits
// in a local event loop. The window never uses it; its operations are driven by SiteReply's
// finished() signal.
class BlockingRequest {
public:
    explicit BlockingRequest(QNetworkAccessManager& network, ExchangeLimits limits = {});
    // Exchanges through the session (SiteSession::get()), which hears of a lost login.
    explicit BlockingRequest(SiteSession& session);
    BlockingRequest(const BlockingRequest&) = delete;
    BlockingRequest& operator=(const BlockingRequest&) = delete;

    // One exchange, failures included in the answer.
    SiteAnswer exchange(const QString& address, const QList<HttpHeader>& headers = {});

    // The decoded body of any answer, error pages included. Throws RequestError when the
    // exchange fails.
    QString get(const QString& address, const QList<HttpHeader>& headers = {});

    // The decoded body of a page the site must serve: throws RequestError also when the site
    // answers with an HTTP error status (4xx, 5xx).
    QString getPage(const QString& address, const QList<HttpHeader>& headers = {});

    // The session its exchanges go through; null when built over a bare network access.
    SiteSession* session() const { return m_session; }

private:
    QNetworkAccessManager& m_network;
    ExchangeLimits m_limits;
    SiteSession* m_session = nullptr;
};

} // namespace quillora::site
