#include "HistoryFetch.h"

#include "HistoryPageReader.h"
#include "HttpRequest.h"
#include "SiteAddresses.h"
#include "SiteError.h"
#include "WholeNumber.h"

#include <QElapsedTimer>

namespace quillora::site {

namespace {

void storePage(const QString& page, DownloadHistory& history, HistoryFetchListener& listener) {
    for (DownloadEntry& entry : readHistoryEntries(page)) {
        history.append(std::move(entry));
        listener.entryStored(history.constLast(), history.size());
    }
}

} // namespace

HistoryFetchResult FetchDownloadHistory(HttpRequest& request, const SiteAddresses& addresses,
                                        DownloadHistory& history, HistoryFetchListener& listener) {
    QElapsedTimer clock;
    clock.start();
    history.clear();
    HistoryFetchResult result;
    try {
        const QString first = request.get(addresses.historyPage(1));
        qint64 pages = 0;
        if (const auto pager = readPageCount(first)) {
            const qint64 resources = parseWholeNumber(pager->resources);
            pages = parseWholeNumber(pager->pages);
            listener.resourceCountRead(resources);
        }
        storePage(first, history, listener);
        for (qint64 n = 2; n <= pages; ++n) {
            if (listener.stopRequested()) {
                break;
            }
            listener.beforeNextPage();
            storePage(request.get(addresses.historyPage(n)), history, listener);
        }
    } catch (const SiteError& error) {
        result.error = error.text();
    }
    result.elapsedMs = clock.elapsed();
    return result;
}

} // namespace quillora::site
