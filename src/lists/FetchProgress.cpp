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
    m_progress.setMaximum(
        static_cast<int>(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max())));
}

void FetchProgress::entryStored(const site::DownloadEntry& entry, qsizetype number) {
    m_log.appendPlainText(QString::number(number) + QStringLiteral(".【") + entry.name +
                          QStringLiteral("】获取完毕"));
    // Past the maximum the bar simply stays full.
    m_progress.setValue(m_progress.value() + 1);
}

QString FetchProgress::summary(qint64 seconds, qsizetype entries, bool interrupted) {
    if (interrupted) {
        return QStringLiteral("获取中断，耗时：") + QString::number(seconds) +
               QStringLiteral("秒！已获取下载资源：") + QString::number(entries) +
               QStringLiteral("个！");
    }
    return QStringLiteral("全部获取完毕，耗时：") + QString::number(seconds) +
           QStringLiteral("秒！下载资源累计：") + QString::number(entries) + QStringLiteral("个！");
}

} // namespace quillora::lists
