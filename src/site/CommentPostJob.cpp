/*
 * Sends a single comment through the session and turns the reply into one outcome signal, after
 * which the job deletes itself. start() builds the exchange and hands it to the session, and
 * answered() classifies what comes back. Two flags steer it: m_sent decides how a cancel is
 * reported, and m_finished makes late calls do nothing.
 */
#include "site/CommentPostJob.h"

#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"
#include "site/SiteText.h"

#include <QTimer>

namespace quillora::site {

CommentPostJob::CommentPostJob(SiteSession& session, CommentTarget target, QString comment,
                               QString rating, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_target(std::move(target))
    , m_comment(std::move(comment))
    , m_rating(std::move(rating)) {}

void CommentPostJob::start() {
    // A job cancelled before start() is already finished, so its comment never goes out.
    if (m_sent || m_finished) {
        return;
    }
    PostExchange post;
    try {
        post = postExchange(m_session.addresses(), m_target.resourceId, m_target.link, m_comment,
                            m_rating);
    } catch (const SiteError& error) {
        // Nothing was sent. The signal is deferred so that it doesn't fire inside the caller's
        // start().
        finishLater(PostOutcome::Failed, error.text());
        return;
    }
    m_sent = true;
    m_callback = post.callback;
    m_reply = m_session.get(post.address, post.headers, this);
    connect(m_reply, &SiteReply::finished, this, &CommentPostJob::answered);
}

void CommentPostJob::cancel() {
    if (m_finished) {
        return;
    }
    if (m_reply) {
        // Disconnected before cancelling, so that the reply's own finished signal can't reach
        // answered() and compete with the outcome reported below.
        m_reply->disconnect(this);
        m_reply->cancel();
    }
    finishLater(m_sent ? PostOutcome::Unknown : PostOutcome::Failed,
                m_sent ? SiteText::tr("已停止：评论可能已经发表")
                       : SiteText::tr("已停止：评论未发出"));
}

void CommentPostJob::answered(const SiteAnswer& answer) {
    if (m_finished) {
        return;
    }
    // Kept before the outcome is worked out, so a slot on finished() can read answer() whichever
    // branch follows.
    m_answer = answer;
    try {
        const PostOutcome outcome = postOutcomeOf(answer, m_session.addresses(), m_callback);
        if (outcome == PostOutcome::NotLoggedIn && !m_session.landedOnLoginPage(answer)) {
            m_session.reportLoginLost(); // the site's refusal says so; the login page told already
        }
        finish(outcome, postAnswerProblem(answer, m_callback));
    } catch (const SiteError& error) {
        finish(PostOutcome::Failed, error.text());
    }
}

void CommentPostJob::finish(PostOutcome outcome, const QString& error) {
    m_finished = true;
    Q_EMIT finished(m_target, outcome, error);
    deleteLater();
}

void CommentPostJob::finishLater(PostOutcome outcome, const QString& error) {
    // Set at once, not in the timer: a second cancel() before the event loop runs must not queue
    // another signal.
    m_finished = true;
    QTimer::singleShot(0, this, [this, outcome, error] {
        Q_EMIT finished(m_target, outcome, error);
        deleteLater();
    });
}

} // namespace quillora::site
