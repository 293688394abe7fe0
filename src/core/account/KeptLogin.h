#pragma once

#include "core/account/ProfileCookieDatabase.h"

#include <QString>

namespace quillora::site {
struct SiteAddresses;
}

namespace quillora::core {

// The login the window's browser keeps for a site, as the command line reads it too.

// The browser profile's name: "quillora" for the real site, "site-HOST" for another one, so
// that a stand-in's login never mixes with the real one.
QString profileNameFor(const site::SiteAddresses& addresses);

// Where the browser engine keeps a profile of that name (the program's data folder).
QString profileStoragePath(const QString& profileName);

// The browser's cookie file in a profile's folder.
QString profileCookieFile(const QString& storagePath);

// The mark beside a profile's folder that its login was forgotten: until a member logs in
// again, what the browser kept there is no login.
QString forgottenLoginMark(const QString& storagePath);

// Where a login taken from the member's own browser is kept beside a profile's folder: a file
// only the member can read (on Windows protected for the member's account).
QString keptBrowserLoginFile(const QString& storagePath);

// Keeps the site's cookies of a login taken from the member's browser; the reason when they
// could not be kept.
std::optional<QString> keepBrowserLogin(const QString& storagePath,
                                        const QList<QNetworkCookie>& cookies);

// The login kept from the member's browser (none and no error when there is none), or why it
// could not be read.
ProfileCookies readBrowserLogin(const QString& storagePath);

// Forgets the login kept from the member's browser.
void forgetBrowserLogin(const QString& storagePath);

// The cookies a profile kept (read-only): the browser's store unless its login was forgotten,
// then the login kept from the member's browser; none and no error when there is neither, or
// why one could not be read.
ProfileCookies readProfileLogin(const QString& storagePath);

// The cookies the profile kept for the site (read-only; none and no error when there is no
// profile), or why its store could not be read.
ProfileCookies readKeptLogin(const site::SiteAddresses& addresses);

} // namespace quillora::core
