#include "core/MemberSession.h"

#include "core/files/KeptFile.h"
#include "core/journal/CommentJournal.h"
#include "core/posting/LastCommentLock.h"
#include "core/posting/LastCommentRecord.h"
#include "core/posting/SessionClock.h"
#include "site/SiteSession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace quillora::core {

MemberSession::MemberSession(site::SiteSession& site, Options options, QObject* parent)
    : QObject(parent)
    , m_site(site)
    , m_options(std::move(options))
    , m_ownClock(m_options.clock == nullptr ? std::make_unique<SteadyClock>() : nullptr)
    , m_clock(m_options.clock != nullptr ? m_options.clock : m_ownClock.get())
    , m_pacer(*m_clock)
    , m_account(site) {
    connect(&m_account, &Account::memberChanged, this, &MemberSession::memberChanged);
    connect(&m_account, &Account::signedOut, this, &MemberSession::signedOut);
    connect(&m_account, &Account::stateChanged, this, &MemberSession::accountStateChanged);
    adoptKeptComment();
    connect(&m_pacer, &CommentPacer::postRecorded, this, &MemberSession::keepLastComment);
}

MemberSession::~MemberSession() {
    if (m_fetch) {
        m_fetch->disconnect(this);
        m_fetch->cancel();
    }
    if (m_posting) {
        m_posting->disconnect(this);
    }
}

void MemberSession::memberChanged(const QString& previous, const QString& name) {
    if (!previous.isEmpty()) {
        dropFetch();
        m_history.replace({}); // another member's history is not this one's
    }
    openJournal(name);
    Q_EMIT accountChanged(name); // before the state: views let go of the one before first
}

void MemberSession::signedOut() {
    dropFetch();
    m_history.replace({});
    openJournal({});
}

void MemberSession::fetchHistory() {
    if (m_fetch) {
        return;
    }
    m_beforeFetch = m_history.entries();
    auto* job = new site::HistoryFetchJob(m_site, site::HistoryFetchJob::DefaultMaxInFlight, this);
    m_fetch = job;
    connect(job, &site::HistoryFetchJob::resourceCountRead, this,
            &MemberSession::fetchResourceCount);
    connect(job, &site::HistoryFetchJob::pageStored, this,
            [this, job](qint64 page, qsizetype stored) {
                Q_EMIT fetchPageStored(page, stored, job->entries().size());
            });
    connect(job, &site::HistoryFetchJob::finished, this,
            [this, job](const site::HistoryFetchResult& result) { historyFetched(job, result); });
    job->start();
    Q_EMIT fetchStarted();
}

void MemberSession::cancelFetch() {
    if (m_fetch) {
        m_fetch->cancel(); // what it read is kept when its end arrives
    }
}

void MemberSession::dropFetch() {
    if (m_fetch) {
        site::HistoryFetchJob* job = m_fetch;
        m_fetch = nullptr;
        job->disconnect(this);
        job->cancel();
        m_beforeFetch.clear();
    }
}

void MemberSession::historyFetched(site::HistoryFetchJob* job,
                                   const site::HistoryFetchResult& result) {
    m_fetch = nullptr;
    FetchOutcome outcome;
    outcome.result = result;
    outcome.entriesRead = job->entries().size();
    site::DownloadEntries previous = std::exchange(m_beforeFetch, {});
    if (result.interrupted() && !previous.isEmpty()) {
        outcome.keptPrevious = true;
        m_history.replace(mergeInterruptedFetch(job->entries(), previous));
    } else {
        m_history.replace(job->entries()); // the first read keeps what it read, also after an error
    }
    // A page sent on to the login page expired the account as it arrived.
    Q_EMIT fetchFinished(outcome);
}

site::DownloadEntries mergeInterruptedFetch(const site::DownloadEntries& read,
                                            const site::DownloadEntries& previous) {
    QSet<QString> links;
    for (const site::DownloadEntry& entry : read) {
        links.insert(entry.link);
    }
    site::DownloadEntries merged = read;
    for (qsizetype i = 0; i < previous.size(); ++i) {
        const site::DownloadEntry& entry = previous[i];
        // A deleted download has no link: the ones past what was read stay.
        const bool reached = entry.link.isEmpty() ? i < read.size() : links.contains(entry.link);
        if (!reached) {
            merged.append(entry);
        }
    }
    return merged;
}

bool MemberSession::mayPostNow() const {
    return m_pacer.mayPostNow() && !m_posting;
}

bool MemberSession::readyToPost() {
    adoptKeptComment();
    return mayPostNow();
}

