#include "core/posting/Poster.h"

#include "core/CoreText.h"
#include "core/MemberSession.h"
#include "core/files/KeptFile.h"
#include "core/journal/CommentJournal.h"
#include "core/posting/LastCommentLock.h"
#include "core/posting/LastCommentRecord.h"
#include "core/posting/PostOutcomes.h"
#include "core/posting/SessionClock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <optional>

namespace quillora::core {

Poster::Poster(MemberSession& member, QString lastCommentPath, QObject* parent)
    : QObject(parent)
    , m_member(member)
    , m_lastCommentPath(std::move(lastCommentPath)) {
    readLastComment();
    connect(&m_member.pacer(), &CommentPacer::postRecorded, this, &Poster::keepLastCommentTime);
}

Poster::~Poster() {
    if (m_job) {
        m_job->disconnect(this);
    }
}

bool Poster::mayPostNow() const {
    return m_member.pacer().mayPostNow() && !m_job;
}

bool Poster::readyToPost() {
    readLastComment();
    return mayPostNow();
}

bool Poster::post(const site::CommentTarget& target, const QString& comment,
                  const QString& rating) {
    m_clearance = clearToLeave(target, comment, rating);
    if (m_clearance.status != PostClearance::Status::Cleared) {
        if (m_clearance.status == PostClearance::Status::Refused) {
            Q_EMIT refused(target, m_clearance.reason);
        }
        return false;
    }
    auto* job = new site::CommentPostJob(m_member.site(), target, comment, rating, this);
    m_job = job;
    connect(job, &site::CommentPostJob::finished, this,
            [this, job](const site::CommentTarget& answeredTarget, site::PostOutcome outcome,
                        const QString& error) {
                m_job = nullptr;
                m_lastAnswer = job->answer();
                applyAnswer(answeredTarget, outcome, error);
            });
    job->start();
    Q_EMIT started(target);
    return true;
}

void Poster::cancel() {
    if (m_job) {
        m_job->cancel();
    }
}

void Poster::applyAnswer(const site::CommentTarget& target, site::PostOutcome outcome,
                         const QString& error) {
    m_answering = true;
    // Unknown and Unrecognised may have gone in; TooSoon says a comment this session does not
    // know of (another program, the browser) started the site's minute: a full one from now is
    // sure to have passed it.
    if (startsSiteMinute(outcome)) {
        m_member.pacer().recordPost();
    }
    if (countsAsDone(outcome)) {
        m_member.history().markRated(target.link);
    }
    settleRecordAndJournal(outcome);
    Q_EMIT answered(target, outcome, error);
    m_answering = false;
}

PostClearance Poster::clearToLeave(const site::CommentTarget& target, const QString& comment,
                                   const QString& rating) {
    using Status = PostClearance::Status;
    // Held from the read of the minute until this comment's leaving time is kept: from then on
    // every other program finds the minute begun, so the send itself needs no lock.
    std::optional<LastCommentLock> lock;
    if (!m_lastCommentPath.isEmpty()) {
        lock.emplace(m_lastCommentPath);
        if (lock->status() == LastCommentLock::Status::Busy) {
            return {Status::LockBusy, {}};
        }
        if (lock->status() == LastCommentLock::Status::Failed) {
            return {Status::Refused,
                    CoreText::tr("无法锁定上次评论的时间 %1：%2")
                        .arg(QDir::toNativeSeparators(m_lastCommentPath), lock->problem())};
        }
    }
    readLastComment(true);
    if (!mayPostNow()) {
        return {Status::Waiting, {}};
    }
    if (const std::optional<QString> missing = m_member.journalMissing()) {
        return {Status::Refused, *missing};
    }
    CommentJournal* journal = m_member.journal();
    m_recordBeforePost = m_lastKeptRecord; // what a refused post puts back
    if (!m_lastCommentPath.isEmpty()) {
        if (const auto error =
                writeKeptFile(m_lastCommentPath, lastCommentRecord(m_member.clock()))) {
            m_recordBeforePost.clear();
            return {Status::Refused, CoreText::tr("无法保存上次评论的时间 %1：%2")
                                         .arg(QDir::toNativeSeparators(m_lastCommentPath), *error)};
        }
    }
    m_sendingJournal = journal;
    m_sendingEntry = 0;
    if (journal != nullptr) {
        JournalEntry entry;
        entry.resourceId = target.resourceId;
        entry.title = target.title;
        entry.stars = rating.toInt();
        entry.comment = comment;
        entry.time = QDateTime::currentDateTimeUtc(); // the session's clock is no wall clock
        m_sendingEntry = journal->recordSending(entry);
        if (m_sendingEntry == 0) {
            restoreRecordBefore();
            m_sendingJournal = nullptr;
            return {Status::Refused, journal->writeError()};
        }
    }
    return {Status::Cleared, {}};
}

void Poster::settleRecordAndJournal(site::PostOutcome outcome) {
    if (!startsSiteMinute(outcome)) {
        restoreRecordBefore(); // recordPost() kept the answer's time otherwise
    }
    m_recordBeforePost.clear();
    // The journal it left in; gone when the account changed meanwhile.
    if (m_sendingJournal && m_sendingEntry != 0) {
        m_sendingJournal->settle(m_sendingEntry, outcome);
    }
    m_sendingJournal = nullptr;
    m_sendingEntry = 0;
}

void Poster::restoreRecordBefore() {
    if (m_lastCommentPath.isEmpty()) {
        // nothing is kept
    } else if (m_recordBeforePost.isEmpty()) {
        QFile::remove(m_lastCommentPath); // nothing went in: nothing to wait for
    } else {
        keepRecord(m_recordBeforePost); // refused: the minute is the one before
    }
    m_recordBeforePost.clear();
}

void Poster::readLastComment(bool locked) {
    m_lastKeptRecord.clear();
    if (m_lastCommentPath.isEmpty()) {
        return;
    }
    QFile file(m_lastCommentPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    m_lastKeptRecord = file.readAll();
    file.close();
    const std::optional<LastComment> kept = readLastCommentRecord(m_lastKeptRecord);
    if (!kept) {
        return;
    }
    const SessionClock& clock = m_member.clock();
    std::chrono::milliseconds age = ageOf(*kept, clock);
    if (age.count() < 0) {
        // A time in the future (the clock set back, a file from another machine): a comment
        // just now, kept so, or every read would begin the minute again.
        age = std::chrono::milliseconds(0);
        if (locked ||
            LastCommentLock(m_lastCommentPath).status() == LastCommentLock::Status::Locked) {
            m_lastKeptRecord = lastCommentRecord(clock);
            keepRecord(m_lastKeptRecord);
        }
    }
    m_member.pacer().restore(age);
}

void Poster::keepLastCommentTime(std::chrono::milliseconds at) {
    if (!m_lastCommentPath.isEmpty()) {
        const SessionClock& clock = m_member.clock();
        keepRecord(lastCommentRecord(clock, clock.now() - at));
    }
}

void Poster::keepRecord(const QByteArray& record) {
    if (const auto error = writeKeptFile(m_lastCommentPath, record)) {
        Q_EMIT keepFailed(CoreText::tr("无法保存上次评论的时间 %1：%2")
                              .arg(QDir::toNativeSeparators(m_lastCommentPath), *error));
    }
}

} // namespace quillora::core
