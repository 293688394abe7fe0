/*
 * Writes small cookie stores into a temporary folder and checks what readProfileCookies() makes of
 * them. One test follows single rows: which are kept, which are left out, and how their columns
 * become QNetworkCookie fields. The other looks at the store as a whole: a failed read gives an
 * error and no cookies, while a missing file gives neither. The SQLite stores are written through
 * named connections, each removed only after the objects using it are gone.
 */
#include "core/account/ProfileCookieDatabase.h"
#include "gui/window/LoginProfile.h"
#include "site/SiteSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::core;

TEST(ProfileCookieDatabase, ReadsTheBrowsersCookieTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cookies"));
    {
        // Connection names are global to the process, so a named one leaves the default connection
        // alone. The inner scope destroys db and q before removeDatabase(), as Qt requires; a
        // connection still in use there brings a warning and leaves its queries invalid.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE cookies(creation_utc INTEGER, host_key TEXT, name TEXT, value TEXT, "
            "encrypted_value BLOB, path TEXT, expires_utc INTEGER, is_secure INTEGER, is_httponly "
            "INTEGER)")));
        // 13 383 000 000 000 000 µs after 1601 is 2025-02-02; 13 500 000 000 000 000 is 2028-10-19.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO cookies VALUES "
            "(1, '.csdn.net', 'UserToken', 'abc', x'', '/', 13500000000000000, 1, 1),"
            "(2, 'passport.csdn.net', 'session', 'xyz', x'', '/account', 0, 0, 0),"
            "(3, '.csdn.net', 'old', 'gone', x'', '/', 13383000000000000, 0, 0),"
            "(4, '.csdn.net', 'sealed', '', x'763130aabbcc', '/', 0, 0, 0)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));

    // A fixed time between the two expiry dates above, so row 3 stays expired and row 1 stays
    // valid whatever day the test runs.
    const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    const ProfileCookies read = readProfileCookies(path, now);
    // GoogleTest evaluates the streamed text only when the check fails, so error is not
    // dereferenced after a good read.
    EXPECT_FALSE(read.unreadable()) << read.error->toStdString();
    const QList<QNetworkCookie>& cookies = read.cookies;
    // Of four rows two remain: row 3 has expired by now, and row 4 has an empty value beside its
    // encrypted bytes. Fatal, because the lines below index into the list.
    ASSERT_EQ(cookies.size(), 2);
    EXPECT_EQ(cookies[0].domain(), QStringLiteral(".csdn.net"));
    EXPECT_EQ(cookies[0].value(), "abc");
    EXPECT_TRUE(cookies[0].isSecure());
    EXPECT_TRUE(cookies[0].isHttpOnly());
    // 13 500 000 000 s less the 11 644 473 600 s from 1601 to 1970 is 1 855 526 400, exactly
    // midnight UTC. A conversion to local time west of Greenwich would give the 18th.
    EXPECT_EQ(cookies[0].expirationDate().date(), QDate(2028, 10, 19));
    EXPECT_EQ(cookies[1].domain(), QStringLiteral("passport.csdn.net"));
    EXPECT_EQ(cookies[1].path(), QStringLiteral("/account"));
    // An expires_utc of 0 means no expiry date, not a date in 1601, which would have dropped the
    // row as expired.
    EXPECT_TRUE(cookies[1].isSessionCookie());

    const ProfileCookies missing = readProfileCookies(dir.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(missing.cookies.isEmpty());
    EXPECT_FALSE(missing.unreadable()); // no store: no login, nothing wrong
}

// A store that is there but cannot be read is told apart from no store: a browser holding it
// locked, a file that is no database, a folder in its place.
TEST(ProfileCookieDatabase, TellsAnUnreadableStoreFromNoStore) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cookies"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("browser"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE cookies(host_key TEXT, name TEXT, value TEXT, encrypted_value BLOB, "
            "path TEXT, expires_utc INTEGER, is_secure INTEGER, is_httponly INTEGER)")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO cookies VALUES ('.csdn.net', 'UserToken', 'abc', x'', '/', 0, 1, 1)")));

        // Shuts out readers on other connections until the COMMIT below, so both the direct read
        // and the LoginProfile meet a locked store.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const ProfileCookies locked = readProfileCookies(path);
        ASSERT_TRUE(locked.unreadable());
        EXPECT_TRUE(locked.error->contains(QStringLiteral("locked")))
            << locked.error->toStdString();
        EXPECT_TRUE(locked.error->contains(path)) << locked.error->toStdString();
        EXPECT_TRUE(locked.cookies.isEmpty());
        {
            // The window takes it for no login (with a warning) and goes on.
            quillora::site::SiteSession session(
                *quillora::site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1")));
            const quillora::window::LoginProfile profile(QStringLiteral("test"),
                                                         session.cookieJar(), dir.path());
            EXPECT_TRUE(session.cookieJar().cookies().isEmpty());
            EXPECT_FALSE(profile.loginRunning());
        }

        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
        // The same path now gives its one row, so the failure above came from the lock and not
        // from the table.
        const ProfileCookies released = readProfileCookies(path);
        EXPECT_FALSE(released.unreadable());
        EXPECT_EQ(released.cookies.size(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("browser"));

    const QString garbage = dir.filePath(QStringLiteral("garbage/Cookies"));
    const QString folder = dir.filePath(QStringLiteral("folder/Cookies"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(garbage).path()));
    // Creates a directory named Cookies itself, while the line above creates only the parent of
    // the garbage file.
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file must have content: SQLite takes an empty file for a valid empty database.
        file.write(QByteArray(4096, 'x'));
    }
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {garbage, QStringLiteral("not a database")},
        {folder, QStringLiteral("不是文件")},
    };
    for (const auto& c : cases) {
        const ProfileCookies read = readProfileCookies(c.path);
        ASSERT_TRUE(read.unreadable()) << c.path.toStdString();
        EXPECT_TRUE(read.error->contains(c.reason)) << read.error->toStdString();
        EXPECT_TRUE(read.cookies.isEmpty());
    }
}