site::CommentPostJob* MemberSession::post(const site::CommentTarget& target, const QString& comment,
                                          const QString& rating) {
    m_clearance = clearToLeave(target, comment, rating);
    if (m_clearance.status != PostClearance::Status::Cleared) {
        if (m_clearance.status == PostClearance::Status::Refused) {
            Q_EMIT postRefused(target, m_clearance.reason);
        }
        return nullptr;
    }
    auto* job = new site::CommentPostJob(m_site, target, comment, rating, this);
    m_posting = job;
    // Connected first: the answer is applied before any caller hears of it.
    connect(job, &site::CommentPostJob::finished, this,
            [this](const site::CommentTarget& answered, site::PostOutcome outcome) {
                m_posting = nullptr;
                applyAnswer(answered, outcome);
            });
    job->start();
    Q_EMIT postStarted(target);
    return job;
}

void MemberSession::applyAnswer(const site::CommentTarget& target, site::PostOutcome outcome) {
    switch (outcome) {
    case site::PostOutcome::Posted:
        m_pacer.recordPost();
        m_history.markRated(target.link);
        break;
    case site::PostOutcome::AlreadyCommented:
        m_history.markRated(target.link);
        break;
    case site::PostOutcome::Unknown:
    case site::PostOutcome::Unrecognised:
        // It may have gone in: the site's minute may have begun.
        m_pacer.recordPost();
        break;
    case site::PostOutcome::TooSoon:
        // A comment this session does not know of (another program, the browser) started the
        // site's minute: a full one from now is sure to have passed it.
        m_pacer.recordPost();
        break;
    case site::PostOutcome::NotLoggedIn: // the answer expired the account as it arrived
    case site::PostOutcome::Rejected:
    case site::PostOutcome::Failed:
        break;
    }
    settleKept(outcome);
    Q_EMIT postAnswered(target, outcome);
}

PostClearance MemberSession::clearToLeave(const site::CommentTarget& target, const QString& comment,
                                          const QString& rating) {
    using Status = PostClearance::Status;
    const QString& recordPath = m_options.lastCommentPath;
    // Held from the read of the minute until this comment's leaving time is kept: from then on
    // every other program finds the minute begun, so the send itself needs no lock.
    std::optional<LastCommentLock> lock;
    if (!recordPath.isEmpty()) {
        lock.emplace(recordPath);
        if (lock->status() == LastCommentLock::Status::Busy) {
            return {Status::LockBusy, {}};
        }
        if (lock->status() == LastCommentLock::Status::Failed) {
            return {Status::Refused,
                    QStringLiteral("无法锁定上次评论的时间 %1：%2")
                        .arg(QDir::toNativeSeparators(recordPath), lock->problem())};
        }
    }
    adoptKeptComment(true);
    if (!mayPostNow()) {
        return {Status::Waiting, {}};
    }
    const bool journalled = !m_options.journalFolder.isEmpty() && !m_account.name().isEmpty();
    if (journalled && !m_journal) {
        return {Status::Refused, m_journalUnavailable};
    }
    m_recordBeforePost = m_lastKeptRecord; // what a refused post puts back
    if (!recordPath.isEmpty()) {
        if (const auto error = writeKeptFile(recordPath, lastCommentRecord(*m_clock))) {
            m_recordBeforePost.clear();
            return {Status::Refused, QStringLiteral("无法保存上次评论的时间 %1：%2")
                                         .arg(QDir::toNativeSeparators(recordPath), *error)};
        }
    }
    m_sendingJournal = m_journal.get();
    m_sendingEntry = 0;
    if (m_journal) {
        JournalEntry entry;
        entry.resourceId = target.resourceId;
        entry.title = target.title;
        entry.stars = rating.toInt();
        entry.comment = comment;
        entry.time = QDateTime::currentDateTimeUtc(); // the session's clock is no wall clock
        m_sendingEntry = m_journal->recordSending(entry);
        if (m_sendingEntry == 0) {
            putBackRecord();
            m_sendingJournal = nullptr;
            return {Status::Refused, m_journal->writeError()};
        }
    }
    return {Status::Cleared, {}};
}

void MemberSession::settleKept(site::PostOutcome outcome) {
    const bool minuteBegan =
        outcome == site::PostOutcome::Posted || outcome == site::PostOutcome::Unknown ||
        outcome == site::PostOutcome::Unrecognised || outcome == site::PostOutcome::TooSoon;
    if (!minuteBegan) {
        putBackRecord(); // recordPost() kept the answer's time otherwise
    }
    m_recordBeforePost.clear();
    // The journal it left in; gone when the account changed meanwhile.
    if (m_sendingJournal && m_sendingEntry != 0) {
        m_sendingJournal->settle(m_sendingEntry, outcome);
    }
    m_sendingJournal = nullptr;
    m_sendingEntry = 0;
}

