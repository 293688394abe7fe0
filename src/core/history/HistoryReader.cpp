#include "core/history/HistoryReader.h"

#include <QSet>

namespace quillora::core {

HistoryReader::HistoryReader(site::SiteSession& site, HistoryTarget target, QObject* parent)
    : QObject(parent)
    , m_target(std::move(target))
    , m_fetch(new site::HistoryFetchJob(site, site::HistoryFetchJob::DefaultMaxInFlight, this)) {
    m_fetch->setPageLimit(m_target.pageLimit);
    connect(m_fetch, &site::HistoryFetchJob::resourceCountRead, this,
            &HistoryReader::resourceCountRead);
    connect(m_fetch, &site::HistoryFetchJob::pageStored, this,
            [this](qint64 page, qsizetype stored) {
                Q_EMIT pageStored(page, stored, m_fetch->entries().size());
            });
    // The fetch ends from the event loop, also after a cancel.
    connect(m_fetch, &site::HistoryFetchJob::finished, this, &HistoryReader::fetched);
}

void HistoryReader::start() {
    if (m_fetch) {
        m_fetch->start();
    }
}

void HistoryReader::cancel() {
    if (m_fetch) {
        m_fetch->cancel(); // what it read is kept when its end arrives
    }
}

void HistoryReader::fetched(const site::HistoryFetchResult& result) {
    HistoryRead read;
    read.result = result;
    const site::DownloadEntries& entries = m_fetch->entries();
    read.entriesRead = entries.size();
    if (result.interrupted() && !m_target.previous.isEmpty()) {
        read.keptPrevious = true;
        read.entries = mergeInterruptedFetch(entries, m_target.previous);
    } else {
        read.entries = entries; // the first read keeps what it read, also after an error
    }
    Q_EMIT finished(read);
    deleteLater();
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

} // namespace quillora::core
