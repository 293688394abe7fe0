/*
 * Collects the page lines of a running fetch and writes them to the log and the progress bar in
 * batches. pageStored() fills the batch, and flush(), called by the single-shot timer or from
 * outside, empties it.
 */
#include "gui/lists/FetchProgress.h"

#include <QPlainTextEdit>
#include <QProgressBar>

#include <algorithm>
#include <limits>

namespace quillora::lists {

FetchProgress::FetchProgress(QPlainTextEdit& log, QProgressBar& progress)
    : m_log(log)
    , m_progress(progress) {
    m_showLater.setSingleShot(true);
    m_showLater.setInterval(ShowEvery);
    // The class is no QObject, so the log is the context object of the connection.
    QObject::connect(&m_showLater, &QTimer::timeout, &m_log, [this] { flush(); });
}

void FetchProgress::resourceCountRead(qint64 count) {
    m_progress.setMaximum(
        static_cast<int>(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max())));
}

void FetchProgress::pageStored(qint64 page, qsizetype stored, qsizetype total) {
    m_held.append(pageLine(page, stored, total));
    m_total = total;
    // A running timer is not restarted: otherwise pages arriving faster than ShowEvery would put
    // the display off again and again.
    if (!m_showLater.isActive()) {
        m_showLater.start();
    }
}

void FetchProgress::flush() {
    // A call from outside also cancels the pending timeout.
    m_showLater.stop();
    if (m_held.isEmpty()) {
        return;
    }
    m_log.appendPlainText(m_held.join(u'\n'));
    m_held.clear();
    // Past the maximum the bar simply stays full.
    m_progress.setValue(static_cast<int>(std::min<qint64>(m_total, m_progress.maximum())));
}

QString FetchProgress::pageLine(qint64 page, qsizetype stored, qsizetype total) {
    return QStringLiteral("第 %1 页：%2 个下载资源，已获取 %3 个").arg(page).arg(stored).arg(total);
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
