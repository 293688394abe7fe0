#pragma once

#include "site/DownloadEntry.h"

#include <QString>

class QPlainTextEdit;
class QProgressBar;

namespace quillora::lists {

// Shows a running history fetch in the window: one log line per stored entry and the progress
// bar.
class FetchProgress final {
public:
    FetchProgress(QPlainTextEdit& log, QProgressBar& progress);

    void resourceCountRead(qint64 count);
    void entryStored(const site::DownloadEntry& entry, qsizetype number);

    // The log's closing line: the whole history read, or the fetch interrupted by an error.
    static QString summary(qint64 seconds, qsizetype entries, bool interrupted);

private:
    QPlainTextEdit& m_log;
    QProgressBar& m_progress;
};

} // namespace quillora::lists
