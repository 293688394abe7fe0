/*
 * Derives a profile name from the site's addresses, a storage folder from the name and a cookie
 * file from the folder, then reads the kept login from it.
 */
#include "run/KeptLogin.h"

#include "site/SiteAddresses.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace quillora::run {

QString profileNameFor(const site::SiteAddresses& addresses) {
    if (addresses.downloadBase == site::SiteAddresses::real().downloadBase) {
        return QStringLiteral("quillora");
    }
    QString host = QUrl(addresses.downloadBase).host();
    for (QChar& c : host) {
        if (!c.isLetterOrNumber()) {
            c = u'-';
        }
    }
    return QStringLiteral("site-") + host;
}

QString profileStoragePath(const QString& profileName) {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/QtWebEngine/") + profileName;
}

QString profileCookieFile(const QString& storagePath) {
    return storagePath + QStringLiteral("/Cookies");
}

QString forgottenLoginMark(const QString& storagePath) {
    // The mark lies beside the folder, not in it, so deleting the folder leaves it in place.
    return storagePath + QStringLiteral(".forgotten");
}

ProfileCookies readProfileLogin(const QString& storagePath) {
    // The mark wins over cookies that are still in the file.
    if (QFile::exists(forgottenLoginMark(storagePath))) {
        return {};
    }
    return readProfileCookies(profileCookieFile(storagePath));
}

ProfileCookies readKeptLogin(const site::SiteAddresses& addresses) {
    return readProfileLogin(profileStoragePath(profileNameFor(addresses)));
}

} // namespace quillora::run
