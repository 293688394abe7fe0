#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

class QPlainTextEdit;
class QProgressBar;

namespace quillora::lists {

// Shows a running history fetch in the window: one log line per page read and the progress bar.
// Pages read within a moment of each other are shown together, so that the log is not redrawn
// for every page of a fast fetch.
class FetchProgress final {
public:
    // How long a page read waits for the next ones before the log and the bar show it.
    static constexpr std::chrono::milliseconds ShowEvery{100};

    FetchProgress(QPlainTextEdit& log, QProgressBar& progress);

    void resourceCountRead(qint64 count);
    // Page `page` is stored: `stored` entries of it, `total` read so far.
    void pageStored(qint64 page, qsizetype stored, qsizetype total);
    // Shows the pages still held back at once (before the log's closing line).
    void flush();

    // A page's log line.
    static QString pageLine(qint64 page, qsizetype stored, qsizetype total);
    // The log's closing line: the whole history read, or the fetch interrupted by an error.
    static QString summary(qint64 seconds, qsizetype entries, bool interrupted);

private:
    QPlainTextEdit& m_log;
    QProgressBar& m_progress;
    QStringList m_held; // page lines not shown yet
    qsizetype m_total = 0;
    QTimer m_showLater;
};

} // namespace quillora::lists
