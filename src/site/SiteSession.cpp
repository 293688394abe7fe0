#include "SiteSession.h"

namespace quillora::site {

SiteSession::SiteSession(SiteAddresses addresses, QObject* parent)
    : QObject(parent)
    , m_addresses(std::move(addresses))
    , m_cookieJar(new SiteCookieJar(&m_network)) {
    m_network.setCookieJar(m_cookieJar);
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

} // namespace quillora::site
