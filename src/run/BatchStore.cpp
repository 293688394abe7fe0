#include "run/BatchStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>
#include <utility>

namespace quillora::run {

namespace {

// Version 2 keeps each state as a stable ASCII key; version 1 kept the words the list shows.
constexpr int FormatVersion = 2;
constexpr int WordsVersion = 1;

// The text fields kept, by their names in the file; "state" besides them.
constexpr std::array<std::pair<const char16_t*, QString BatchEntry::*>, 8> fields{{
    {u"number", &BatchEntry::number},
    {u"name", &BatchEntry::name},
    {u"score", &BatchEntry::score},
    {u"comment", &BatchEntry::comment},
    {u"rating", &BatchEntry::rating},
    {u"link", &BatchEntry::link},
    {u"resourceId", &BatchEntry::resourceId},
    {u"reason", &BatchEntry::reason},
}};

} // namespace

BatchStore::BatchStore(QString path)
    : m_path(std::move(path)) {}

QString BatchStore::pathFor(const QString& folder, const QString& profile, const QString& account) {
    // The name as a digest: any member name gives a valid, fixed-length file name.
    const QByteArray digest =
        QCryptographicHash::hash(account.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(folder).filePath(
        QStringLiteral("batch-%1-%2.json").arg(profile, QString::fromLatin1(digest)));
}

std::optional<QString> BatchStore::save(const QList<BatchEntry>& rows) const {
    if (rows.isEmpty()) {
        remove();
        return std::nullopt;
    }
    QJsonArray array;
    for (const BatchEntry& row : rows) {
        QJsonObject object;
        for (const auto& [name, field] : fields) {
            object.insert(QString::fromUtf16(name), row.*field);
        }
        object.insert(QStringLiteral("state"), batchStateKey(row.state));
        array.append(object);
    }
    const QJsonObject root{{QStringLiteral("version"), FormatVersion},
                           {QStringLiteral("rows"), array}};
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        return QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(m_path).absolutePath());
    }
    QSaveFile file(m_path);
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return QStringLiteral("无法保存批量评论列表 %1：%2").arg(m_path, file.errorString());
    }
    return std::nullopt;
}

std::optional<QList<BatchEntry>> BatchStore::load() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject root = document.object();
    const int version = root.value(u"version").toInt();
    if ((version != FormatVersion && version != WordsVersion) || !root.value(u"rows").isArray()) {
        return std::nullopt;
    }
    QList<BatchEntry> rows;
    for (const QJsonValue& value : root.value(u"rows").toArray()) {
        const QJsonObject object = value.toObject();
        BatchEntry row;
        for (const auto& [name, field] : fields) {
            row.*field = object.value(QString::fromUtf16(name)).toString();
        }
        const std::optional<BatchState> state =
            batchStateFromKey(object.value(u"state").toString());
        if (row.link.isEmpty() || !state) {
            return std::nullopt; // not a list this program wrote
        }
        row.state = *state;
        rows.append(std::move(row));
    }
    return rows;
}

void BatchStore::remove() const {
    QFile::remove(m_path);
}

} // namespace quillora::run
