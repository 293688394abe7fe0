/*
 * Feeds a running fetch into a log and a progress bar that the caller owns and must keep alive:
 * the count sets the bar's range, and each stored entry adds a line and a step.
 */
#include "lists/FetchProgress.h"

#include <QPlainTextEdit>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace quillora::lists {

FetchProgress::FetchProgress(QPlainTextEdit& log, QProgressBar& progress)
    : m_log(log)
    , m_progress(progress) {}

void FetchProgress::resourceCountRead(qint64 count) {
    // A negative count becomes 0, and one beyond int is capped instead of wrapping round.
    m_progress.setMaximum(
        static_cast<int>(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max())));
}

void FetchProgress::entryStored(const site::DownloadEntry& entry, qsizetype number) {
    // The name is filled in last, so a "%1" within it stays as it is.
    m_log.appendPlainText(QStringLiteral("%1. %2").arg(number).arg(entry.name));
    // Past the maximum the bar simply stays full.
    m_progress.setValue(m_progress.value() + 1);
}

QString FetchProgress::summary(qint64 seconds, qsizetype entries, bool interrupted) {
    if (interrupted) {
        return QStringLiteral("获取中断：已获取 %1 个下载资源，用时 %2 秒。")
            .arg(entries)
            .arg(seconds);
    }
    return QStringLiteral("获取完成：共 %1 个下载资源，用时 %2 秒。").arg(entries).arg(seconds);
}

} // namespace quillora::lists
