/*
 * Works out where the program finds and keeps its files. Most answers follow one pattern: a path
 * set in the settings wins, and an empty one falls back to a default looked up at each call. The
 * profile name derived from the site's addresses goes into the default path of the last comment
 * and into the kept batch file's path, so it has to be set before either is asked for.
 */
#include "gui/window/ShellSettings.h"

#include "comments/CommentLibrary.h"
#include "core/account/KeptLogin.h"
#include "core/batch/BatchStore.h"
#include "core/files/KeptFile.h"
#include "platform/MemberFolders.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace quillora::shell {

ShellSettings ShellSettings::forSite(const site::SiteAddresses& addresses) {
    ShellSettings settings;
    settings.addresses = addresses;
    settings.profileName = core::profileNameFor(addresses);
    return settings;
}

QString ShellSettings::loginProgramPath() const {
    if (!loginProgram.isEmpty()) {
        return loginProgram;
    }
    return platform::programBesideThis(QStringLiteral("quillora-login"));
}

bool ShellSettings::builtWithLoginProgram() {
    return QUILLORA_WITH_LOGIN_PROGRAM;
}

QString ShellSettings::lastCommentFile() const {
    if (!lastCommentPath.isEmpty()) {
        return lastCommentPath;
    }
    return core::lastCommentPathFor(profileName); // the command line's too
}

// Setting keptBatchFolder moves this folder as a whole, and with it the file keptBatchFile names.
QString ShellSettings::keptAccountFolder() const {
    return keptBatchFolder.isEmpty()
               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
               : keptBatchFolder;
}

QString ShellSettings::keptBatchFile(const QString& account) const {
    return core::BatchStore::pathFor(keptAccountFolder(), profileName, account);
}

// Each call makes a new object that the caller owns; changes are written at the latest when it is
// destroyed. Without a path, the application's organization and program names choose the file, so
// they must be set beforehand.
std::unique_ptr<QSettings> ShellSettings::windowState() const {
    if (windowStatePath.isEmpty()) {
        // An INI file in the member's settings folder on every system (on Windows under
        // %APPDATA%, not the registry).
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QCoreApplication::organizationName(),
                                           QCoreApplication::applicationName());
    }
    return std::make_unique<QSettings>(windowStatePath, QSettings::IniFormat);
}

QString ShellSettings::libraryPath() const {
    return commentLibraryPath.isEmpty() ? comments::CommentLibrary::locateDefault()
                                        : commentLibraryPath;
}

} // namespace quillora::shell
