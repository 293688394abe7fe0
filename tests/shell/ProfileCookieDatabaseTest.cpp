/*
 * Writes a small SQLite cookie table and reads it back with readProfileCookies at a fixed time, so
 * the result does not depend on the day the test runs. Of four rows two come back: the expired one
 * and the one whose value exists only in encrypted form are left out. A missing file gives an
 * empty list.
 */
#include "run/ProfileCookieDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::run;

TEST(ProfileCookieDatabase, ReadsTheBrowsersCookieTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cookies"));
    {
        // The inner block destroys the connection and its query before removeDatabase, which warns
        // if the connection is still in use.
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

    const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    const QList<QNetworkCookie> cookies = readProfileCookies(path, now);
    ASSERT_EQ(cookies.size(), 2);
    EXPECT_EQ(cookies[0].domain(), QStringLiteral(".csdn.net"));
    EXPECT_EQ(cookies[0].value(), "abc");
    EXPECT_TRUE(cookies[0].isSecure());
    EXPECT_TRUE(cookies[0].isHttpOnly());
    EXPECT_EQ(cookies[0].expirationDate().date(), QDate(2028, 10, 19));
    EXPECT_EQ(cookies[1].domain(), QStringLiteral("passport.csdn.net"));
    EXPECT_EQ(cookies[1].path(), QStringLiteral("/account"));
    // An expiry of 0 marks a session cookie; read as a time it would lie in 1601 and the row would
    // be dropped as expired.
    EXPECT_TRUE(cookies[1].isSessionCookie());

    EXPECT_TRUE(readProfileCookies(dir.filePath(QStringLiteral("missing"))).isEmpty());
}
