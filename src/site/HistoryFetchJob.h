#pragma once

#include "site/DownloadEntry.h"
#include "site/OrderedReplies.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace quillora::site {

class SiteReply;
class SiteSession;
struct SiteAnswer;

struct HistoryFetchResult {
    qint64 elapsedMs = 0;
    std::optional<QString> error; // why the fetch ended early; the entries read stay
    bool cancelled = false;       // ended by cancel()
    bool loginRequired = false;   // a page was the login page: the login is gone
    // Entries a later page repeated (a new download shifted the pages while they were read).
    qsizetype duplicatesDropped = 0;

    bool interrupted() const { return error.has_value() || cancelled; }
    qint64 elapsedSeconds() const { return elapsedMs / 1000; }
};

// Reads every page of the member's download history, asynchronously: page 1 gives the page
// count, then pages 2..P go out with at most `maxInFlight` exchanges at a time. Entries are
// stored in page order as the pages arrive in order; an entry whose link an earlier one has
// already is dropped (entries of deleted resources, which have no link, are all kept). A failed
// exchange, an error status, the login page instead of the history, a page that cannot be read
// to its end (readHistoryPage()) or an unreadable pager ends
// the fetch once the pages before it are in: their entries stay, and the exchanges for later
// pages are cancelled. A pager that claims more than MaxPages pages is refused at page 1.
//
// finished() is emitted exactly once, also after cancel(), and always from the event loop (never
// from within start() or cancel()); the job then deletes itself. Callers never delete it: they
// keep a QPointer to cancel it. cancel() after finished() changes nothing.
class HistoryFetchJob final : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultMaxInFlight = 4;
    // More pages than any member's history has.
    static constexpr qint64 MaxPages = 10'000;

    explicit HistoryFetchJob(SiteSession& session, int maxInFlight = DefaultMaxInFlight,
                             QObject* parent = nullptr);
    ~HistoryFetchJob() override;

    // Reads only the first `pages` pages (the newest downloads); before start().
    void setPageLimit(qint64 pages) { m_pageLimit = pages; }
    void start();
    // Ends the fetch at once: finished() follows with `cancelled` set.
    void cancel();

    // What was stored; read it in the slot that handles finished().
    const DownloadEntries& entries() const { return m_entries; }

Q_SIGNALS:
    // The pager's resource count (the progress maximum).
    void resourceCountRead(qint64 count);
    // Page `page` is stored, in page order: `stored` entries of it (repeats dropped); entries()
    // holds every entry so far.
    void pageStored(qint64 page, qsizetype stored);
    void finished(const quillora::site::HistoryFetchResult& result);

private:
    void request(qint64 page);
    void pageAnswered(qint64 page, const SiteAnswer& answer);
    void storeReadyPages();
    void fillWindow();
    void finish(std::optional<QString> error, bool cancelled = false);

    SiteSession& m_session;
    int m_maxInFlight;
    bool m_running = false;
    bool m_ended = false; // finished() is on its way or sent
    QElapsedTimer m_clock;
    qint64 m_pages = 0;         // from the pager of page 1
    qint64 m_pageLimit = 0;     // none
    qint64 m_nextToRequest = 2; // pages 2..m_pages
    qint64 m_nextToStore = 1;
    OrderedReplies<SiteReply> m_replies;  // by page
    QMap<qint64, DownloadEntries> m_read; // the pages answered and read, until their turn
    DownloadEntries m_entries;
    QSet<QString> m_links; // of the stored entries
    qsizetype m_duplicatesDropped = 0;
    bool m_loginRequired = false;
};

} // namespace quillora::site
