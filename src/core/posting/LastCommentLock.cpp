/*
 * Tries once, during construction, to take the record's lock file and keeps the result as a status
 * and, for Failed, a message; the QLockFile member lets go when the object is destroyed, so the
 * object must outlive the work it guards.
 */
#include "core/posting/LastCommentLock.h"

#include "core/CoreText.h"

#include <QDir>
#include <QFileInfo>

namespace quillora::core {

LastCommentLock::LastCommentLock(const QString& recordPath)
    : m_lock(recordPath + QStringLiteral(".lock")) {
    m_lock.setStaleLockTime(StaleAfterMs);
    const QString folder = QFileInfo(recordPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_problem = CoreText::tr("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder));
        // The status is still its initial Failed when this returns.
        return;
    }
    if (m_lock.tryLock(0)) {
        m_status = Status::Locked;
        return;
    }
    switch (m_lock.error()) {
    case QLockFile::LockFailedError:
        m_status = Status::Busy;
        break;
    case QLockFile::PermissionError:
        m_problem = CoreText::tr("没有写入权限");
        break;
    default:
        m_problem = CoreText::tr("无法创建锁文件 %1")
                        .arg(QDir::toNativeSeparators(recordPath + QStringLiteral(".lock")));
        break;
    }
}

} // namespace quillora::core
