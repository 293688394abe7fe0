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

} // namespace quillora::site
