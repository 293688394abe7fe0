#pragma once

#include "site/ResourcePageReader.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quillora::site {

class SiteReply;
class SiteSession;
class ThreadReadJob;
struct SiteAnswer;
struct ThreadRead;

// What reading one resource came to: its page and its comment thread, or why not.
struct ResourceRead {
    QString link;
    std::optional<ResourcePage> page; // empty when the page does not read as a resource
    QString thread;                   // the decoded comment thread
    std::optional<QString> error;     // the exchange failed, the page is no resource, or cancelled
    bool cancelled = false;           // ended by cancel()

    bool ok() const { return !error.has_value(); }
};

// Reads a resource's page, then its comment thread (a ThreadReadJob), asynchronously; a page that
// does not read as a resource is an error.
//
// finished() is emitted exactly once, also after cancel(), and always from the event loop (never
// from within start() or cancel()); the job then deletes itself. Callers never delete it: they
// keep a QPointer to cancel it. cancel() after finished() changes nothing.
class ResourceReadJob final : public QObject {
    Q_OBJECT
public:
    ResourceReadJob(SiteSession& session, QString link, QObject* parent = nullptr);

    void start();
    // Ends the read at once: finished() follows with `cancelled` set.
    void cancel();

Q_SIGNALS:
    void finished(const quillora::site::ResourceRead& read);

private:
    // False (after finishing with the reason) when the answer failed or has an error status.
    bool accepted(const SiteAnswer& answer);
    void pageAnswered(const SiteAnswer& answer);
    void threadRead(const ThreadRead& read);
    void finish(std::optional<QString> error);

    SiteSession& m_session;
    ResourceRead m_read;
    QPointer<SiteReply> m_reply;      // the page, while it is read
    QPointer<ThreadReadJob> m_thread; // then its thread
    bool m_ended = false;             // finished() is on its way or sent
};

} // namespace quillora::site
