/*
 * Keeps the shared cookies within the site by checking requests and answers against the hosts and
 * ports gathered in the constructor. Sending tests the port here and leaves the domain, path and
 * secure rules to QNetworkCookieJar; storing demands a site host and a site port before the base
 * class sees the cookies. insertCookies() is given no address and so makes no such check.
 */
#include "site/SiteCookieJar.h"

#include <QDateTime>
#include <QHash>

#include <optional>

namespace quillora::site {

namespace {

QString identity(const QNetworkCookie& cookie) {
    // The name is raw bytes; in hex it cannot contain the line feed that separates the parts.
    return QString::fromLatin1(cookie.name().toHex()) + u'\n' + cookie.domain() + u'\n' +
           cookie.path();
}

} // namespace

int effectivePort(const QUrl& url) {
    return url.port(url.scheme() == u"https" ? 443 : 80);
}

SiteCookieJar::SiteCookieJar(const QList<QUrl>& siteAddresses, QObject* parent)
    : QNetworkCookieJar(parent) {
    for (const QUrl& address : siteAddresses) {
        m_siteHosts.insert(address.host());
        m_sitePorts.insert(effectivePort(address));
    }
}

bool SiteCookieJar::isSiteAddress(const QUrl& url) const {
    return m_siteHosts.contains(url.host()) && m_sitePorts.contains(effectivePort(url));
}

QList<QNetworkCookie> SiteCookieJar::cookiesForUrl(const QUrl& url) const {
    if (!m_sitePorts.contains(effectivePort(url))) {
        return {};
    }
    return QNetworkCookieJar::cookiesForUrl(url);
}

void SiteCookieJar::insertCookies(const QList<QNetworkCookie>& cookies) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<std::optional<QNetworkCookie>> merged;
    QHash<QString, qsizetype> positions;
    const auto put = [&](const QNetworkCookie& cookie) {
        const bool expired = !cookie.isSessionCookie() && cookie.expirationDate() < now;
        const QString key = identity(cookie);
        const auto found = positions.constFind(key);
        if (found != positions.cend()) {
            // An expired cookie empties the slot but keeps its position, so a later cookie with
            // the same identity fills it again without shifting the others.
            merged[*found] = expired ? std::nullopt : std::optional(cookie);
        } else if (!expired) {
            positions.insert(key, merged.size());
            merged.append(cookie);
        }
    };
    for (const QNetworkCookie& cookie : allCookies()) {
        put(cookie);
    }
    for (const QNetworkCookie& cookie : cookies) {
        put(cookie);
    }
    QList<QNetworkCookie> all;
    all.reserve(merged.size());
    for (const auto& cookie : merged) {
        if (cookie) {
            all.append(*cookie);
        }
    }
    setAllCookies(all);
}

bool SiteCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) {
    if (!isSiteAddress(url)) {
        return false;
    }
    QList<QNetworkCookie> accepted;
    for (QNetworkCookie cookie : cookieList) {
        cookie.normalize(url);
        if (validateCookie(cookie, url)) {
            accepted.append(cookie);
        }
    }
    // The base class gets the list as it came and normalizes it itself; the signal follows, so
    // listeners find the jar already updated.
    const bool any = QNetworkCookieJar::setCookiesFromUrl(cookieList, url);
    if (!accepted.isEmpty()) {
        Q_EMIT cookiesSetBySite(accepted, url);
    }
    return any;
}

} // namespace quillora::site
