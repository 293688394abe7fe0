#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QNetworkCookie>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

#include <gtest/gtest.h>

// A Firefox profile folder as Firefox keeps it: cookies.sqlite with its moz_cookies table.
// While a FirefoxProfile is "running" it holds the database as Firefox does (WAL, exclusive
// locking mode, an open writer), so that cookies written then live only in the -wal file and
// no other connection can read the database itself.
class FirefoxProfile {
public:
    explicit FirefoxProfile(const QString& folder)
        : m_folder(folder)
        , m_connection(QStringLiteral("firefox-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        QDir().mkpath(folder);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(databasePath());
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS moz_cookies (id INTEGER PRIMARY KEY, originAttributes "
            "TEXT NOT NULL DEFAULT '', name TEXT, value TEXT, host TEXT, path TEXT, expiry "
            "INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure INTEGER, isHttpOnly "
            "INTEGER, inBrowserElement INTEGER DEFAULT 0, sameSite INTEGER DEFAULT 0, "
            "rawSameSite INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0, "
            "isPartitionedAttributeSet INTEGER DEFAULT 0, CONSTRAINT moz_uniqueid UNIQUE (name, "
            "host, path, originAttributes))"));
    }
    ~FirefoxProfile() { close(); }
    FirefoxProfile(const FirefoxProfile&) = delete;
    FirefoxProfile& operator=(const FirefoxProfile&) = delete;

    QString folder() const { return m_folder; }
    QString databasePath() const { return m_folder + QStringLiteral("/cookies.sqlite"); }

    // From now on the database is held as a running Firefox holds it.
    void run() {
        exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    }

    // Stores a cookie (replacing the one of its name, host and path); its expiry in seconds
    // (`expiry`, or a day from now when it has none).
    void add(const QNetworkCookie& cookie, std::optional<qint64> expiry = std::nullopt) {
        QSqlQuery q(QSqlDatabase::database(m_connection));
        q.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO moz_cookies (name, value, host, path, expiry, lastAccessed, "
            "creationTime, isSecure, isHttpOnly) VALUES (?, ?, ?, ?, ?, 0, 0, ?, ?)"));
        q.addBindValue(QString::fromLatin1(cookie.name()));
        q.addBindValue(QString::fromLatin1(cookie.value()));
        q.addBindValue(cookie.domain());
        q.addBindValue(cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path());
        q.addBindValue(expiry.value_or(cookie.isSessionCookie()
                                           ? QDateTime::currentSecsSinceEpoch() + 86'400
                                           : cookie.expirationDate().toSecsSinceEpoch()));
        q.addBindValue(cookie.isSecure() ? 1 : 0);
        q.addBindValue(cookie.isHttpOnly() ? 1 : 0);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // Firefox quits: the lock ends (and SQLite checkpoints the -wal into the database).
    void close() {
        if (m_connection.isEmpty()) {
            return;
        }
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
        m_connection.clear();
    }

private:
    void exec(const QString& statement) {
        QSqlQuery q(QSqlDatabase::database(m_connection));
        EXPECT_TRUE(q.exec(statement)) << q.lastError().text().toStdString();
    }

    QString m_folder;
    QString m_connection;
};

// A profiles.ini in `folder` listing `text`.
inline void writeProfilesIni(const QString& folder, const QByteArray& text) {
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/profiles.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
