#pragma once

#include <QHash>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QUrl>

#include <utility>

class QWebEngineProfile;

namespace quillora::site {
class SiteCookieJar;
}

namespace quillora::shell {

// Where the browser engine keeps its cookie store encrypted (Windows, macOS), the kept login
// cannot be read from the store's file: there the engine starts with the program. Elsewhere
// the file is read and the engine starts only when the member has to log in.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
inline constexpr bool EngineKeepsCookiesEncrypted = true;
#else
inline constexpr bool EngineKeepsCookiesEncrypted = false;
#endif

// The login browser's persistent profile, whose cookies are the member's login, kept in step
// with the cookie jar of the program's own requests.
//
// The browser engine is started only when the login browser is needed: what the profile kept
// from earlier runs is read from its cookie file into the jar at once, without the engine (a file
// that cannot be read counts as no login, with a warning in the log). Once
// the engine runs, cookies the browser sets or removes follow into the jar, and cookies the site
// sets on the program's requests go back into the browser, also those it set before.
class LoginProfile final : public QObject {
    Q_OBJECT
public:
    // `storagePath` overrides where the profile keeps its files (tests); empty for the default.
    LoginProfile(const QString& storageName, site::SiteCookieJar& jar,
                 const QString& storagePath = {}, QObject* parent = nullptr);

    // The browser engine's profile, created on the first call.
    QWebEngineProfile* profile();
    bool engineStarted() const { return m_profile != nullptr; }

    QString storagePath() const { return m_storagePath; }
    QString cookieDatabasePath() const;

    // Forgets the login: every cookie of the browser and the jar.
    void forgetLogin();

    // Where the engine keeps a profile of this name unless told otherwise.
    static QString defaultStoragePath(const QString& storageName);

private:
    void startEngine();
    void takeBrowserCookie(const QNetworkCookie& cookie);
    void keepSiteCookies(const QList<QNetworkCookie>& cookies, const QUrl& url);

    QString m_storageName;
    QString m_storagePath;
    site::SiteCookieJar& m_jar;
    QWebEngineProfile* m_profile = nullptr; // child, once started
    // What the site set on the program's requests before the engine started, the latest of
    // each cookie (by name, domain and path).
    QHash<QString, std::pair<QNetworkCookie, QUrl>> m_siteCookies;
};

} // namespace quillora::shell
