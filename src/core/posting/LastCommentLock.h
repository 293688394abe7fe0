#pragma once

#include <QLockFile>
#include <QString>

namespace quillora::core {

// The lock beside the kept time of the member's last comment. Every program on the site profile
// (windows, the command line) takes it to read the site's minute and write the time a comment
// leaves as one step, so that no two programs both find the minute over. It is tried once and
// never waited for: a holder keeps it for milliseconds, and one whose program is gone (or that
// has held it far longer than any step takes) is taken over.
class LastCommentLock {
public:
    enum class Status { Locked, Busy, Failed };

    // Tries to take the lock of the record at `recordPath` at once.
    explicit LastCommentLock(const QString& recordPath);
    LastCommentLock(const LastCommentLock&) = delete;
    LastCommentLock& operator=(const LastCommentLock&) = delete;

    Status status() const { return m_status; }
    // Failed: why, in words for the member.
    const QString& problem() const { return m_problem; }

    // Longer than any step under the lock takes (a journal write waits a second at most).
    static constexpr int StaleAfterMs = 30'000;

private:
    QLockFile m_lock;
    Status m_status = Status::Failed;
    QString m_problem;
};

} // namespace quillora::core
