#include "site/SiteSession.h"

namespace quillora::site {

namespace {

QSet<int> portsOf(const SiteAddresses& addresses) {
    QSet<int> ports;
    for (const QString& base :
         {addresses.downloadBase, addresses.loginBase, addresses.personalSpace}) {
        ports.insert(effectivePort(QUrl(base)));
    }
    return ports;
}

} // namespace

SiteSession::SiteSession(SiteAddresses addresses, QObject* parent)
    : QObject(parent)
    , m_addresses(std::move(addresses))
    , m_cookieJar(new SiteCookieJar(portsOf(m_addresses), &m_network)) {
    m_network.setCookieJar(m_cookieJar);
    // Redirects are followed hop by hop by SiteReply.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

} // namespace quillora::site
