#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace quillora::core {

// The lock of a kept batch list, held for as long as this object lives, so that two programs
// (two windows, a window and the command line) never post from one list. A lock left by a
// program that is gone is taken over.
class ListLock {
public:
    explicit ListLock(const QString& listPath);
    ~ListLock();
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

    bool locked() const;
    // Who holds it when another program does: "quillora-cli（进程 4711，主机 pc）".
    const QString& holder() const { return m_holder; }

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_holder;
};

} // namespace quillora::core
