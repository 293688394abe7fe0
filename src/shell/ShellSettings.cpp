/*
 * Works out the paths and names the window needs from its settings. An override that is filled in
 * wins; an empty one gives way to a default, worked out anew on each call.
 */
#include "shell/ShellSettings.h"

#include "comments/CommentLibrary.h"
#include "run/BatchStore.h"
#include "run/KeptFile.h"
#include "run/KeptLogin.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace quillora::shell {

ShellSettings ShellSettings::forSite(const site::SiteAddresses& addresses) {
    ShellSettings settings;
    settings.addresses = addresses;
    // The last-comment file and the kept batch are looked up by this name, so it has to change
    // together with the addresses.
    settings.profileName = run::profileNameFor(addresses);
    return settings;
}

QString ShellSettings::loginProgramPath() const {
    if (!loginProgram.isEmpty()) {
        return loginProgram;
    }
#ifdef Q_OS_WIN
    // The login program is expected in the same folder as the running program.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quillora-login.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quillora-login");
#endif
}

QString ShellSettings::lastCommentFile() const {
    if (!lastCommentPath.isEmpty()) {
        return lastCommentPath;
    }
    return run::lastCommentPathFor(profileName); // the command line's too
}

QString ShellSettings::keptAccountFolder() const {
    return keptBatchFolder.isEmpty()
               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
               : keptBatchFolder;
}

QString ShellSettings::keptBatchFile(const QString& account) const {
    return run::BatchStore::pathFor(keptAccountFolder(), profileName, account);
}

std::unique_ptr<QSettings> ShellSettings::windowState() const {
    if (windowStatePath.isEmpty()) {
        // Without a path, QSettings picks its place from the organisation and application names
        // set on QCoreApplication. The caller owns the object in either case.
        return std::make_unique<QSettings>();
    }
    return std::make_unique<QSettings>(windowStatePath, QSettings::IniFormat);
}

QString ShellSettings::libraryPath() const {
    return commentLibraryPath.isEmpty() ? comments::CommentLibrary::locateDefault()
                                        : commentLibraryPath;
}

} // namespace quillora::shell
