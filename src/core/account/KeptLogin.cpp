#include "core/account/KeptLogin.h"

#include "core/CoreText.h"
#include "platform/UserOnlyFile.h"
#include "site/NetscapeCookieFile.h"
#include "site/SiteAddresses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace quillora::core {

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
    return storagePath + QStringLiteral(".forgotten");
}

QString keptBrowserLoginFile(const QString& storagePath) {
    return storagePath + QStringLiteral(".browser-login");
}

std::optional<QString> keepBrowserLogin(const QString& storagePath,
                                        const QList<QNetworkCookie>& cookies) {
    const QString path = keptBrowserLoginFile(storagePath);
    QDir().mkpath(QFileInfo(path).path());
    return platform::writeUserOnlyFile(path, site::writeNetscapeCookies(cookies));
}

ProfileCookies readBrowserLogin(const QString& storagePath) {
    const QString path = keptBrowserLoginFile(storagePath);
    QString error;
    const std::optional<QByteArray> text = platform::readUserOnlyFile(path, &error);
    if (!text) {
        if (error.isEmpty()) {
            return {};
        }
        return {{}, CoreText::tr("无法读取保存的浏览器登录 %1：%2").arg(path, error)};
    }
    return {site::readNetscapeCookies(*text), std::nullopt};
}

void forgetBrowserLogin(const QString& storagePath) {
    QFile::remove(keptBrowserLoginFile(storagePath));
}

ProfileCookies readProfileLogin(const QString& storagePath) {
    ProfileCookies kept;
    if (!QFile::exists(forgottenLoginMark(storagePath))) {
        kept = readProfileCookies(profileCookieFile(storagePath));
        if (kept.error) {
            return kept;
        }
    }
    ProfileCookies browser = readBrowserLogin(storagePath);
    if (browser.error) {
        return browser;
    }
    kept.cookies += browser.cookies; // the later login
    return kept;
}

ProfileCookies readKeptLogin(const site::SiteAddresses& addresses) {
    return readProfileLogin(profileStoragePath(profileNameFor(addresses)));
}

} // namespace quillora::core
