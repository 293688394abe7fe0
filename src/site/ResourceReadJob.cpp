/*
 * Runs two requests in sequence, the page and then its comment thread, collecting the results in
 * m_read. Each way out, whether success, failure or cancellation, goes through finish(), which
 * marks the job as ended and schedules the signal. The link is checked before the first request,
 * because the thread needs the id taken from it.
 */
#include "site/ResourceReadJob.h"

#include "site/ResourceFetch.h"
#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"
#include "site/SiteText.h"
#include "site/ThreadReadJob.h"

#include <QTimer>

namespace quillora::site {

ResourceReadJob::ResourceReadJob(SiteSession& session, QString link, QObject* parent)
    : QObject(parent)
    , m_session(session) {
    m_read.link = std::move(link);
}

void ResourceReadJob::start() {
    // A second call does nothing, whether the job is still reading or has already ended.
    if (m_ended || m_reply || m_thread) {
        return;
    }
    if (!isSitePath(m_read.link)) {
        try {
            // Called for its exception, whose text becomes the job's error.
            requireSitePath(m_read.link);
        } catch (const RequestError& error) {
            finish(error.text());
        }
        return;
    }
    if (resourceIdFromLink(m_read.link).isEmpty()) {
        finish(unrecognisedLinkReason(m_read.link)); // its thread could not be asked for
        return;
    }
    m_reply = m_session.get(m_session.addresses().url(m_read.link), {}, this);
    connect(m_reply, &SiteReply::finished, this, &ResourceReadJob::pageAnswered);
}

void ResourceReadJob::cancel() {
    if (m_ended) {
        return;
    }
    if (m_reply) {
        // Disconnecting comes first, so that an answer to the cancelled request cannot reach
        // pageAnswered() and finish the job a second time.
        m_reply->disconnect(this);
        m_reply->cancel(); // it deletes itself
    }
    if (m_thread) {
        m_thread->disconnect(this);
        m_thread->cancel(); // it deletes itself
    }
    m_read.cancelled = true;
    finish(SiteText::tr("请求已取消"));
}

bool ResourceReadJob::accepted(const SiteAnswer& answer) {
    try {
        requirePage(answer);
    } catch (const RequestError& error) {
        finish(error.text());
        return false;
    }
    return true;
}

void ResourceReadJob::pageAnswered(const SiteAnswer& answer) {
    m_reply = nullptr; // answered: it deletes itself
    // accepted() has already called finish() when it returns false, so calling it again here would
    // emit the signal twice.
    if (!accepted(answer)) {
        return;
    }
    m_read.page = readResourcePage(answer.body);
    if (!m_read.page) {
        finish(SiteText::tr("资源页面的内容无法识别"));
        return;
    }
    m_thread = new ThreadReadJob(m_session, resourceIdFromLink(m_read.link), this);
    connect(m_thread, &ThreadReadJob::finished, this, &ResourceReadJob::threadRead);
    m_thread->start();
}

void ResourceReadJob::threadRead(const ThreadRead& read) {
    if (!read.ok()) {
        finish(read.error);
        return;
    }
    // On failure the page read earlier stays in m_read, so a result with an error may still carry
    // a page.
    m_read.thread = read.thread;
    finish(std::nullopt);
}

void ResourceReadJob::finish(std::optional<QString> error) {
    // Set at once, not in the timer, so a cancel() before the signal goes out returns early and
    // leaves the result unchanged.
    m_ended = true;
    m_read.error = std::move(error);
    // From the event loop, once the caller has connected to finished(), and never from within
    // start() or cancel().
    QTimer::singleShot(0, this, [this] {
        Q_EMIT finished(m_read);
        deleteLater();
    });
}

} // namespace quillora::site
