#include "core/batch/BatchStore.h"

#include "core/CoreText.h"
#include "core/files/KeptFile.h"
#include "site/ResourcePageReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <array>
#include <utility>

namespace quillora::core {

namespace {

// Version 2 keeps each state as a stable ASCII key; version 1 kept the words the list shows.
// Version 3 is version 2 with rows the member left out: only a list holding such a row is
// written so, and a program that knows version 2 only leaves it alone as a newer one's.
constexpr int FormatVersion = 3;
constexpr int KeysVersion = 2;
constexpr int WordsVersion = 1;

// The text fields kept, by their names in the file; the stars ("score", "rating", as their
// digits) and "state" besides them.
constexpr std::array<std::pair<const char16_t*, QString BatchEntry::*>, 6> fields{{
    {u"number", &BatchEntry::number},
    {u"name", &BatchEntry::name},
    {u"comment", &BatchEntry::comment},
    {u"link", &BatchEntry::link},
    {u"resourceId", &BatchEntry::resourceId},
    {u"reason", &BatchEntry::reason},
}};

} // namespace

BatchStore::BatchStore(QString path)
    : m_path(std::move(path)) {}

QString BatchStore::pathFor(const QString& folder, const QString& profile, const QString& account) {
    return accountFilePath(folder, QStringLiteral("batch"), profile, account,
                           QStringLiteral("json"));
}

std::optional<QString> BatchStore::save(const QList<BatchEntry>& rows) const {
    if (rows.isEmpty()) {
        remove();
        return std::nullopt;
    }
    QJsonArray array;
    int version = KeysVersion;
    for (const BatchEntry& row : rows) {
        if (row.state == BatchState::SkippedByMember) {
            version = FormatVersion;
        }
        QJsonObject object;
        for (const auto& [name, field] : fields) {
            object.insert(QString::fromUtf16(name), row.*field);
        }
        object.insert(QStringLiteral("score"), scoreText(row));
        object.insert(QStringLiteral("rating"), ratingText(row));
        object.insert(QStringLiteral("resourceId"), site::resourceIdFromLink(row.link));
        object.insert(QStringLiteral("state"), batchStateKey(row.state));
        array.append(object);
    }
    const QJsonObject root{{QStringLiteral("version"), version}, {QStringLiteral("rows"), array}};
    if (const auto error =
            writeKeptFile(m_path, QJsonDocument(root).toJson(QJsonDocument::Compact))) {
        return CoreText::tr("无法保存批量评论列表 %1：%2")
            .arg(QDir::toNativeSeparators(m_path), *error);
    }
    return std::nullopt;
}

namespace {

// A kept row as this program reads it, or why it cannot be read. Its link may be any text: a
// row whose link names no resource fails when its turn comes, and its resource id is taken from
// the link by the one rule (a list kept by an earlier version holds ids of its own rule).
struct ReadRow {
    BatchEntry row;
    QString problem;
};

ReadRow readRow(const QJsonValue& value) {
    ReadRow read;
    if (!value.isObject()) {
        read.problem = CoreText::tr("不是一行批量评论");
        return read;
    }
    const QJsonObject object = value.toObject();
    // Every field is text: the first that is not is the problem.
    for (const char16_t* name :
         {u"number", u"name", u"score", u"comment", u"rating", u"link", u"resourceId", u"reason"}) {
        const QJsonValue text = object.value(QString::fromUtf16(name));
        if (!text.isString() && !text.isUndefined() && !text.isNull()) {
            read.problem = CoreText::tr("“%1”不是文字").arg(QString::fromUtf16(name));
            return read;
        }
    }
    for (const auto& [name, field] : fields) {
        read.row.*field = object.value(QString::fromUtf16(name)).toString();
    }
    bool isNumber = false;
    if (const int stars = object.value(u"score").toString().toInt(&isNumber); isNumber) {
        read.row.score = stars; // otherwise unknown: the generator reads the thread again
    }
    const QString rating = object.value(u"rating").toString();
    read.row.resourceId = site::resourceIdFromLink(read.row.link);
    const std::optional<BatchState> state = batchStateFromKey(object.value(u"state").toString());
    if (!state) {
        read.problem = CoreText::tr("状态无法识别");
        return read;
    }
    read.row.state = *state;
    if (!rating.isEmpty() && (rating.size() != 1 || rating[0] < u'1' || rating[0] > u'5')) {
        read.problem = CoreText::tr("评分无效（%1）").arg(rating.left(20));
        return read;
    }
    read.row.rating = rating.isEmpty() ? 0 : rating.toInt();
    return read;
}

} // namespace

QString KeptList::badRowsText() const {
    QStringList texts;
    for (const BadRow& bad : badRows) {
        texts.append(CoreText::tr("第 %1 行（%2）").arg(bad.number).arg(bad.problem));
    }
    return texts.join(CoreText::tr("；", "between two rows"));
}

KeptList BatchStore::read() const {
    KeptList kept;
    QFile file(m_path);
    if (!file.exists()) {
        return kept;
    }
    kept.status = KeptList::Status::Unreadable;
    if (!file.open(QIODevice::ReadOnly)) {
        kept.problem = file.errorString();
        return kept;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    const QJsonObject root = document.object();
    const int version = root.value(u"version").toInt();
    if (parse.error != QJsonParseError::NoError) {
        kept.problem = CoreText::tr("文件不完整或已损坏（%1）").arg(parse.errorString());
        return kept;
    }
    if (version > FormatVersion) {
        kept.status = KeptList::Status::Newer;
        kept.problem = CoreText::tr("由较新版本的程序保存");
        return kept;
    }
    if (version < WordsVersion || !root.value(u"rows").isArray()) {
        kept.problem = CoreText::tr("不是批量评论列表");
        return kept;
    }
    const QJsonArray rows = root.value(u"rows").toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ReadRow read = readRow(rows[i]);
        if (read.problem.isEmpty()) {
            kept.rows.append(std::move(read.row));
        } else {
            kept.badRows.append({static_cast<int>(i + 1), read.problem, rows[i]});
        }
    }
    kept.status = KeptList::Status::Loaded;
    return kept;
}

std::optional<QList<BatchEntry>> BatchStore::load() const {
    KeptList kept = read();
    if (kept.status != KeptList::Status::Loaded) {
        return std::nullopt;
    }
    return std::move(kept.rows);
}

namespace {

QString asidePath(QString base) {
    if (base.endsWith(QStringLiteral(".json"))) {
        base.chop(5);
    }
    return base + QStringLiteral(".bad-") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".json");
}

} // namespace

std::optional<QString> BatchStore::setAside() const {
    const QString aside = asidePath(m_path);
    if (!QFile::rename(m_path, aside)) {
        return std::nullopt;
    }
    return aside;
}

BatchStore::SetAside BatchStore::setAsideRows(const KeptList& kept) const {
    QJsonArray rows;
    for (const KeptList::BadRow& bad : kept.badRows) {
        rows.append(bad.kept);
    }
    const QJsonObject root{{QStringLiteral("version"), FormatVersion},
                           {QStringLiteral("rows"), rows}};
    QString aside = asidePath(m_path);
    for (int n = 2; QFile::exists(aside); ++n) { // never over rows set aside before
        aside = asidePath(m_path).chopped(5) + QStringLiteral("-%1.json").arg(n);
    }
    if (const auto error =
            writeKeptFile(aside, QJsonDocument(root).toJson(QJsonDocument::Compact))) {
        return {std::nullopt, *error};
    }
    save(kept.rows); // should this fail, the rows are set aside again next time: nothing is lost
    return {aside, {}};
}

void BatchStore::remove() const {
    QFile::remove(m_path);
}

} // namespace quillora::core
