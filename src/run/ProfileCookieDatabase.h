#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QString>

namespace quillora::run {

// Reads the cookies a browser profile kept from earlier runs straight from its SQLite file
// ("Cookies" in the profile's storage folder), read-only: the engine does not hand them out at
// start-up. Rows whose value is stored encrypted and expired rows are left out. A missing or
// unreadable file gives no cookies.
QList<QNetworkCookie> readProfileCookies(const QString& databasePath,
                                         const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace quillora::run
