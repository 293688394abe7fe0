#pragma once

#include "site/CommentThreadReader.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillora::site {
class ResourceReadJob;
class SiteSession;
struct ResourceRead;
} // namespace quillora::site

namespace quillora::core {

// What a member looks at before writing about a resource: its page's type and description and
// the comments already on it.
struct ResourceDetail {
    enum class State { Waiting, Reading, Read, Failed };

    State state = State::Waiting;
    QString typeWord;
    std::optional<int> score;           // full stars, as the thread shows them
    std::optional<QString> description; // the description document; none when the page has none
    QList<site::SiteComment> comments;  // the thread, left to right as the site gives it
    QString error;                      // why the read failed
};

// The resources' pages and comment threads, read when a view asks for one and kept for the
// session (until another member logs in or the member signs out). At most MaxInFlight reads go
// at once; the one asked for last goes first. A failed read stays failed until retry().
class ResourceDetails final : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxInFlight = 4;

    explicit ResourceDetails(site::SiteSession& site, QObject* parent = nullptr);
    ~ResourceDetails() override;

    // The resource at `link` (a site-relative path), read or on its way; null when never asked.
    const ResourceDetail* detail(const QString& link) const;
    // Reads the resource unless it is read, on its way or failed.
    void request(const QString& link);
    // Reads a failed resource again.
    void retry(const QString& link);
    int readsInFlight() const { return static_cast<int>(m_reads.size()); }
    // Forgets every resource and ends the reads under way.
    void clear();

Q_SIGNALS:
    // detail(link) changed: its read started, ended, or it was forgotten.
    void changed(const QString& link);
    void cleared();

private:
    void startWaiting();
    void finished(const QString& link, const site::ResourceRead& read);

    site::SiteSession& m_site;
    QHash<QString, ResourceDetail> m_details;
    QStringList m_waiting; // the last asked for first
    QHash<QString, QPointer<site::ResourceReadJob>> m_reads;
};

} // namespace quillora::core
