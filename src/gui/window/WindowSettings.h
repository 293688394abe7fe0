#pragma once

#include "core/account/KeptLogin.h"
#include "site/SiteAddresses.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>

class QSettings;

namespace quillora::window {

// What the window is started with; the defaults are the real site's.
struct WindowSettings {
    site::SiteAddresses addresses = site::SiteAddresses::real();
    // The comment library; empty means "评论列表.ini" in the configuration folder, or beside
    // the executable when only that one exists.
    QString commentLibraryPath;
    // The login browser's persistent profile (its cookies are the member's login).
    QString profileName = core::profileNameFor(addresses);
    // Where that profile keeps its files; empty: the engine's place for a profile of that name.
    QString loginStoragePath;
    std::chrono::milliseconds probeDelay{300};
    // The login program; empty means "quillora-login" beside this program.
    QString loginProgram;
    QString loginProgramPath() const;
    // Where "用浏览器登录" looks for Firefox's profiles.ini; empty: where this system's Firefox
    // keeps it.
    QStringList firefoxFolders;
    // Whether this build has the login program (it needs Qt WebEngine); without it the login
    // page says so and starts nothing.
    bool loginProgramBuilt = builtWithLoginProgram();
    static bool builtWithLoginProgram();

    QUrl forum52pojie{QStringLiteral("https://www.52pojie.cn/")};
    QUrl forumFishC{QStringLiteral("https://fishc.com.cn/")};
    QUrl blogAddress{QStringLiteral("https://github.com/quillora/quillora")};

    // Settings for another site (the local stand-in, a test server): its own profile, so that
    // its login never mixes with the real one.
    static WindowSettings forSite(const site::SiteAddresses& addresses);
    // Settings for the demo's stand-in (at a new port each start): the same profile every time,
    // "demo", with every file of it (login, batch lists, journal, last comment, window state)
    // in demoFolder(), apart from the member's.
    static WindowSettings forDemo(const site::SiteAddresses& addresses);
    // The demo's folder in the program's data folder; the stand-in keeps its state there too.
    static QString demoFolder();
    static QString demoSiteStateFile();
    // The demo stand-in's login as a cookies.txt, written at each start; "用浏览器登录" offers it
    // first, so that a build without the login window logs in to the demo too. Empty outside
    // the demo.
    QString demoLoginCookiesPath;

    // The comment library's path, the default one when none was set.
    QString libraryPath() const;

    // Where the time of the last accepted comment is kept between runs of the program; empty
    // means a file of this profile's in the application data folder.
    QString lastCommentPath;
    QString lastCommentFile() const;

    // Where the window keeps its size, column widths, filter and batch options (an INI file);
    // empty means the program's place for settings.
    QString windowStatePath;
    // Where each account's files are kept between runs (its batch list, its comment journal);
    // empty: the application data folder.
    QString keptBatchFolder;
    QString keptAccountFolder() const;
    QString keptBatchFile(const QString& account) const;
    std::unique_ptr<QSettings> windowState() const;
};

} // namespace quillora::window
