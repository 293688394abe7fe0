#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkCookie>

namespace quillora::site {

// Reads the cookies.txt format that curl and browser exports write: one cookie per line,
// seven tab-separated fields (domain, include-subdomains, path, secure, expiry, name, value);
// "#HttpOnly_" before the domain marks an HTTP-only cookie; other "#" lines are comments.
// Malformed lines and cookies expired at `now` are left out.
QList<QNetworkCookie> readNetscapeCookies(const QByteArray& text,
                                          const QDateTime& now = QDateTime::currentDateTimeUtc());

// The same format, as readNetscapeCookies() reads it back: a session cookie has expiry 0.
// Cookies a field of which holds a tab or a line break cannot be written and are left out.
QByteArray writeNetscapeCookies(const QList<QNetworkCookie>& cookies);

} // namespace quillora::site
