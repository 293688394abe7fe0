#pragma once

#include "HttpRequest.h"
#include "SiteAddresses.h"
#include "SiteCookieJar.h"

#include <QNetworkAccessManager>
#include <QObject>

#include <chrono>

namespace quillora::site {

// What every operation on the site shares: the addresses, the network access with its
// connections kept alive between requests, and the one cookie jar.
class SiteSession final : public QObject {
    Q_OBJECT
public:
    explicit SiteSession(SiteAddresses addresses, QObject* parent = nullptr);

    const SiteAddresses& addresses() const { return m_addresses; }
    SiteCookieJar& cookieJar() { return *m_cookieJar; }
    QNetworkAccessManager& network() { return m_network; }

    // The time without any data after which a request gives up (30 s unless changed).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

    // A request object for one operation.
    HttpRequest newRequest() { return HttpRequest(m_network, m_transferTimeout); }

private:
    SiteAddresses m_addresses;
    QNetworkAccessManager m_network;
    SiteCookieJar* m_cookieJar; // owned by m_network
    std::chrono::milliseconds m_transferTimeout = HttpRequest::DefaultTransferTimeout;
};

} // namespace quillora::site
