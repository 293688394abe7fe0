#include "core/batch/RatableWait.h"

#include "core/batch/BatchList.h"
#include "core/posting/SessionClock.h"

#include <algorithm>
#include <limits>

namespace quillora::core {

using std::chrono::milliseconds;

void RatableWait::reset() {
    m_waitingSince.reset();
    m_lastRecheck.reset();
    m_minutesToWait.clear();
}

void RatableWait::remember(const site::DownloadEntries& entries) {
    for (const site::DownloadEntry& entry : entries) {
        if (entry.status == site::RatingStatus::TooEarly) {
            m_minutesToWait.insert(entry.link, entry.minutesToWait);
        }
    }
    m_minutesRead = m_clock.now();
}

int RatableWait::minutesToRatable(const BatchList& list) const {
    int minutes = 0;
    for (const BatchEntry& entry : list.entries()) {
        if (entry.state == BatchState::AwaitingRatable) {
            minutes = std::max(minutes, m_minutesToWait.value(entry.link));
        }
    }
    const auto read = static_cast<int>(elapsedSince(m_minutesRead).count() / 60'000);
    return std::max(minutes - read, 1);
}

milliseconds RatableWait::waited() {
    if (!m_waitingSince) {
        m_waitingSince = m_clock.now();
    }
    return elapsedSince(m_waitingSince);
}

milliseconds RatableWait::sinceRecheck() const {
    return elapsedSince(m_lastRecheck);
}

void RatableWait::recheckStarted() {
    m_lastRecheck = m_clock.now();
}

std::optional<int> RatableWait::recheck(BatchList& list, const site::DownloadEntries& entries,
                                        std::vector<bool>& handled) {
    QHash<QString, const site::DownloadEntry*> byLink;
    for (const site::DownloadEntry& entry : entries) {
        byLink.insert(entry.link, &entry);
    }
    remember(entries);
    std::optional<int> firstRatable;
    for (int row = 0; row < list.count(); ++row) {
        if (list.entry(row).state != BatchState::AwaitingRatable) {
            continue;
        }
        const site::DownloadEntry* entry = byLink.value(list.entry(row).link);
        if (entry == nullptr) {
            continue; // on a later page, or gone: it keeps waiting
        }
        if (entry->status == site::RatingStatus::Pending) {
            list.setState(row, BatchState::None);
            firstRatable = firstRatable.value_or(row);
        } else if (entry->status == site::RatingStatus::Rated) {
            list.setState(row, BatchState::Skipped); // rated elsewhere meanwhile
            handled[static_cast<std::size_t>(row)] = true;
        }
    }
    if (firstRatable) {
        m_waitingSince.reset();
    }
    return firstRatable;
}

milliseconds RatableWait::elapsedSince(std::optional<milliseconds> mark) const {
    return mark ? m_clock.now() - *mark : milliseconds(std::numeric_limits<qint64>::max());
}

} // namespace quillora::core
