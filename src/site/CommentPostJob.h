#pragma once

#include "site/CommentPost.h"
#include "site/SiteReply.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace quillora::site {

class SiteReply;
class SiteSession;

// The resource a comment is meant for; its answer is credited to it and nothing else.
struct CommentTarget {
    QString resourceId;
    QString link; // site-relative path of the resource's page
    QString title;

    friend bool operator==(const CommentTarget&, const CommentTarget&) = default;
};

// Posts one star rating with a comment, asynchronously. finished() comes exactly once, through
// the event loop, also after cancel(); then the job deletes itself. A post cancelled after it
// went out is Unknown: it may have reached the site.
class CommentPostJob final : public QObject {
    Q_OBJECT
public:
    CommentPostJob(SiteSession& session, CommentTarget target, QString comment, QString rating,
                   QObject* parent = nullptr);

    const CommentTarget& target() const { return m_target; }
    const QString& comment() const { return m_comment; }
    bool isFinished() const { return m_finished; }
    // The site's answer; empty when none came (not sent, or cancelled).
    const SiteAnswer& answer() const { return m_answer; }

    void start();
    void cancel();

Q_SIGNALS:
    // `error`: why the comment did not go in, or why its outcome is unknown; empty otherwise.
    void finished(const quillora::site::CommentTarget& target, quillora::site::PostOutcome outcome,
                  const QString& error);

private:
    void answered(const SiteAnswer& answer);
    void finish(PostOutcome outcome, const QString& error);
    void finishLater(PostOutcome outcome, const QString& error);

    SiteSession& m_session;
    CommentTarget m_target;
    QString m_comment;
    QString m_rating;
    QString m_callback; // the script the answer must call
    QPointer<SiteReply> m_reply;
    bool m_sent = false;
    bool m_finished = false;
    SiteAnswer m_answer;
};

} // namespace quillora::site
