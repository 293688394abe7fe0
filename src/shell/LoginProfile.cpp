#include "shell/LoginProfile.h"

#include "shell/ProfileCookieDatabase.h"
#include "site/SiteCookieJar.h"

#include <QDir>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace quillora::shell {

LoginProfile::LoginProfile(const QString& storageName, site::SiteCookieJar& jar,
                           const QString& storagePath, QObject* parent)
    : QObject(parent)
    , m_profile(new QWebEngineProfile(storageName, this))
    , m_jar(jar) {
    if (!storagePath.isEmpty()) {
        m_profile->setPersistentStoragePath(storagePath);
        m_profile->setCachePath(storagePath + QStringLiteral("/cache"));
    }
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    loadStoredCookies();

    QWebEngineCookieStore* store = m_profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &LoginProfile::takeBrowserCookie);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this,
            [this](const QNetworkCookie& cookie) { m_jar.deleteCookie(cookie); });
    connect(&m_jar, &site::SiteCookieJar::cookiesSetBySite, this,
            [store](const QList<QNetworkCookie>& cookies, const QUrl& url) {
                for (const QNetworkCookie& cookie : cookies) {
                    store->setCookie(cookie, url);
                }
            });
}

QString LoginProfile::cookieDatabasePath() const {
    return QDir(m_profile->persistentStoragePath()).filePath(QStringLiteral("Cookies"));
}

void LoginProfile::loadStoredCookies() {
    m_jar.insertCookies(readProfileCookies(cookieDatabasePath()));
}

void LoginProfile::takeBrowserCookie(const QNetworkCookie& cookie) {
    if (!m_jar.updateCookie(cookie)) {
        m_jar.insertCookie(cookie);
    }
}

void LoginProfile::forgetLogin() {
    m_profile->cookieStore()->deleteAllCookies();
    m_jar.clear();
}

} // namespace quillora::shell
