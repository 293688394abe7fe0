#pragma once

#include "site/HistoryFetch.h"

class QPlainTextEdit;
class QProgressBar;

namespace quillora::lists {

// Shows a running history fetch in the window: one log line per stored entry, the progress
// bar, and the window's messages let through between pages so that it keeps working.
class FetchProgress final : public site::HistoryFetchListener {
public:
    FetchProgress(QPlainTextEdit& log, QProgressBar& progress);

    // Ends the fetch before its next page.
    void cancel() { m_cancelled = true; }

    void resourceCountRead(qint64 count) override;
    void entryStored(const site::DownloadEntry& entry, qsizetype number) override;
    bool stopRequested() override;
    void beforeNextPage() override;

    // The log's closing line: the whole history read, or the fetch interrupted by an error.
    static QString summary(qint64 seconds, qsizetype entries, bool interrupted);

private:
    QPlainTextEdit& m_log;
    QProgressBar& m_progress;
    bool m_cancelled = false;
};

} // namespace quillora::lists
