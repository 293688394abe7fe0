#pragma once

#include "core/batch/BatchEntry.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace quillora::core {

// What reading a kept list came to.
struct KeptList {
    enum class Status {
        Missing,    // no file
        Loaded,     // `rows`, and any rows set aside
        Unreadable, // cut off or not a batch list; `problem`
        Newer,      // written by a newer version of the program: left as it is
    };
    // A kept row that cannot be read: it is left out of `rows`, as it stands in the file.
    struct BadRow {
        int number; // its place in the file, from 1
        QString problem;
        QJsonValue kept;
    };
    Status status = Status::Missing;
    QList<BatchEntry> rows;
    QList<BadRow> badRows;
    QString problem;

    // "第 2 行（评分无效（9））；第 5 行（…）", for the member.
    QString badRowsText() const;
};

// A batch list kept on disk for one account, so that nothing is lost when the program stops:
// rows, comments, ratings, states and failure reasons, as a JSON document that replaces the
// file only once it is written whole.
class BatchStore {
public:
    explicit BatchStore(QString path);

    // The file of `account` (a member's name) for the site profile `profile`, in `folder`.
    static QString pathFor(const QString& folder, const QString& profile, const QString& account);

    const QString& path() const { return m_path; }

    // Writes the rows; an empty list removes the file. Returns the error, if any, in words for
    // the member; the file as it was stays then.
    std::optional<QString> save(const QList<BatchEntry>& rows) const;
    KeptList read() const;
    // The rows kept, if the file exists and reads as a batch list.
    std::optional<QList<BatchEntry>> load() const;
    // Moves an unreadable file out of the way, beside it as "….bad-<time>.json"; returns
    // where it went, or nothing when it could not be moved.
    std::optional<QString> setAside() const;
    // Moves the rows read() could not read out of the file: writes them beside it as
    // "….bad-<time>.json" in the file's own format, then keeps the rows it read in the file.
    // Returns where they went, or why they could not be written (the file then stays as it was).
    struct SetAside {
        std::optional<QString> path;
        QString error;
    };
    SetAside setAsideRows(const KeptList& kept) const;
    void remove() const;

private:
    QString m_path;
};

} // namespace quillora::core
