#include "site/SiteSession.h"

namespace quillora::site {

namespace {

QList<QUrl> basesOf(const SiteAddresses& addresses) {
    return {QUrl(addresses.downloadBase), QUrl(addresses.loginBase), QUrl(addresses.personalSpace)};
}

} // namespace

SiteSession::SiteSession(SiteAddresses addresses, QObject* parent)
    : QObject(parent)
    , m_addresses(std::move(addresses))
    , m_cookieJar(new SiteCookieJar(basesOf(m_addresses), &m_network)) {
    m_network.setCookieJar(m_cookieJar);
    // Redirects are followed hop by hop by SiteReply.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

SiteReply* SiteSession::get(const QString& address, const QList<HttpHeader>& headers,
                            QObject* parent) {
    auto* reply = new SiteReply(m_network, address, headers, m_limits, parent);
    // Connected first: whoever listens for a lost login hears of it before the caller reads the
    // answer.
    connect(reply, &SiteReply::finished, this, [this](const SiteAnswer& answer) {
        if (landedOnLoginPage(answer)) {
            Q_EMIT loginLost();
        }
    });
    return reply;
}

bool SiteSession::landedOnLoginPage(const SiteAnswer& answer) const {
    return !answer.failed() && !answer.isHttpError() && m_addresses.isLoginPage(answer.url);
}

} // namespace quillora::site
