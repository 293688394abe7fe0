/*
 * Reads the download history page by page, each request waiting for the one before it. Page 1
 * supplies the page count as well as entries, and the later pages follow in order. The listener
 * hears of each stored entry and can stop the loop between pages. A SiteError from a request or a
 * reader ends up as text in the result, with the entries read so far left in the caller's list.
 */
#include "site/HistoryFetch.h"

#include "site/HistoryPageReader.h"
#include "site/HttpRequest.h"
#include "site/SiteAddresses.h"
#include "site/SiteError.h"
#include "site/WholeNumber.h"

#include <QElapsedTimer>

namespace quillora::site {

namespace {

void storePage(const QString& page, DownloadEntries& history, HistoryFetchListener& listener) {
    // The whole page is read before the first append, so a page that throws while being read adds
    // none of its entries.
    for (DownloadEntry& entry : readHistoryEntries(page)) {
        history.append(std::move(entry));
        listener.entryStored(history.constLast(), history.size());
    }
}

// One history page; a page the site answers with an error status, or the login page instead
// of the history (the login has expired), ends the fetch.
QString historyPage(HttpRequest& request, const SiteAddresses& addresses, qint64 number) {
    // The status is checked before the address, so an error status is reported as such even if the
    // answer ended on the login page.
    const SiteAnswer answer = request.exchange(addresses.historyPage(number));
    requirePage(answer);
    if (addresses.isLoginPage(answer.url)) {
        throw RequestError(
            QStringLiteral("下载记录第 %1 页被转到了登录页：未登录或登录已失效，请重新登录")
                .arg(number));
    }
    return answer.body;
}

} // namespace

HistoryFetchResult fetchDownloadHistory(HttpRequest& request, const SiteAddresses& addresses,
                                        DownloadEntries& history, HistoryFetchListener& listener) {
    QElapsedTimer clock;
    clock.start();
    history.clear();
    HistoryFetchResult result;
    try {
        const QString first = historyPage(request, addresses, 1);
        // Stays 0 when page 1 has no pager. The loop below then doesn't run and page 1 is the
        // whole history.
        qint64 pages = 0;
        if (const auto pager = readPageCount(first)) {
            const qint64 resources = parseWholeNumber(pager->resources);
            pages = parseWholeNumber(pager->pages);
            listener.resourceCountRead(resources);
        }
        // Stored after the pager is parsed, so the listener has the total before the first entry
        // arrives.
        storePage(first, history, listener);
        for (qint64 n = 2; n <= pages; ++n) {
            if (listener.stopRequested()) {
                break;
            }
            listener.beforeNextPage();
            storePage(historyPage(request, addresses, n), history, listener);
        }
    } catch (const SiteError& error) {
        result.error = error.text();
    }
    result.elapsedMs = clock.elapsed();
    return result;
}

} // namespace quillora::site
