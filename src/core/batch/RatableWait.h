#pragma once

#include "site/DownloadEntry.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace quillora::core {

class BatchList;
class SessionClock;

// A run's wait for its rows 等待可评价: since when it waits, when it last read the history, and
// the minutes the history gave each too-early resource, on the session's clock.
class RatableWait {
public:
    explicit RatableWait(const SessionClock& clock)
        : m_clock(clock) {}

    // A new run: nothing waited, read or remembered.
    void reset();
    // Remembers the minutes the history gives its too-early resources, as of now.
    void remember(const site::DownloadEntries& entries);
    // Estimate: the minutes until the last waiting row of `list` may be rated; at least one.
    int minutesToRatable(const BatchList& list) const;

    // How long the run has waited for ratable rows; the wait begins with the first call.
    std::chrono::milliseconds waited();
    // Since the last read of the history (recheckStarted()); very long when none was.
    std::chrono::milliseconds sinceRecheck() const;
    void recheckStarted();
    // Applies a read of the history to the waiting rows of `list`: those it shows ratable go back
    // to be posted, those rated meanwhile are skipped and `handled`. Returns the first ratable
    // row; with one, the wait is over.
    std::optional<int> recheck(BatchList& list, const site::DownloadEntries& entries,
                               std::vector<bool>& handled);

private:
    std::chrono::milliseconds elapsedSince(std::optional<std::chrono::milliseconds> mark) const;

    const SessionClock& m_clock;
    std::optional<std::chrono::milliseconds> m_waitingSince;
    std::optional<std::chrono::milliseconds> m_lastRecheck;
    std::optional<std::chrono::milliseconds> m_minutesRead;
    QHash<QString, int> m_minutesToWait; // by link
};

} // namespace quillora::core
