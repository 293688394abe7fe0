#pragma once

#include "site/CommentPost.h"
#include "site/CommentPostJob.h"
#include "site/SiteReply.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

namespace quillora::core {

class CommentJournal;
class MemberSession;

// Whether a comment may leave now.
struct PostClearance {
    enum class Status {
        Cleared,  // its leaving time and its journal entry are kept: it goes out now
        Waiting,  // the site's minute, or the answer of the post before
        LockBusy, // another program is clearing a comment at this moment: try again shortly
        Refused,  // what must be kept before it leaves could not be: `reason` says why
    };
    // How soon a post looks again when another program is clearing a comment (LockBusy): it
    // holds the lock for milliseconds.
    static constexpr std::chrono::milliseconds LockRetry{50};

    Status status = Status::Cleared;
    QString reason;
};

// The one way a comment leaves, for every page and command. A post takes the lock every program
// on the site profile shares, checks the site's minute, keeps the comment's leaving time and
// journals it as on its way, sends it, and applies its answer (the history, the minute, the
// journal, the login) before answered() tells of it, once.
class Poster final : public QObject {
    Q_OBJECT
public:
    // `lastCommentPath`: where the time of the last comment is kept between runs; empty: nowhere.
    Poster(MemberSession& member, QString lastCommentPath, QObject* parent = nullptr);
    ~Poster() override;

    // True when a comment may go out now: the pacer allows it and no other post waits for its
    // answer.
    bool mayPostNow() const;
    // The same, once the time of the last comment that another program (a second window, the
    // command line) may have kept meanwhile is taken in.
    bool readyToPost();
    bool posting() const { return m_job != nullptr; }
    // While the answer of a post is applied, up to the end of answered().
    bool answering() const { return m_answering; }

    // Sends the comment for `target` once clearToLeave() clears it; false otherwise, and
    // clearance() says why (a refusal is also told by refused()).
    bool post(const site::CommentTarget& target, const QString& comment, const QString& rating);
    // What the last post() found.
    const PostClearance& clearance() const { return m_clearance; }
    // The first step of post(), under the profile's lock: the kept time of the last comment is
    // read, the site's minute checked, the time this comment leaves kept and the comment
    // journalled as on its way.
    PostClearance clearToLeave(const site::CommentTarget& target, const QString& comment,
                               const QString& rating);
    // Ends the post on its way; its answer (Unknown once sent) follows through answered().
    void cancel();
    // The site's answer to the last post that reached it; empty before one did.
    const site::SiteAnswer& lastAnswer() const { return m_lastAnswer; }

Q_SIGNALS:
    void started(const quillora::site::CommentTarget& target);
    // After the answer was applied. `error`: why the comment did not go in, or why its outcome
    // is unknown; empty otherwise.
    void answered(const quillora::site::CommentTarget& target, quillora::site::PostOutcome outcome,
                  const QString& error);
    // A comment was not sent because what must be kept before it leaves could not be.
    void refused(const quillora::site::CommentTarget& target, const QString& reason);
    // The time of the last comment could not be kept: `reason` says why.
    void keepFailed(const QString& reason);

private:
    void applyAnswer(const site::CommentTarget& target, site::PostOutcome outcome,
                     const QString& error);
    // The kept time and the journal entry of the post that was answered.
    void settleRecordAndJournal(site::PostOutcome outcome);
    // Takes in the kept time of the last comment (this program's or another's). A time in the
    // future counts as a comment just now and is kept so (when the lock is free, or `locked`:
    // held by the caller), so that it holds posting for one minute only.
    void readLastComment(bool locked = false);
    // Puts back the kept record a post that did not go in replaced.
    void restoreRecordBefore();
    // Keeps the time the pacer began the site's minute at.
    void keepLastCommentTime(std::chrono::milliseconds at);
    void keepRecord(const QByteArray& record);

    MemberSession& m_member;
    QString m_lastCommentPath;
    QPointer<site::CommentPostJob> m_job;
    bool m_answering = false;
    PostClearance m_clearance;
    site::SiteAnswer m_lastAnswer;
    QByteArray m_lastKeptRecord;               // as readLastComment() last read it
    QByteArray m_recordBeforePost;             // the kept record a refused post puts back
    QPointer<CommentJournal> m_sendingJournal; // where the post on its way is journalled
    qint64 m_sendingEntry = 0;                 // its entry there; 0: none
};

} // namespace quillora::core
