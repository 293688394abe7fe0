#pragma once

#include "run/BatchListModel.h"

#include <QList>
#include <QString>

#include <optional>

namespace quillora::run {

// A batch list kept on disk for one account, so that nothing is lost when the program stops:
// rows, comments, ratings, states and failure reasons, as a JSON document written atomically
// (QSaveFile) each time it is saved.
class BatchStore {
public:
    explicit BatchStore(QString path);

    // The file of `account` (a member's name) for the site profile `profile`, in `folder`.
    static QString pathFor(const QString& folder, const QString& profile, const QString& account);

    const QString& path() const { return m_path; }

    // Writes the rows; an empty list removes the file. Returns the error, if any.
    std::optional<QString> save(const QList<BatchEntry>& rows) const;
    // The rows kept, if the file exists and reads as a batch list.
    std::optional<QList<BatchEntry>> load() const;
    void remove() const;

private:
    QString m_path;
};

} // namespace quillora::run
