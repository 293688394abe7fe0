#pragma once

#include "platform/FirefoxFolder.h"

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QStringList>

namespace quillora::site {
struct SiteAddresses;
}

namespace quillora::core {

// The site's login taken from the member's own browser: the site's cookies read from a Firefox
// profile or from a cookies.txt the member exported. Only the site's own cookies are taken
// (SiteAddresses::isSiteCookieDomain); whether they are a login the personal page tells.
struct BrowserLogin {
    enum class Failure {
        None,
        NoFirefox,       // no folder holds a profiles.ini
        NoProfileListed, // profiles.ini lists no profile
        NoProfile,       // the folder is no profile (it holds no cookies.sqlite)
        Unreadable,      // the cookie store or the file cannot be read (`detail`: why)
        NoSiteCookies,   // it holds no cookie of the site
    };

    QList<QNetworkCookie> cookies;
    Failure failure = Failure::None;
    QString source; // the file read, or the folder looked at
    QString detail;

    bool ok() const { return failure == Failure::None; }
};

// The site's cookies in the Firefox profile at `profileFolder`. Firefox holds its cookies.sqlite
// locked while it runs: a copy of it (with its -wal and -shm files) in a temporary folder is
// read, and removed again.
BrowserLogin firefoxLogin(const QString& profileFolder, const site::SiteAddresses& addresses,
                          const QDateTime& now = QDateTime::currentDateTimeUtc());

// The same from Firefox's default profile, the first of `folders` holding a profiles.ini.
BrowserLogin defaultFirefoxLogin(const site::SiteAddresses& addresses,
                                 const QStringList& folders = platform::firefoxDataFolders());

// The site's cookies in a Netscape cookies.txt.
BrowserLogin cookiesFileLogin(const QString& path, const site::SiteAddresses& addresses,
                              const QDateTime& now = QDateTime::currentDateTimeUtc());

// Only the cookies of the site's own domains.
QList<QNetworkCookie> siteCookiesOf(const QList<QNetworkCookie>& cookies,
                                    const site::SiteAddresses& addresses);

} // namespace quillora::core
