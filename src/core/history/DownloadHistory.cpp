#include "core/history/DownloadHistory.h"

#include "site/ObtainablePoints.h"
#include "site/WholeNumber.h"

#include <algorithm>
#include <numeric>

namespace quillora::core {

void DownloadHistory::replace(site::DownloadEntries entries) {
    m_entries = std::move(entries);
    Q_EMIT changed();
}

bool DownloadHistory::markRated(const QString& link) {
    for (site::DownloadEntry& entry : m_entries) {
        if (entry.link == link) {
            entry.status = site::RatingStatus::Rated.toString();
            Q_EMIT changed();
            return true;
        }
    }
    return false;
}

void DownloadHistory::sortByPoints() {
    QList<qint64> points;
    points.reserve(m_entries.size());
    for (const site::DownloadEntry& entry : m_entries) {
        points.append(site::parsePoints(entry.points));
    }
    QList<qsizetype> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&points](qsizetype a, qsizetype b) { return points[a] > points[b]; });
    site::DownloadEntries sorted;
    sorted.reserve(m_entries.size());
    for (const qsizetype i : order) {
        sorted.append(std::move(m_entries[i]));
    }
    m_entries = std::move(sorted);
    Q_EMIT changed();
}

bool DownloadHistory::isRated(const QString& link) const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const site::DownloadEntry& entry) {
        return entry.link == link && entry.status == site::RatingStatus::Rated;
    });
}

site::DownloadEntries DownloadHistory::pending() const {
    site::DownloadEntries pending;
    std::copy_if(m_entries.cbegin(), m_entries.cend(), std::back_inserter(pending),
                 [](const site::DownloadEntry& entry) {
                     return entry.status == site::RatingStatus::Pending;
                 });
    return pending;
}

qint64 DownloadHistory::obtainablePoints() const {
    return site::obtainablePoints(m_entries);
}

} // namespace quillora::core
