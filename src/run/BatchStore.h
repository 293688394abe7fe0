#pragma once

#include "run/BatchListModel.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillora::run {

// What reading a kept list came to.
struct KeptList {
    enum class Status {
        Missing,    // no file
        Loaded,     // `rows`
        Unreadable, // cut off, not a batch list, or a row that is no row of the site; `problem`
        Newer,      // written by a newer version of the program: left as it is
    };
    Status status = Status::Missing;
    QList<BatchEntry> rows;
    QString problem;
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
    void remove() const;

private:
    QString m_path;
};

} // namespace quillora::run
