#pragma once

#include "site/DownloadEntry.h"

#include <QString>

#include <optional>

namespace quillora::site {

class HttpRequest;
struct SiteAddresses;

// What the history fetch tells its caller while it runs.
class HistoryFetchListener {
public:
    virtual ~HistoryFetchListener() = default;
    // The pager's resource count (the progress maximum).
    virtual void resourceCountRead(qint64 /*count*/) {}
    // One entry stored; `number` counts from 1.
    virtual void entryStored(const DownloadEntry& /*entry*/, qsizetype /*number*/) {}
    // Polled before each further page; true ends the fetch there.
    virtual bool stopRequested() { return false; }
    // Runs after the stop test and before each further page is requested (the window lets its
    // messages through here).
    virtual void beforeNextPage() {}
};

struct HistoryFetchResult {
    qint64 elapsedMs = 0;
    std::optional<QString> error; // why the fetch ended early; the entries read stay

    qint64 elapsedSeconds() const { return elapsedMs / 1000; }
};

// Reads every page of the member's download history into `history` (emptied first): page 1,
// then pages 2..P of its pager, in order. A failed request or an unreadable pager ends the
// fetch; what was stored until then stays in `history`.
HistoryFetchResult fetchDownloadHistory(HttpRequest& request, const SiteAddresses& addresses,
                                        DownloadEntries& history, HistoryFetchListener& listener);

} // namespace quillora::site
