/*
 * Keeps the login browser's cookies and the jar of the program's own requests in step.
 * Construction fills the jar, either from the cookie file or, where that is encrypted, through the
 * engine. Until the engine runs, cookies from the site wait in m_siteCookies; startEngine() hands
 * them over, and later ones go straight to the browser's store. In the other direction the store's
 * signals update the jar.
 */
#include "shell/LoginProfile.h"

#include "run/KeptLogin.h"
#include "run/ProfileCookieDatabase.h"
#include "site/SiteCookieJar.h"

#include <QDir>
#include <QStandardPaths>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace quillora::shell {

LoginProfile::LoginProfile(const QString& storageName, site::SiteCookieJar& jar,
                           const QString& storagePath, QObject* parent)
    : QObject(parent)
    , m_storageName(storageName)
    , m_storagePath(storagePath.isEmpty() ? defaultStoragePath(storageName) : storagePath)
    , m_jar(jar) {
    connect(&m_jar, &site::SiteCookieJar::cookiesSetBySite, this, &LoginProfile::keepSiteCookies);
    if constexpr (EngineKeepsCookiesEncrypted) {
        // The kept login can be read only through the engine: it starts at once.
        startEngine();
        // The store reports the kept cookies through cookieAdded, which startEngine() has
        // connected by now, so they reach the jar by way of takeBrowserCookie().
        m_profile->cookieStore()->loadAllCookies();
    } else {
        // An unreadable store (a browser holding it locked, say) counts as no login: the member
        // logs in again.
        const run::ProfileCookies kept = run::readProfileCookies(cookieDatabasePath());
        // An error is only logged; construction goes on with whatever cookies came back.
        if (kept.error) {
            qWarning("%s", qUtf8Printable(*kept.error));
        }
        m_jar.insertCookies(kept.cookies);
    }
}

QString LoginProfile::defaultStoragePath(const QString& storageName) {
    return run::profileStoragePath(storageName);
}

QString LoginProfile::cookieDatabasePath() const {
    return QDir(m_storagePath).filePath(QStringLiteral("Cookies"));
}

QWebEngineProfile* LoginProfile::profile() {
    if (m_profile == nullptr) {
        startEngine();
    }
    return m_profile;
}

void LoginProfile::startEngine() {
    m_profile = new QWebEngineProfile(m_storageName, this);
    // The same folder that cookieDatabasePath() points into, so the engine and the file reader use
    // one store, also when the path was overridden.
    m_profile->setPersistentStoragePath(m_storagePath);
    m_profile->setCachePath(m_storagePath + QStringLiteral("/cache"));
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);

    QWebEngineCookieStore* store = m_profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &LoginProfile::takeBrowserCookie);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this,
            [this](const QNetworkCookie& cookie) { m_jar.deleteCookie(cookie); });
    // The store applies these after it has loaded its file, so they win over what it kept.
    for (const auto& [cookie, url] : std::as_const(m_siteCookies)) {
        store->setCookie(cookie, url);
    }
    // From here on m_profile is set and keepSiteCookies() no longer fills this list.
    m_siteCookies.clear();
}

void LoginProfile::keepSiteCookies(const QList<QNetworkCookie>& cookies, const QUrl& url) {
    for (const QNetworkCookie& cookie : cookies) {
        if (m_profile != nullptr) {
            m_profile->cookieStore()->setCookie(cookie, url);
        } else {
            // A cookie that names no domain belongs to the host that set it. Using that host in
            // the key keeps cookies of the same name from different hosts apart, and a newer value
            // replaces the older one under the same key.
            const QString domain = cookie.domain().isEmpty() ? url.host() : cookie.domain();
            m_siteCookies.insert(QString::fromLatin1(cookie.name()) + u'\n' + domain + u'\n' +
                                     cookie.path(),
                                 {cookie, url});
        }
    }
}

void LoginProfile::takeBrowserCookie(const QNetworkCookie& cookie) {
    // Insertion is the fallback for a cookie the jar does not hold yet.
    if (!m_jar.updateCookie(cookie)) {
        m_jar.insertCookie(cookie);
    }
}

void LoginProfile::forgetLogin() {
    // Must come before profile(), which may start the engine and would then write these waiting
    // cookies into the store.
    m_siteCookies.clear();
    profile()->cookieStore()->deleteAllCookies();
    m_jar.clear();
}

} // namespace quillora::shell
