/*
 * Writes a comment's time as text, reads it back and works out its age. The wall time is required;
 * the boot time is extra and is preferred for the age, since changing the wall clock does not move
 * it. It means nothing in another boot, hence the id kept with it.
 */
#include "core/posting/LastCommentRecord.h"

#include "core/posting/SessionClock.h"

#include <QList>

namespace quillora::core {

namespace {

constexpr QByteArrayView WallKey = "wall-ms";
constexpr QByteArrayView BootIdKey = "boot-id";
constexpr QByteArrayView BootMsKey = "boot-ms";

} // namespace

QByteArray lastCommentRecord(const SessionClock& clock, std::chrono::milliseconds ago) {
    // With the clock at 100000 and `ago` 5000 the line is wall-ms=95000; `ago` comes off both
    // clocks alike.
    QByteArray record =
        WallKey.toByteArray() + '=' + QByteArray::number(clock.epochMs() - ago.count()) + '\n';
    if (const std::optional<platform::BootTime> boot = clock.bootTime()) {
        record += BootIdKey.toByteArray() + '=' + boot->bootId.toLatin1() + '\n' +
                  BootMsKey.toByteArray() + '=' +
                  QByteArray::number(boot->sinceBootMs - ago.count()) + '\n';
    }
    return record;
}

std::optional<LastComment> readLastCommentRecord(const QByteArray& record) {
    bool ok = false;
    // Text with keys fails to parse as a number, so only a lone number returns here.
    const qint64 single = record.trimmed().toLongLong(&ok);
    if (ok) {
        return LastComment{single, std::nullopt};
    }
    std::optional<qint64> wall;
    QByteArray bootId;
    std::optional<qint64> bootMs;
    for (const QByteArray& line : record.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            continue;
        }
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        const qint64 number = value.toLongLong(&ok);
        if (key == WallKey && ok) {
            wall = number;
        } else if (key == BootIdKey) {
            bootId = value;
        } else if (key == BootMsKey && ok) {
            bootMs = number;
        }
    }
    if (!wall) {
        return std::nullopt;
    }
    LastComment kept{*wall, std::nullopt};
    // Half a boot pair is dropped, leaving the wall time alone to go by.
    if (!bootId.isEmpty() && bootMs) {
        kept.boot = platform::BootTime{QString::fromLatin1(bootId), *bootMs};
    }
    return kept;
}

std::chrono::milliseconds ageOf(const LastComment& kept, const SessionClock& clock) {
    if (kept.boot) {
        const std::optional<platform::BootTime> now = clock.bootTime();
        // Counts from two boots start at different zeros, so their difference would be no age.
        if (now && now->bootId == kept.boot->bootId) {
            return std::chrono::milliseconds(now->sinceBootMs - kept.boot->sinceBootMs);
        }
    }
    return std::chrono::milliseconds(clock.epochMs() - kept.wallMs);
}

} // namespace quillora::core
