#include "run/KeptLogin.h"

#include "site/SiteAddresses.h"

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

ProfileCookies readKeptLogin(const site::SiteAddresses& addresses) {
    return readProfileCookies(profileStoragePath(profileNameFor(addresses)) +
                              QStringLiteral("/Cookies"));
}

} // namespace quillora::run
