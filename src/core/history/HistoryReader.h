#pragma once

#include "site/DownloadEntry.h"
#include "site/HistoryFetchJob.h"

#include <QObject>
#include <QPointer>

namespace quillora::site {
class SiteSession;
}

namespace quillora::core {

// What a history read covers.
struct HistoryTarget {
    // Only the first pages (the newest downloads), as a refresh; 0: every page.
    qint64 pageLimit = 0;
    // The list the read replaces. Should the read end early, the previous entries it did not
    // reach stay after what it read (mergeInterruptedFetch()); empty: what was read is the list.
    site::DownloadEntries previous{};
};

// What a history read came to.
struct HistoryRead {
    site::HistoryFetchResult result;
    site::DownloadEntries entries; // the list after the read
    qsizetype entriesRead = 0;     // by this read
    // The read ended early and the previous list stays, brought up to date with what was read.
    bool keptPrevious = false;
};

// The one way the member's download history is read, whole or a refresh of its newest pages:
// the session's fetch, the batch run's checks and the command line all read it here.
//
// finished() is emitted exactly once, also after cancel(), and always from the event loop (never
// from within start() or cancel()); the reader then deletes itself. Callers never delete it:
// they keep a QPointer to cancel it. cancel() after finished() changes nothing.
class HistoryReader final : public QObject {
    Q_OBJECT
public:
    HistoryReader(site::SiteSession& site, HistoryTarget target, QObject* parent = nullptr);

    const HistoryTarget& target() const { return m_target; }

    void start();
    // Ends the read at once: finished() follows with `result.cancelled` set, keeping what was
    // read.
    void cancel();

Q_SIGNALS:
    // The pager's resource count (the progress maximum).
    void resourceCountRead(qint64 count);
    // A page is stored, in page order: `stored` entries of it, `total` read so far.
    void pageStored(qint64 page, qsizetype stored, qsizetype total);
    void finished(const quillora::core::HistoryRead& read);

private:
    void fetched(const site::HistoryFetchResult& result);

    HistoryTarget m_target;
    QPointer<site::HistoryFetchJob> m_fetch;
};

// The entries after a read that ended early: what was read (the newest pages), then the
// previous entries it did not reach.
site::DownloadEntries mergeInterruptedFetch(const site::DownloadEntries& read,
                                            const site::DownloadEntries& previous);

} // namespace quillora::core
