/*
 * Turns one GET exchange into one finished() signal. start() asks the session for the thread,
 * answered() stores the decoded text or the error's text, and emitFinished() reports the result
 * and schedules deletion. answered() and cancel() both test and set m_ended, so whichever comes
 * first decides the result.
 */
#include "site/ThreadReadJob.h"

#include "site/ResourceFetch.h"
#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"
#include "site/SiteText.h"

#include <QTimer>

namespace quillora::site {

ThreadReadJob::ThreadReadJob(SiteSession& session, QString resourceId, QObject* parent)
    : QObject(parent)
    , m_session(session) {
    m_read.resourceId = std::move(resourceId);
}

void ThreadReadJob::start() {
    // Nothing is sent by a second start() while the reply exists, nor by one after cancel().
    if (m_ended || m_reply) {
        return;
    }
    m_reply =
        m_session.get(commentThreadAddress(m_session.addresses(), m_read.resourceId), {}, this);
    connect(m_reply, &SiteReply::finished, this, &ThreadReadJob::answered);
}

void ThreadReadJob::cancel() {
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (m_reply) {
        // Disconnected first, so nothing the reply emits while being cancelled can reach
        // answered().
        m_reply->disconnect(this);
        m_reply->cancel(); // it deletes itself
    }
    m_read.cancelled = true;
    m_read.error = SiteText::tr("请求已取消");
    // Never from within cancel(): from the event loop.
    QTimer::singleShot(0, this, &ThreadReadJob::emitFinished);
}

void ThreadReadJob::answered(const SiteAnswer& answer) {
    if (m_ended) {
        return;
    }
    m_ended = true;
    try {
        // A RequestError from either call leaves thread unassigned, so it stays empty beside the
        // error.
        requirePage(answer);
        m_read.thread = decodeCommentThread(answer.body);
    } catch (const RequestError& error) {
        m_read.error = error.text();
    }
    emitFinished(); // the answer arrived through the event loop
}

void ThreadReadJob::emitFinished() {
    Q_EMIT finished(m_read);
    deleteLater();
}

} // namespace quillora::site
