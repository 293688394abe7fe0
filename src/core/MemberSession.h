#pragma once

#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"
#include "core/Availability.h"
#include "core/account/Account.h"
#include "core/history/DownloadHistory.h"
#include "core/history/HistoryReader.h"
#include "core/history/ResourceDetails.h"
#include "core/journal/CommentJournal.h"
#include "core/posting/CommentPacer.h"
#include "core/posting/Poster.h"
#include "site/CommentPost.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace quillora::site {
class SiteSession;
}

namespace quillora::core {

class SessionClock;

// What a history fetch came to.
struct FetchOutcome {
    site::HistoryFetchResult result;
    qsizetype entriesRead = 0; // by this fetch
    // The fetch ended early and the previous list stays, brought up to date with what was read.
    bool keptPrevious = false;
};

// The member's session, below every window and page: the account and its login state, the
// download history, the site's minute between two comments, and every post. Created before the
// window (and by the command line's batch), it outlives every page; each page shows its state
// and never keeps a copy.
class MemberSession final : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Where the time of the last comment is kept between runs; empty: nowhere.
        QString lastCommentPath;
        // The session's time; null: the steady clock.
        const SessionClock* clock = nullptr;
        // Where each account's comment journal is kept; empty: no journal.
        QString journalFolder;
        // The site profile the journal files are named for.
        QString profileName;
    };

    MemberSession(site::SiteSession& site, Options options, QObject* parent = nullptr);
    ~MemberSession() override;

    site::SiteSession& site() { return m_site; }
    const SessionClock& clock() const { return *m_clock; }
    DownloadHistory& history() { return m_history; }
    const DownloadHistory& history() const { return m_history; }
    CommentPacer& pacer() { return m_pacer; }
    const CommentPacer& pacer() const { return m_pacer; }

    // The account and its login. Another member than before: the history is cleared and the
    // journal is theirs; signed out: the history and the journal are gone.
    Account& account() { return m_account; }
    const Account& account() const { return m_account; }
    // The logged-in account's journal of the comments posted; null without an account, without
    // a journal folder, or when the file could not be opened.
    CommentJournal* journal() { return m_journal.get(); }
    // The review pre-check of comments, and the comments of the journal that may have reached
    // the site, which a new comment must not repeat (empty without a journal). The index stays
    // the same object; ownCommentsChanged() says its content changed.
    const comments::ReviewCheck& reviewCheck() const { return m_reviewCheck; }
    const comments::CommentIndex& ownComments() const { return m_ownComments; }

    // The history fetch: every page of the download history, in the background.
    bool fetching() const { return m_fetch != nullptr; }
    void fetchHistory();
    // Ends the fetch at once; fetchFinished follows.
    void cancelFetch();

    // The resources' pages and threads the batch page shows, read on demand and kept until
    // another member logs in or the member signs out.
    ResourceDetails& resourceDetails() { return m_resourceDetails; }

    // Every post goes through the poster: the one way a comment leaves.
    Poster& poster() { return m_poster; }
    const Poster& poster() const { return m_poster; }
    // What may be done now, for every control that acts on this session.
    Availability& availability() { return m_availability; }
    const Availability& availability() const { return m_availability; }
    // Why a post must not leave now although it would be journalled: the logged-in account's
    // journal could not be opened. None when it may (also without a journal folder or account).
    std::optional<QString> journalMissing() const;
    // A later look (the history, the resource's thread) found what became of the journalled
    // comment on `resourceId` that was left on its way or uncertain: its entry says so now.
    void settleJournalled(const QString& resourceId, site::PostOutcome outcome);

Q_SIGNALS:
    // A new member is logged in (its name differs from the one before).
    void accountChanged(const QString& name);
    void fetchStarted();
    void fetchResourceCount(qint64 count);
    // A page of the history is stored: `stored` entries of it, `total` read so far.
    void fetchPageStored(qint64 page, qsizetype stored, qsizetype total);
    void fetchFinished(const quillora::core::FetchOutcome& outcome);
    // journal() is another one now (or none); the one before is deleted right after.
    void journalChanged();
    // The journal's file was set aside, could not be opened or written: `message` says so.
    void journalProblem(const QString& message);
    // ownComments() changed: read anew, or a journal entry came in or left it.
    void ownCommentsChanged();

private:
    void memberChanged(const QString& previous, const QString& name);
    void signedOut();
    // Ends a running fetch and forgets what it read (the account it read for is gone).
    void dropFetch();
    void historyFetched(const HistoryRead& read);
    // Opens the journal of the account `name` (none for an empty name) in place of the one
    // before.
    void openJournal(const QString& name);
    // Builds ownComments() from the journal.
    void readOwnComments();
    // Keeps ownComments() in step with each entry the journal writes.
    void addOwnComment(const JournalEntry& entry);
    void takeRecordedComment(const JournalEntry& entry);
    void takeSettledComment(const JournalEntry& entry, JournalOutcome before);

    site::SiteSession& m_site;
    Options m_options;
    std::unique_ptr<SessionClock> m_ownClock;
    const SessionClock* m_clock;
    DownloadHistory m_history;
    CommentPacer m_pacer;
    Account m_account;
    QPointer<HistoryReader> m_fetch;
    std::unique_ptr<CommentJournal> m_journal;
    comments::ReviewCheck m_reviewCheck;
    comments::CommentIndex m_ownComments{m_reviewCheck.forms()};
    QHash<qint64, int> m_ownCommentNumbers; // journal entry → its number in m_ownComments
    QString m_journalUnavailable;           // why the logged-in account has no journal
    ResourceDetails m_resourceDetails{m_site};
    Poster m_poster;                    // it reads the pacer and the clock when made
    Availability m_availability{*this}; // last: it follows the account, the fetch, the journal
};

} // namespace quillora::core
