/*
 * Builds candidate Firefox folders from the user's environment, with one definition of the
 * function compiled per platform.
 */
#include "platform/FirefoxFolder.h"

#include <QDir>
#include <QtGlobal>

namespace quillora::platform {

#if defined(Q_OS_WIN)

QStringList firefoxDataFolders() {
    const QString appData = qEnvironmentVariable("APPDATA");
    if (appData.isEmpty()) {
        // Without APPDATA there is no base to build on, and the path would otherwise come out as
        // /Mozilla/Firefox.
        return {};
    }
    return {QDir::fromNativeSeparators(appData) + QStringLiteral("/Mozilla/Firefox")};
}

#elif defined(Q_OS_MACOS)

QStringList firefoxDataFolders() {
    return {QDir::homePath() + QStringLiteral("/Library/Application Support/Firefox")};
}

#else

QStringList firefoxDataFolders() {
    const QString home = QDir::homePath();
    return {home + QStringLiteral("/.mozilla/firefox"),
            home + QStringLiteral("/snap/firefox/common/.mozilla/firefox"),
            home + QStringLiteral("/.var/app/org.mozilla.firefox/.mozilla/firefox")};
}

#endif

} // namespace quillora::platform
