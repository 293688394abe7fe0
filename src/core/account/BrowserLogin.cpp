#include "core/account/BrowserLogin.h"

#include "core/account/FirefoxProfiles.h"
#include "core/files/SqliteConnection.h"
#include "site/NetscapeCookieFile.h"
#include "site/SiteAddresses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace quillora::core {

namespace {

// Expiry times above this are milliseconds (as newer Firefox versions store them), below it
// seconds: in seconds it lies past the year 5000, in milliseconds in 1973.
constexpr qint64 ExpiryInMilliseconds = 100'000'000'000;

BrowserLogin failure(BrowserLogin::Failure kind, const QString& source,
                     const QString& detail = {}) {
    BrowserLogin login;
    login.failure = kind;
    login.source = source;
    login.detail = detail;
    return login;
}

BrowserLogin siteLogin(const QList<QNetworkCookie>& cookies, const site::SiteAddresses& addresses,
                       const QString& source) {
    BrowserLogin login;
    login.source = source;
    login.cookies = siteCookiesOf(cookies, addresses);
    if (login.cookies.isEmpty()) {
        login.failure = BrowserLogin::Failure::NoSiteCookies;
    }
    return login;
}

// Copies a file Firefox may hold open: read as any reader may (sharing it for reading and
// writing), not with a copy call that asks for more.
std::optional<QString> copyOpenFile(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return source.errorString();
    }
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return target.errorString();
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            return source.errorString();
        }
        if (target.write(chunk) != chunk.size()) {
            return target.errorString();
        }
    }
    return std::nullopt;
}

// The cookies of a copied cookies.sqlite; the copy's folder is writable, so SQLite may bring in
// what its -wal file holds.
std::optional<QList<QNetworkCookie>> readMozCookies(const QString& path, const QDateTime& now,
                                                    QString* error) {
    const SqliteConnection connection(path);
    if (!connection.isOpen()) {
        *error = connection.error();
        return std::nullopt;
    }
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("SELECT host, name, value, path, expiry, isSecure, "
                                   "isHttpOnly FROM moz_cookies"))) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    QList<QNetworkCookie> cookies;
    while (query.next()) {
        QNetworkCookie cookie(query.value(1).toByteArray(), query.value(2).toByteArray());
        cookie.setDomain(query.value(0).toString());
        cookie.setPath(query.value(3).toString());
        cookie.setSecure(query.value(5).toBool());
        cookie.setHttpOnly(query.value(6).toBool());
        if (const qint64 expiry = query.value(4).toLongLong(); expiry > 0) {
            const QDateTime expires = expiry > ExpiryInMilliseconds
                                          ? QDateTime::fromMSecsSinceEpoch(expiry, Qt::UTC)
                                          : QDateTime::fromSecsSinceEpoch(expiry, Qt::UTC);
            if (expires <= now) {
                continue;
            }
            cookie.setExpirationDate(expires);
        }
        cookies.append(cookie);
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    return cookies;
}

} // namespace

QList<QNetworkCookie> siteCookiesOf(const QList<QNetworkCookie>& cookies,
                                    const site::SiteAddresses& addresses) {
    QList<QNetworkCookie> own;
    for (const QNetworkCookie& cookie : cookies) {
        if (addresses.isSiteCookieDomain(cookie.domain())) {
            own.append(cookie);
        }
    }
    return own;
}

BrowserLogin firefoxLogin(const QString& profileFolder, const site::SiteAddresses& addresses,
                          const QDateTime& now) {
    const QString database = profileFolder + QStringLiteral("/cookies.sqlite");
    if (!QFileInfo(database).isFile()) {
        return failure(BrowserLogin::Failure::NoProfile, profileFolder);
    }
    const QTemporaryDir copyFolder;
    if (!copyFolder.isValid()) {
        return failure(BrowserLogin::Failure::Unreadable, database, copyFolder.errorString());
    }
    const QString copy = copyFolder.filePath(QStringLiteral("cookies.sqlite"));
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!suffix.isEmpty() && !QFileInfo::exists(database + suffix)) {
            continue;
        }
        if (const auto error = copyOpenFile(database + suffix, copy + suffix)) {
            return failure(BrowserLogin::Failure::Unreadable, database + suffix, *error);
        }
    }
    QString error;
    const auto cookies = readMozCookies(copy, now, &error);
    if (!cookies) {
        return failure(BrowserLogin::Failure::Unreadable, database, error);
    }
    return siteLogin(*cookies, addresses, database);
}

BrowserLogin defaultFirefoxLogin(const site::SiteAddresses& addresses, const QStringList& folders) {
    const FirefoxInstall firefox = findFirefox(folders);
    if (firefox.folder.isEmpty()) {
        return failure(BrowserLogin::Failure::NoFirefox, folders.value(0));
    }
    if (firefox.profiles.isEmpty()) {
        return failure(BrowserLogin::Failure::NoProfileListed,
                       firefox.folder + QStringLiteral("/profiles.ini"));
    }
    return firefoxLogin(firefox.profiles.first().path, addresses);
}

BrowserLogin cookiesFileLogin(const QString& path, const site::SiteAddresses& addresses,
                              const QDateTime& now) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return failure(BrowserLogin::Failure::Unreadable, path, file.errorString());
    }
    return siteLogin(site::readNetscapeCookies(file.readAll(), now), addresses, path);
}

} // namespace quillora::core
