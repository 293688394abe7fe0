/*
 * Ties the login, the history fetch and the comment journal together, so that what is held belongs
 * to the account logged in. Another member or a sign-out, reported by the account, drops the
 * fetch, clears the history and changes the journal. A fetch hands its entries over in one go at
 * its end, while the journal's signals update the index of own comments entry by entry. State is
 * changed before the signal that tells of it, so slots read the new one.
 */
#include "core/MemberSession.h"

#include "core/journal/CommentJournal.h"
#include "core/posting/SessionClock.h"
#include "site/SiteSession.h"

#include <optional>

namespace quillora::core {

// Members are initialised in the order of their declaration: m_options has to come before the
// clocks, since `options` has been moved from by then, and m_clock before m_pacer, which
// dereferences it.
MemberSession::MemberSession(site::SiteSession& site, Options options, QObject* parent)
    : QObject(parent)
    , m_site(site)
    , m_options(std::move(options))
    , m_ownClock(m_options.clock == nullptr ? std::make_unique<SteadyClock>() : nullptr)
    , m_clock(m_options.clock != nullptr ? m_options.clock : m_ownClock.get())
    , m_pacer(*m_clock)
    , m_account(site)
    , m_poster(*this, m_options.lastCommentPath) {
    connect(&m_account, &Account::memberChanged, this, &MemberSession::memberChanged);
    connect(&m_account, &Account::signedOut, this, &MemberSession::signedOut);
}

MemberSession::~MemberSession() {
    if (m_fetch) {
        // Disconnected before the cancel, so that an end reported by the reader cannot call
        // historyFetched() on a session being destroyed.
        m_fetch->disconnect(this);
        m_fetch->cancel();
    }
}

void MemberSession::memberChanged(const QString& previous, const QString& name) {
    // Account reports only a changed name, so the same member logging in again keeps history and
    // journal. An empty `previous` means a first login or one after signing out, when signedOut()
    // has already cleared everything.
    if (!previous.isEmpty()) {
        dropFetch();
        m_history.replace({}); // another member's history is not this one's
        m_resourceDetails.clear();
    }
    openJournal(name);
    Q_EMIT accountChanged(name); // before the state: views let go of the one before first
}

void MemberSession::signedOut() {
    dropFetch();
    m_history.replace({});
    m_resourceDetails.clear();
    openJournal({});
}

void MemberSession::fetchHistory() {
    if (m_fetch) {
        return;
    }
    auto* reader = new HistoryReader(m_site, {.previous = m_history.entries()}, this);
    // Set before start(), so fetching() is true for whatever the reader reports from there on.
    m_fetch = reader;
    connect(reader, &HistoryReader::resourceCountRead, this, &MemberSession::fetchResourceCount);
    connect(reader, &HistoryReader::pageStored, this, &MemberSession::fetchPageStored);
    connect(reader, &HistoryReader::finished, this, &MemberSession::historyFetched);
    reader->start();
    Q_EMIT fetchStarted();
}

void MemberSession::cancelFetch() {
    if (m_fetch) {
        m_fetch->cancel(); // what it read is kept when its end arrives
    }
}

// Unlike cancelFetch(), this brings no fetchFinished: the reader is disconnected before the
// cancel, so entries of the old account cannot reach m_history.
void MemberSession::dropFetch() {
    if (m_fetch) {
        HistoryReader* reader = m_fetch;
        m_fetch = nullptr;
        reader->disconnect(this);
        reader->cancel();
    }
}

void MemberSession::historyFetched(const HistoryRead& read) {
    // Cleared first, so that slots of fetchFinished see fetching() false and may start the next
    // fetch.
    m_fetch = nullptr;
    FetchOutcome outcome;
    outcome.result = read.result;
    outcome.entriesRead = read.entriesRead;
    outcome.keptPrevious = read.keptPrevious;
    m_history.replace(read.entries);
    // A page sent on to the login page expired the account as it arrived.
    Q_EMIT fetchFinished(outcome);
}

std::optional<QString> MemberSession::journalMissing() const {
    if (!m_options.journalFolder.isEmpty() && !m_account.name().isEmpty() && !m_journal) {
        return m_journalUnavailable;
    }
    return std::nullopt;
}

void MemberSession::settleJournalled(const QString& resourceId, site::PostOutcome outcome) {
    if (m_journal) {
        m_journal->settleLatest(resourceId, outcome);
    }
}

void MemberSession::openJournal(const QString& name) {
    // The old journal lives until this function returns, and m_journal is null meanwhile, so a
    // failed open leaves no journal.
    std::unique_ptr<CommentJournal> before = std::move(m_journal);
    m_journalUnavailable.clear();
    if (!name.isEmpty() && !m_options.journalFolder.isEmpty()) {
        auto journal = std::make_unique<CommentJournal>(
            CommentJournal::pathFor(m_options.journalFolder, m_options.profileName, name));
        // A problem and an open journal can go together; journalMissing() therefore tests
        // m_journal and not the text.
        if (const std::optional<QString> problem = journal->open()) {
            m_journalUnavailable = *problem;
            Q_EMIT journalProblem(*problem);
        }
        if (journal->isOpen()) {
            // Connected only once open; the entries already there are read together by
            // readOwnComments() below.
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

// When the index gives no number, nothing is noted, and a later removal finds nothing to do.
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
    // Only a change of side matters: from not reached to reached adds the comment, the reverse
    // removes it.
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

} // namespace quillora::core
