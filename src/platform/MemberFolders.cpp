/*
 * Asks Qt for the user's settings path and this program's folder, with one definition of each
 * function per platform. Nothing here creates a folder or checks that a path exists.
 */
#include "platform/MemberFolders.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace quillora::platform {

#if defined(Q_OS_WIN)

QString memberSettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString programBesideThis(const QString& name) {
    // The name must come without its suffix.
    return QCoreApplication::applicationDirPath() + u'/' + name + QStringLiteral(".exe");
}

#else

QString memberSettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString programBesideThis(const QString& name) {
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

#endif

} // namespace quillora::platform
