#pragma once

#include <QString>

#include <optional>

namespace quillora::platform {

// A moment on the system's boot-time clock: milliseconds since the system started, counting the
// time it slept, and which boot they count from. Setting the wall clock moves neither.
struct BootTime {
    QString bootId;
    qint64 sinceBootMs = 0;

    friend bool operator==(const BootTime&, const BootTime&) = default;
};

// Now on the boot-time clock; nothing where the system tells no boot apart (then only the wall
// clock can say how long ago something was).
std::optional<BootTime> currentBootTime();

} // namespace quillora::platform
