#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QSet>
#include <QUrl>

namespace quillora::site {

// The one cookie jar every request shares; open for reading and filling from outside (a
// cookies file, the login browser's store).
//
// Beyond the domain, path and secure rules, a cookie goes only to the site's own ports: the
// login never reaches another service on the same host.
class SiteCookieJar final : public QNetworkCookieJar {
    Q_OBJECT
public:
    // `sitePorts`: the ports of the site's addresses (443 for https, 80 for http by default).
    explicit SiteCookieJar(QSet<int> sitePorts, QObject* parent = nullptr);

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;

    QList<QNetworkCookie> cookies() const { return allCookies(); }
    void clear() { setAllCookies({}); }

    // Inserts many cookies at once in linear time, as insertCookie() would one by one: a cookie
    // replaces the one with the same name, domain and path, and an expired one only removes it.
    void insertCookies(const QList<QNetworkCookie>& cookies);

    // Stores what an answer from `url` sets, and tells whoever keeps another store in step.
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) override;

Q_SIGNALS:
    void cookiesSetBySite(const QList<QNetworkCookie>& cookies, const QUrl& url);

private:
    QSet<int> m_sitePorts;
};

// The port a request to `url` goes to.
int effectivePort(const QUrl& url);

} // namespace quillora::site
