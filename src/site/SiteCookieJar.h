#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QSet>
#include <QString>
#include <QUrl>

namespace quillora::site {

// The one cookie jar every request shares; open for reading and filling from outside (a
// cookies file, the login browser's store).
//
// Beyond the domain, path and secure rules, a cookie goes only to the site's own ports: the
// login never reaches another service on the same host. Only answers from the site's own
// addresses (one of its hosts on one of its ports) set cookies: a redirect through another
// host or port cannot replace the login.
class SiteCookieJar final : public QNetworkCookieJar {
    Q_OBJECT
public:
    // `siteAddresses`: the site's base addresses, whose hosts and ports (443 for https, 80 for
    // http by default) are the site's own.
    explicit SiteCookieJar(const QList<QUrl>& siteAddresses, QObject* parent = nullptr);

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;

    QList<QNetworkCookie> cookies() const { return allCookies(); }
    void clear() { setAllCookies({}); }

    // Inserts many cookies at once in linear time, as insertCookie() would one by one: a cookie
    // replaces the one with the same name, domain and path, and an expired one only removes it.
    void insertCookies(const QList<QNetworkCookie>& cookies);

    // Stores what an answer from `url` sets, and tells whoever keeps another store in step;
    // ignores answers from elsewhere than the site's own addresses.
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) override;

Q_SIGNALS:
    void cookiesSetBySite(const QList<QNetworkCookie>& cookies, const QUrl& url);

private:
    bool isSiteAddress(const QUrl& url) const;

    QSet<QString> m_siteHosts;
    QSet<int> m_sitePorts;
};

// The port a request to `url` goes to.
int effectivePort(const QUrl& url);

} // namespace quillora::site
