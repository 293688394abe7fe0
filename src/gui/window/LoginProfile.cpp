/*
 * Keeps one cookie jar in step with two stores on disk, the login program and a trial of the
 * member's own browser login. The constructor fills the jar from disk; afterwards cookies travel
 * both ways, from the site through keepSiteCookies() to the program and from the program through
 * takeMessage() into the jar. An account message settles a login and clears what was held for the
 * handover. Forgetting is recorded twice, as a flag for this run and as a mark file for later
 * ones.
 */
#include "gui/window/LoginProfile.h"

#include "core/account/KeptLogin.h"
#include "core/account/ProfileCookieDatabase.h"
#include "site/SiteCookieJar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillora::window {

LoginProfile::LoginProfile(const QString& storageName, site::SiteCookieJar& jar,
                           const QString& storagePath, QObject* parent)
    : QObject(parent)
    , m_storageName(storageName)
    , m_storagePath(storagePath.isEmpty() ? defaultStoragePath(storageName) : storagePath)
    , m_jar(jar)
    , m_program(this) {
    connect(&m_jar, &site::SiteCookieJar::cookiesSetBySite, this, &LoginProfile::keepSiteCookies);
    connect(&m_program, &LoginProgram::received, this, &LoginProfile::takeMessage);
    connect(&m_program, &LoginProgram::ended, this, &LoginProfile::loginEnded);
    // Has to be known before the loop, which leaves out the login browser's store when the mark
    // exists.
    m_forgotten = QFile::exists(core::forgottenLoginMark(m_storagePath));
    // An unreadable store (a browser holding it locked, say) counts as no login: the member
    // logs in again. What the browser kept is no login once it was forgotten; a login taken
    // from the member's own browser after that is.
    for (const core::ProfileCookies& kept :
         {m_forgotten ? core::ProfileCookies{} : core::readProfileCookies(cookieDatabasePath()),
          core::readBrowserLogin(m_storagePath)}) {
        if (kept.error) {
            qWarning("%s", qUtf8Printable(*kept.error));
        }
        m_jar.insertCookies(kept.cookies);
    }
}

QString LoginProfile::defaultStoragePath(const QString& storageName) {
    return core::profileStoragePath(storageName);
}

QString LoginProfile::cookieDatabasePath() const {
    return core::profileCookieFile(m_storagePath);
}

void LoginProfile::startLogin(const LoginLaunch& launch) {
    if (m_program.running()) {
        bringLoginToFront();
        return;
    }
    QStringList arguments{QStringLiteral("--profile"),        m_storageName,
                          QStringLiteral("--storage"),        m_storagePath,
                          QStringLiteral("--login-page"),     launch.loginPage,
                          QStringLiteral("--personal-space"), launch.personalSpace};
    if (m_forgotten) {
        arguments << QStringLiteral("--forget");
    }
    // A rectangle without a positive width and height is left out. One at 100, 50 that is 800 wide
    // and 600 high becomes 100,50,800,600.
    if (const QRect& place = launch.geometry; place.isValid()) {
        arguments << QStringLiteral("--place")
                  << QStringLiteral("%1,%2,%3,%4")
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height());
    }
    m_program.start(launch.program, arguments);
    // send() drops messages while no process exists, so this replay has to follow start(). The
    // entries stay in the hash: if the program ends without a login, the next one started gets
    // them again.
    for (const auto& [cookie, url] : std::as_const(m_siteCookies)) {
        m_program.send(core::LoginMessage::siteCookie(cookie, url));
    }
}

// A trial has to end in keepTriedLogin() or dropTriedLogin() before another begins: a second call
// would overwrite the snapshot with the cookies on trial, and the earlier login could not be
// restored.
void LoginProfile::tryBrowserLogin(const QList<QNetworkCookie>& cookies) {
    m_cookiesBeforeTrial = m_jar.cookies();
    m_jar.clear();
    m_jar.insertCookies(cookies);
}

std::optional<QString> LoginProfile::keepTriedLogin() {
    m_cookiesBeforeTrial.clear();
    m_program.stop(); // its window is no longer needed
    // The jar holds the site's cookies only: those tried, as the site may have renewed them.
    return core::keepBrowserLogin(m_storagePath, m_jar.cookies());
}

void LoginProfile::dropTriedLogin() {
    m_jar.clear();
    m_jar.insertCookies(std::exchange(m_cookiesBeforeTrial, {}));
}

void LoginProfile::bringLoginToFront() {
    m_program.send(core::LoginMessage::bringToFront());
}

void LoginProfile::keepSiteCookies(const QList<QNetworkCookie>& cookies, const QUrl& url) {
    for (const QNetworkCookie& cookie : cookies) {
        // A cookie without a domain belongs to the host that set it; using the host keeps cookies
        // of the same name from two hosts apart.
        const QString domain = cookie.domain().isEmpty() ? url.host() : cookie.domain();
        m_siteCookies.insert(QString::fromLatin1(cookie.name()) + u'\n' + domain + u'\n' +
                                 cookie.path(),
                             {cookie, url});
        m_program.send(core::LoginMessage::siteCookie(cookie, url));
    }
}

void LoginProfile::takeMessage(const core::LoginMessage& message) {
    using Kind = core::LoginMessage::Kind;
    switch (message.kind) {
    case Kind::CookieAdded:
        // updateCookie() returns false when the jar has no such cookie to replace; the cookie is
        // then new and gets inserted.
        if (!m_jar.updateCookie(message.cookie)) {
            m_jar.insertCookie(message.cookie);
        }
        break;
    case Kind::CookieRemoved:
        m_jar.deleteCookie(message.cookie);
        break;
    case Kind::Account:
        m_siteCookies.clear();                   // the browser has them
        core::forgetBrowserLogin(m_storagePath); // the newer login is the browser's
        if (m_forgotten) {
            m_forgotten = false;
            QFile::remove(core::forgottenLoginMark(m_storagePath));
        }
        // Emitted last, so a slot already finds the mark dealt with and the held cookies cleared.
        Q_EMIT accountRecognised(message.name, message.points);
        break;
    case Kind::SiteCookie:
    case Kind::BringToFront:
        break; // the window's own messages
    }
}

void LoginProfile::forgetLogin() {
    m_siteCookies.clear();
    m_jar.clear();
    core::forgetBrowserLogin(m_storagePath);
    m_forgotten = true;
    QDir().mkpath(QFileInfo(m_storagePath).path());
    // The constructor checks only that this file exists, so opening it for writing is enough. If
    // that fails, m_forgotten still covers this run.
    QFile mark(core::forgottenLoginMark(m_storagePath));
    if (!mark.open(QIODevice::WriteOnly)) {
        qWarning("cannot keep that the login was forgotten: %s: %s",
                 qUtf8Printable(mark.fileName()), qUtf8Printable(mark.errorString()));
    }
}

} // namespace quillora::window
