/*
 * Fetches the history with several requests in flight while storing pages strictly in order. Page
 * 1 goes out alone, since its pager sets how many pages follow. Each answer is parsed on arrival
 * and parked in m_read, storeReadyPages() moves the pages whose turn has come into m_entries, and
 * fillWindow() then sends more requests. A failure waits until the pages before it are stored.
 */
#include "site/HistoryFetchJob.h"

#include "site/HistoryPageReader.h"
#include "site/SiteError.h"
#include "site/SiteReply.h"
#include "site/SiteSession.h"
#include "site/SiteText.h"
#include "site/WholeNumber.h"

#include <QTimer>

#include <algorithm>

namespace quillora::site {

// At least one request must be allowed: with a window of 0, fillWindow() would send nothing after
// page 1 and a longer history would never finish.
HistoryFetchJob::HistoryFetchJob(SiteSession& session, int maxInFlight, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_maxInFlight(std::max(1, maxInFlight)) {}

HistoryFetchJob::~HistoryFetchJob() = default; // the replies in flight are children

void HistoryFetchJob::start() {
    if (m_running || m_ended) {
        return;
    }
    m_running = true;
    m_clock.start();
    m_entries.clear();
    m_links.clear();
    m_duplicatesDropped = 0;
    m_replies.clear();
    m_read.clear();
    m_pages = 0;
    // Page 1 is requested by hand below, so the window starts at page 2 while storing starts at
    // page 1.
    m_nextToRequest = 2;
    m_nextToStore = 1;
    m_loginRequired = false;
    request(1);
}

void HistoryFetchJob::cancel() {
    if (m_running) {
        finish(std::nullopt, true);
    }
}

void HistoryFetchJob::request(qint64 page) {
    SiteReply* reply = m_session.get(m_session.addresses().historyPage(page), {}, this);
    m_replies.sent(page, reply);
    connect(reply, &SiteReply::finished, this, [this, page](const SiteAnswer& answer) {
        if (answer.cancelled) {
            return; // a page no longer wanted, already dropped
        }
        // Recorded first, because pageAnswered() relies on the in-flight count to refill the
        // window and to detect the end.
        m_replies.answered(page);
        pageAnswered(page, answer);
    });
}

void HistoryFetchJob::pageAnswered(qint64 page, const SiteAnswer& answer) {
    if (!m_running) {
        return;
    }
    try {
        requirePage(answer);
        if (m_session.landedOnLoginPage(answer)) {
            m_loginRequired = true; // the session told the account already
            throw RequestError(
                SiteText::tr("下载记录第 %1 页被转到了登录页：未登录或登录已失效，请重新登录")
                    .arg(page));
        }
        HistoryPage read = readHistoryPage(answer.body);
        if (page == 1 && read.pager) {
            const qint64 resources = parseWholeNumber(read.pager->resources);
            const qint64 pages = parseWholeNumber(read.pager->pages);
            if (pages > MaxPages) {
                throw RequestError(SiteText::tr("下载记录的页数不可信（%1 页）").arg(pages));
            }
            m_pages = pages;
            // With 12 pages in the pager and a limit of 3, m_pages becomes 3. The resource count
            // emitted below is still the pager's full figure.
            if (m_pageLimit > 0) {
                m_pages = std::min(m_pages, m_pageLimit);
            }
            Q_EMIT resourceCountRead(resources);
        }
        m_read.insert(page, std::move(read.entries));
        // The entries themselves wait in m_read; this marks the page as ready for take().
        m_replies.keep(page, {}); // its turn comes once the pages before it are stored
    } catch (const PageReadError& error) {
        m_replies.failAt(page,
                         SiteText::tr("下载记录第 %1 页无法读取：%2").arg(page).arg(error.text()));
    } catch (const SiteError& error) {
        m_replies.failAt(page, error.text());
    }
    storeReadyPages();
    if (!m_running) {
        return;
    }
    if (const auto& failure = m_replies.failure()) {
        // If page 5 fails while page 3 is still out, m_nextToStore is 3 and the job waits. Once 3
        // and 4 are stored it is 5, and the fetch ends with the error.
        if (m_nextToStore >= failure->at) {
            finish(failure->text); // every page before the failed one is stored
        }
        return;
    }
    fillWindow();
    // With 3 pages this holds when m_nextToStore reaches 4. Without a pager m_pages is 0, and the
    // floor of 1 still requires page 1 to be stored.
    if (m_replies.inFlightCount() == 0 && m_nextToStore > std::max<qint64>(1, m_pages)) {
        finish(std::nullopt);
    }
}

void HistoryFetchJob::storeReadyPages() {
    // If page 4 arrives before page 3, the loop stops at 3; when 3 comes, both are stored in one
    // call.
    while (m_replies.take(m_nextToStore)) {
        const qint64 page = m_nextToStore++;
        const qsizetype before = m_entries.size();
        for (DownloadEntry& entry : m_read.take(page)) {
            if (!entry.link.isEmpty()) {
                if (m_links.contains(entry.link)) {
                    ++m_duplicatesDropped;
                    continue;
                }
                m_links.insert(entry.link);
            }
            m_entries.append(std::move(entry));
        }
        Q_EMIT pageStored(page, m_entries.size() - before);
        if (!m_running) {
            return; // a receiver cancelled
        }
    }
}

void HistoryFetchJob::fillWindow() {
    while (m_running && !m_replies.failure() && m_replies.inFlightCount() < m_maxInFlight &&
           m_nextToRequest <= m_pages) {
        request(m_nextToRequest++);
    }
}

void HistoryFetchJob::finish(std::optional<QString> error, bool cancelled) {
    // Cleared before anything else, so a repeated cancel() does nothing and the loops in
    // storeReadyPages() and fillWindow() stop.
    m_running = false;
    m_ended = true;
    m_replies.clear();
    m_read.clear();
    HistoryFetchResult result;
    result.elapsedMs = m_clock.elapsed();
    result.error = std::move(error);
    result.cancelled = cancelled && !result.error;
    result.loginRequired = m_loginRequired;
    result.duplicatesDropped = m_duplicatesDropped;
    // From the event loop: finish() may be reached from within cancel() or a receiver's slot.
    QTimer::singleShot(0, this, [this, result] {
        Q_EMIT finished(result);
        deleteLater();
    });
}

} // namespace quillora::site
