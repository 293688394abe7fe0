#include "SiteCookieJar.h"

namespace quillora::site {

bool SiteCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) {
    QList<QNetworkCookie> accepted;
    for (QNetworkCookie cookie : cookieList) {
        cookie.normalize(url);
        if (validateCookie(cookie, url)) {
            accepted.append(cookie);
        }
    }
    const bool any = QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
    if (!accepted.isEmpty()) {
        Q_EMIT cookiesSetBySite(accepted, url);
    }
    return any;
}

} // namespace quillora::site
