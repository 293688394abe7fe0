#pragma once

#include "gui/window/LoginProgram.h"

#include <QHash>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QRect>
#include <QUrl>

#include <optional>
#include <utility>

namespace quillora::site {
class SiteCookieJar;
}

namespace quillora::window {

// How the login program is started.
struct LoginLaunch {
    QString program;       // its path
    QString loginPage;     // the site's login page
    QString personalSpace; // as the site's name link reads
    QRect geometry;        // where its window opens (over the main window); empty: its default
};

// The member's login as the login browser keeps it in its persistent profile, in step with the
// cookie jar of the program's own requests.
//
// What the profile kept from earlier runs is read from its cookie file into the jar at once (a
// file that cannot be read counts as no login, with a warning in the log). The browser itself
// runs in the login program, started only when the member has to log in: cookies the site set
// on the program's requests are handed to it as it starts (and while it runs), and cookies its
// browser stores or drops follow into the jar.
class LoginProfile final : public QObject {
    Q_OBJECT
public:
    // `storagePath` overrides where the profile keeps its files (tests); empty for the default.
    LoginProfile(const QString& storageName, site::SiteCookieJar& jar,
                 const QString& storagePath = {}, QObject* parent = nullptr);

    QString storagePath() const { return m_storagePath; }
    QString cookieDatabasePath() const;

    // Starts the login program on the site's login page, or brings its window to the front
    // when it runs already.
    void startLogin(const LoginLaunch& launch);
    bool loginRunning() const { return m_program.running(); }
    void bringLoginToFront();

    // Forgets the login: every cookie of the jar now, the browser's when the login program next
    // starts. Until a member logs in again, no later run reads what the browser kept.
    void forgetLogin();

    // A login taken from the member's own browser, on trial: its cookies alone are in the jar
    // until the personal page tells whether they are a login. Then it is kept (in the jar, and
    // for the next runs in a file only the member can read; the reason when that failed) or
    // dropped (the jar as it was before). A login program still running ends once it is kept.
    void tryBrowserLogin(const QList<QNetworkCookie>& cookies);
    std::optional<QString> keepTriedLogin();
    void dropTriedLogin();

    // Where the engine keeps a profile of this name unless told otherwise.
    static QString defaultStoragePath(const QString& storageName);

Q_SIGNALS:
    // The login program's page shows this member logged in; its cookies are in the jar.
    void accountRecognised(const QString& name, const QString& points);
    // The login program ended (after accountRecognised when the member logged in).
    void loginEnded(quillora::window::LoginProgram::Ending ending, const QString& detail);

private:
    void keepSiteCookies(const QList<QNetworkCookie>& cookies, const QUrl& url);
    void takeMessage(const core::LoginMessage& message);

    QString m_storageName;
    QString m_storagePath;
    site::SiteCookieJar& m_jar;
    LoginProgram m_program;
    bool m_forgotten = false;
    QList<QNetworkCookie> m_cookiesBeforeTrial;
    // What the site set on the program's requests since the last login, the latest of each
    // cookie (by name, domain and path): handed to every login program started.
    QHash<QString, std::pair<QNetworkCookie, QUrl>> m_siteCookies;
};

} // namespace quillora::window
