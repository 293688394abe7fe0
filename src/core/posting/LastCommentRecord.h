#pragma once

#include "platform/BootClock.h"

#include <QByteArray>

#include <chrono>
#include <optional>

namespace quillora::core {

class SessionClock;

// The time of the member's last comment as the site profile's file keeps it: the wall time and,
// where the system has one, the time on its boot-time clock with the boot's id.
struct LastComment {
    qint64 wallMs = 0; // since the epoch
    std::optional<platform::BootTime> boot;

    friend bool operator==(const LastComment&, const LastComment&) = default;
};

// The file's text for a comment leaving `ago` before now on `clock` (now by default):
// "wall-ms=…", "boot-id=…", "boot-ms=…" lines.
QByteArray lastCommentRecord(const SessionClock& clock,
                             std::chrono::milliseconds ago = std::chrono::milliseconds(0));
// What a kept file says; nothing when it holds no time. Files of earlier versions (one line of
// epoch milliseconds) are read too.
std::optional<LastComment> readLastCommentRecord(const QByteArray& record);
// How long ago `kept` was on `clock`: on the boot-time clock while it is the same boot, on the
// wall clock across boots (or where a boot is not known). Negative: a time in the future.
std::chrono::milliseconds ageOf(const LastComment& kept, const SessionClock& clock);

} // namespace quillora::core
