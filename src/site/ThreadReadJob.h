#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quillora::site {

class SiteReply;
class SiteSession;
struct SiteAnswer;

// What reading one resource's comment thread came to.
struct ThreadRead {
    QString resourceId;
    QString thread;               // the decoded comment thread; empty unless ok()
    std::optional<QString> error; // the exchange failed, the site answered an error, or cancelled
    bool cancelled = false;       // ended by cancel()

    bool ok() const { return !error.has_value(); }
};

// Reads one resource's comment thread (at its stamped address) and decodes it, asynchronously.
// The one way a thread is asked for: a page's resource, the batch's rows, the run's checks and the
// command line all read it through this job.
//
// finished() is emitted exactly once, also after cancel(), and always from the event loop (never
// from within start() or cancel()); the job then deletes itself. Callers never delete it: they
// keep a QPointer to cancel it. cancel() after finished() changes nothing.
class ThreadReadJob final : public QObject {
    Q_OBJECT
public:
    ThreadReadJob(SiteSession& session, QString resourceId, QObject* parent = nullptr);

    const QString& resourceId() const { return m_read.resourceId; }

    void start();
    // Ends the read at once: finished() follows with `cancelled` set.
    void cancel();

Q_SIGNALS:
    void finished(const quillora::site::ThreadRead& read);

private:
    void answered(const SiteAnswer& answer);
    void emitFinished();

    SiteSession& m_session;
    ThreadRead m_read;
    QPointer<SiteReply> m_reply;
    bool m_ended = false; // finished() is on its way or sent
};

} // namespace quillora::site
