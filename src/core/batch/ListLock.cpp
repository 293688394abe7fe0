#include "core/batch/ListLock.h"

#include "core/CoreText.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace quillora::core {

ListLock::ListLock(const QString& listPath)
    : m_lock(std::make_unique<QLockFile>(listPath + QStringLiteral(".lock"))) {
    // Held for a whole run, however long: only a lock whose program is gone is stale.
    m_lock->setStaleLockTime(0);
    QDir().mkpath(QFileInfo(listPath).absolutePath());
    if (m_lock->tryLock(0)) {
        return;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock->getLockInfo(&pid, &host, &application)) {
        m_holder = CoreText::tr("%1（进程 %2，主机 %3）")
                       .arg(application.isEmpty() ? CoreText::tr("另一个程序") : application)
                       .arg(pid)
                       .arg(host);
    } else {
        m_holder = CoreText::tr("另一个程序");
    }
}

ListLock::~ListLock() = default; // QLockFile unlocks when it goes

bool ListLock::locked() const {
    return m_lock->isLocked();
}

} // namespace quillora::core
