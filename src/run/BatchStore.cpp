/*
 * Saves one account's batch list as a JSON document and reads it back with strict checks. Saving
 * and reading share one table of field names, so a text field added there is both written and
 * restored, while the state travels separately as a key. Reading is all or nothing: the version,
 * the shape of the document and then each row must pass before the list counts as loaded. The
 * result also tells a missing file from an unreadable or newer one, so a caller can choose between
 * starting empty, moving the file aside and leaving it alone.
 */
#include "run/BatchStore.h"

#include "run/KeptFile.h"
#include "site/SiteAddresses.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace quillora::run {

namespace {

// Version 2 keeps each state as a stable ASCII key; version 1 kept the words the list shows.
// Version 3 is version 2 with rows the member left out: only a list holding such a row is
// written so, and a program that knows version 2 only leaves it alone as a newer one's.
constexpr int FormatVersion = 3;
constexpr int KeysVersion = 2;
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
    return accountFilePath(folder, QStringLiteral("batch"), profile, account,
                           QStringLiteral("json"));
}

std::optional<QString> BatchStore::save(const QList<BatchEntry>& rows) const {
    if (rows.isEmpty()) {
        remove();
        return std::nullopt;
    }
    QJsonArray array;
    // Starts at the older number and is only ever raised: one row left out by the member marks the
    // whole file as version 3, whatever rows follow.
    int version = KeysVersion;
    for (const BatchEntry& row : rows) {
        if (row.state == BatchState::SkippedByMember) {
            version = FormatVersion;
        }
        QJsonObject object;
        for (const auto& [name, field] : fields) {
            object.insert(QString::fromUtf16(name), row.*field);
        }
        object.insert(QStringLiteral("state"), batchStateKey(row.state));
        array.append(object);
    }
    const QJsonObject root{{QStringLiteral("version"), version}, {QStringLiteral("rows"), array}};
    if (const auto error =
            writeKeptFile(m_path, QJsonDocument(root).toJson(QJsonDocument::Compact))) {
        // Both values go into a single arg call, so a path that happens to contain "%2" is not
        // filled in by the error text.
        return QStringLiteral("无法保存批量评论列表 %1：%2")
            .arg(QDir::toNativeSeparators(m_path), *error);
    }
    return std::nullopt;
}

namespace {

// Why a kept row is no row this program posts; empty when it is one.
QString rowProblem(const BatchEntry& row) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    if (!site::isSitePath(row.link)) {
        return QStringLiteral("资源链接无效（%1）").arg(row.link);
    }
    if (!digits.match(row.resourceId).hasMatch()) {
        return QStringLiteral("资源编号无效（%1）").arg(row.resourceId);
    }
    // An empty rating passes, because a list may be saved before it is filled in. Otherwise "5"
    // passes while "0", "6" and "10" fail; the size is tested before the first character is read.
    if (!row.rating.isEmpty() &&
        (row.rating.size() != 1 || row.rating[0] < u'1' || row.rating[0] > u'5')) {
        return QStringLiteral("评分无效（%1）").arg(row.rating);
    }
    return {};
}

} // namespace

KeptList BatchStore::read() const {
    KeptList kept;
    QFile file(m_path);
    if (!file.exists()) {
        return kept;
    }
    // Set early so that each later return means Unreadable unless it sets another status; only the
    // end of the function sets Loaded.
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
        kept.problem = QStringLiteral("文件不完整或已损坏（%1）").arg(parse.errorString());
        return kept;
    }
    // Tested before the rows, so a version 4 file with a different layout is reported as newer and
    // not as damaged.
    if (version > FormatVersion) {
        kept.status = KeptList::Status::Newer;
        kept.problem = QStringLiteral("由较新版本的程序保存");
        return kept;
    }
    // A missing or non-numeric version reads as 0, below the lowest accepted number, so unrelated
    // JSON stops here.
    if (version < WordsVersion || !root.value(u"rows").isArray()) {
        kept.problem = QStringLiteral("不是批量评论列表");
        return kept;
    }
    const QJsonArray rows = root.value(u"rows").toArray();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject object = rows[i].toObject();
        BatchEntry row;
        for (const auto& [name, field] : fields) {
            // A missing or non-text value becomes an empty string, so a file without "reason"
            // still loads, while a row without "resourceId" fails the check below. An array
            // element that is no object ends the same way.
            row.*field = object.value(QString::fromUtf16(name)).toString();
        }
        const std::optional<BatchState> state =
            batchStateFromKey(object.value(u"state").toString());
        QString problem = state ? rowProblem(row) : QStringLiteral("状态无法识别");
        if (!problem.isEmpty()) {
            kept.problem = QStringLiteral("第 %1 行：%2").arg(i + 1).arg(problem);
            // Drops the rows already read, so a caller never gets part of a list: a bad third row
            // is reported as row 3 and leaves no rows.
            kept.rows.clear();
            return kept;
        }
        // Reached only with a recognised state, since an unknown one has already produced a
        // problem text.
        row.state = *state;
        kept.rows.append(std::move(row));
    }
    kept.status = KeptList::Status::Loaded;
    return kept;
}

// Missing, unreadable and newer files all give nothing here; a caller that must tell them apart
// needs read().
std::optional<QList<BatchEntry>> BatchStore::load() const {
    KeptList kept = read();
    if (kept.status != KeptList::Status::Loaded) {
        return std::nullopt;
    }
    return std::move(kept.rows);
}

std::optional<QString> BatchStore::setAside() const {
    QString base = m_path;
    if (base.endsWith(QStringLiteral(".json"))) {
        // Removes the five characters of ".json", so the new name carries the extension once,
        // after the time.
        base.chop(5);
    }
    const QString aside = base + QStringLiteral(".bad-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                          QStringLiteral(".json");
    // QFile does not overwrite on rename: if that name is already taken, for instance within the
    // same second, the call fails and the unreadable file stays where it was.
    if (!QFile::rename(m_path, aside)) {
        return std::nullopt;
    }
    return aside;
}

void BatchStore::remove() const {
    // The result is ignored, so removing a file that does not exist is no error.
    QFile::remove(m_path);
}

} // namespace quillora::run
