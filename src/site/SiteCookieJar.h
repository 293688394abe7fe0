#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>

namespace quillora::site {

// The one cookie jar every request shares; open for reading and filling from outside (a
// cookies file, the login browser's store).
class SiteCookieJar final : public QNetworkCookieJar {
    Q_OBJECT
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookies() const { return allCookies(); }
    void clear() { setAllCookies({}); }

    // Stores what an answer from `url` sets, and tells whoever keeps another store in step.
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) override;

Q_SIGNALS:
    void cookiesSetBySite(const QList<QNetworkCookie>& cookies, const QUrl& url);
};

} // namespace quillora::site
