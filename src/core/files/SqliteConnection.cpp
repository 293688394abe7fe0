#include "core/files/SqliteConnection.h"

#include <QSqlError>
#include <QUuid>

namespace quillora::core {

SqliteConnection::SqliteConnection(const QString& path, const QString& options)
    : m_name(QStringLiteral("sqlite-read-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    database.setDatabaseName(path);
    database.setConnectOptions(options);
    m_open = database.open();
    if (!m_open) {
        m_error = database.lastError().text();
    }
}

SqliteConnection::~SqliteConnection() {
    {
        QSqlDatabase database = QSqlDatabase::database(m_name, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace quillora::core
