#pragma once

#include "site/BlockingRequest.h"
#include "site/SiteAddresses.h"
#include "site/SiteCookieJar.h"
#include "site/SiteReply.h"

#include <QNetworkAccessManager>
#include <QObject>

#include <chrono>

namespace quillora::site {

// What every operation on the site shares: the addresses, the network access with its
// connections kept alive between requests, the one cookie jar, and the limits of an exchange.
class SiteSession final : public QObject {
    Q_OBJECT
public:
    explicit SiteSession(SiteAddresses addresses, QObject* parent = nullptr);

    const SiteAddresses& addresses() const { return m_addresses; }
    SiteCookieJar& cookieJar() { return *m_cookieJar; }
    QNetworkAccessManager& network() { return m_network; }

    const ExchangeLimits& limits() const { return m_limits; }
    void setLimits(const ExchangeLimits& limits) { m_limits = limits; }
    // The time without any data after which an exchange gives up (30 s unless changed).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_limits.idleTimeout = timeout; }

    // Starts one GET exchange; the reply deletes itself once finished (see SiteReply). An
    // answer that landed on the login page emits loginLost() before the caller hears of it.
    SiteReply* get(const QString& address, const QList<HttpHeader>& headers = {},
                   QObject* parent = nullptr);

    // A blocking request object for one operation; its exchanges go through get().
    BlockingRequest blockingRequest() { return BlockingRequest(*this); }

    // The exchange was sent on to the site's login page (and the page itself arrived).
    bool landedOnLoginPage(const SiteAnswer& answer) const;
    // A reader of an answer found it says the member is not logged in (a post refused for want
    // of a login): loginLost().
    void reportLoginLost() { Q_EMIT loginLost(); }

Q_SIGNALS:
    // An exchange landed on the login page or was answered "not logged in".
    void loginLost();

private:
    SiteAddresses m_addresses;
    QNetworkAccessManager m_network;
    SiteCookieJar* m_cookieJar; // owned by m_network
    ExchangeLimits m_limits;
};

} // namespace quillora::site
