/*
 * Builds the settings for another site or for the demo, and turns settings that may be empty into
 * usable paths. The path methods share one rule: a value that was set wins, and an empty one is
 * looked up or derived at the time of the call. A later change to profileName or keptBatchFolder
 * therefore changes what the next call returns.
 */
#include "gui/window/WindowSettings.h"

#include "comments/CommentLibrary.h"
#include "core/account/KeptLogin.h"
#include "core/batch/BatchStore.h"
#include "core/files/KeptFile.h"
#include "platform/MemberFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace quillora::window {

WindowSettings WindowSettings::forSite(const site::SiteAddresses& addresses) {
    WindowSettings settings;
    settings.addresses = addresses;
    // The member's default was worked out from the real addresses when the object was built.
    // Assigning other addresses does not refresh it, so the name is derived again.
    settings.profileName = core::profileNameFor(addresses);
    return settings;
}

WindowSettings WindowSettings::forDemo(const site::SiteAddresses& addresses) {
    WindowSettings settings;
    settings.addresses = addresses;
    settings.profileName = QStringLiteral("demo");
    // These lines only form paths; the folder itself is not created here.
    const QDir folder(demoFolder());
    settings.loginStoragePath = folder.filePath(QStringLiteral("login"));
    settings.lastCommentPath = folder.filePath(QStringLiteral("last-comment.txt"));
    settings.windowStatePath = folder.filePath(QStringLiteral("window.ini"));
    settings.keptBatchFolder = folder.path();
    settings.demoLoginCookiesPath = folder.filePath(QStringLiteral("demo-login-cookies.txt"));
    return settings;
}

QString WindowSettings::demoFolder() {
    // This location includes the organisation and application names, so both must be set before
    // the first call.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/demo");
}

QString WindowSettings::demoSiteStateFile() {
    return QDir(demoFolder()).filePath(QStringLiteral("site-state.json"));
}

QString WindowSettings::loginProgramPath() const {
    if (!loginProgram.isEmpty()) {
        return loginProgram;
    }
    return platform::programBesideThis(QStringLiteral("quillora-login"));
}

bool WindowSettings::builtWithLoginProgram() {
    return QUILLORA_WITH_LOGIN_PROGRAM;
}

QString WindowSettings::lastCommentFile() const {
    if (!lastCommentPath.isEmpty()) {
        return lastCommentPath;
    }
    return core::lastCommentPathFor(profileName); // the command line's too
}

QString WindowSettings::keptAccountFolder() const {
    return keptBatchFolder.isEmpty()
               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
               : keptBatchFolder;
}

QString WindowSettings::keptBatchFile(const QString& account) const {
    return core::BatchStore::pathFor(keptAccountFolder(), profileName, account);
}

// Each call opens a new QSettings that the caller owns. Values written to it reach the file at the
// latest when it is destroyed.
std::unique_ptr<QSettings> WindowSettings::windowState() const {
    if (windowStatePath.isEmpty()) {
        // An INI file in the member's settings folder on every system (on Windows under
        // %APPDATA%, not the registry).
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QCoreApplication::organizationName(),
                                           QCoreApplication::applicationName());
    }
    return std::make_unique<QSettings>(windowStatePath, QSettings::IniFormat);
}

QString WindowSettings::libraryPath() const {
    return commentLibraryPath.isEmpty() ? comments::CommentLibrary::locateDefault()
                                        : commentLibraryPath;
}

} // namespace quillora::window