void MemberSession::putBackRecord() {
    if (m_options.lastCommentPath.isEmpty()) {
        // nothing is kept
    } else if (m_recordBeforePost.isEmpty()) {
        QFile::remove(m_options.lastCommentPath); // nothing went in: nothing to wait for
    } else {
        keepRecord(m_recordBeforePost); // refused: the minute is the one before
    }
    m_recordBeforePost.clear();
}

void MemberSession::settleJournalled(const QString& resourceId, site::PostOutcome outcome) {
    if (m_journal) {
        m_journal->settleLatest(resourceId, outcome);
    }
}

void MemberSession::adoptKeptComment(bool locked) {
    m_lastKeptRecord.clear();
    if (m_options.lastCommentPath.isEmpty()) {
        return;
    }
    QFile file(m_options.lastCommentPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    m_lastKeptRecord = file.readAll();
    file.close();
    const std::optional<LastComment> kept = readLastCommentRecord(m_lastKeptRecord);
    if (!kept) {
        return;
    }
    std::chrono::milliseconds age = ageOf(*kept, *m_clock);
    if (age.count() < 0) {
        // A time in the future (the clock set back, a file from another machine): a comment
        // just now, kept so, or every read would begin the minute again.
        age = std::chrono::milliseconds(0);
        if (locked || LastCommentLock(m_options.lastCommentPath).status() ==
                          LastCommentLock::Status::Locked) {
            m_lastKeptRecord = lastCommentRecord(*m_clock);
            keepRecord(m_lastKeptRecord);
        }
    }
    m_pacer.restore(age);
}

void MemberSession::keepLastComment() {
    if (!m_options.lastCommentPath.isEmpty()) {
        keepRecord(lastCommentRecord(*m_clock));
    }
}

void MemberSession::openJournal(const QString& name) {
    std::unique_ptr<CommentJournal> before = std::move(m_journal);
    m_journalUnavailable.clear();
    if (!name.isEmpty() && !m_options.journalFolder.isEmpty()) {
        auto journal = std::make_unique<CommentJournal>(
            CommentJournal::pathFor(m_options.journalFolder, m_options.profileName, name));
        if (const std::optional<QString> problem = journal->open()) {
            m_journalUnavailable = *problem;
            Q_EMIT journalProblem(*problem);
        }
        if (journal->isOpen()) {
            connect(journal.get(), &CommentJournal::writeFailed, this,
                    &MemberSession::journalProblem);
            connect(journal.get(), &CommentJournal::recorded, this,
                    &MemberSession::takeRecordedComment);
            connect(journal.get(), &CommentJournal::settled, this,
                    &MemberSession::takeSettledComment);
            m_journal = std::move(journal);
        }
    }
    if (before || m_journal) {
        readOwnComments();
        Q_EMIT journalChanged(); // while the one before still lives
    }
}

void MemberSession::readOwnComments() {
    m_ownComments.clear();
    m_ownCommentNumbers.clear();
    if (m_journal) {
        for (const JournalEntry& entry : m_journal->entries()) {
            if (mayHaveReachedSite(entry.outcome)) {
                addOwnComment(entry);
            }
        }
    }
    Q_EMIT ownCommentsChanged();
}

void MemberSession::addOwnComment(const JournalEntry& entry) {
    if (const std::optional<int> number =
            m_ownComments.add(entry.comment, entry.resourceId, entry.title)) {
        m_ownCommentNumbers.insert(entry.id, *number);
    }
}

void MemberSession::takeRecordedComment(const JournalEntry& entry) {
    if (mayHaveReachedSite(entry.outcome)) {
        addOwnComment(entry);
        Q_EMIT ownCommentsChanged();
    }
}

void MemberSession::takeSettledComment(const JournalEntry& entry, JournalOutcome before) {
    const bool reached = mayHaveReachedSite(entry.outcome);
    if (reached == mayHaveReachedSite(before)) {
        return; // the index holds what it held
    }
    if (reached) {
        addOwnComment(entry);
    } else if (const auto number = m_ownCommentNumbers.constFind(entry.id);
               number != m_ownCommentNumbers.cend()) {
        m_ownComments.remove(*number);
        m_ownCommentNumbers.erase(number);
    }
    Q_EMIT ownCommentsChanged();
}

void MemberSession::keepRecord(const QByteArray& record) {
    if (const auto error = writeKeptFile(m_options.lastCommentPath, record)) {
        Q_EMIT keepFailed(QStringLiteral("无法保存上次评论的时间 %1：%2")
                              .arg(QDir::toNativeSeparators(m_options.lastCommentPath), *error));
    }
}

} // namespace quillora::core
