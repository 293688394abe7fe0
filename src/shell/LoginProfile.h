#pragma once

#include <QObject>

class QWebEngineProfile;
class QNetworkCookie;

namespace quillora::site {
class SiteCookieJar;
}

namespace quillora::shell {

// The login browser's persistent profile, whose cookies are the member's login, kept in step
// with the cookie jar of the program's own requests: what the profile kept from earlier runs is
// loaded into the jar at once, cookies the browser sets or removes follow into the jar, and
// cookies the site sets on the program's requests go back into the browser.
class LoginProfile final : public QObject {
    Q_OBJECT
public:
    // `storagePath` overrides where the profile keeps its files (tests); empty for the default.
    LoginProfile(const QString& storageName, site::SiteCookieJar& jar,
                 const QString& storagePath = {}, QObject* parent = nullptr);

    QWebEngineProfile* profile() const { return m_profile; }
    QString cookieDatabasePath() const;

    // Forgets the login: every cookie of the browser and the jar.
    void forgetLogin();

private:
    void loadStoredCookies();
    void takeBrowserCookie(const QNetworkCookie& cookie);

    QWebEngineProfile* m_profile; // child
    site::SiteCookieJar& m_jar;
};

} // namespace quillora::shell
