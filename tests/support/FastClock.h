#pragma once

#include "core/posting/SessionClock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

// A session clock that runs `speed` times faster than real time, so that the site's minute and a
// run's waits pass in milliseconds; advance() jumps it forward. At speed 0 it stands still. Its
// boot-time clock starts at the machine's own and runs with it; shiftWall() sets only the wall
// clock and reboot() begins another boot.
class FastClock final : public quillora::core::SessionClock {
public:
    explicit FastClock(double speed = 1.0)
        : m_speed(speed)
        , m_epochAtStart(QDateTime::currentMSecsSinceEpoch())
        , m_bootAtStart(quillora::platform::currentBootTime()) {
        m_real.start();
    }

    void setSpeed(double speed) {
        m_base = now();
        m_real.restart();
        m_speed = speed;
    }
    void advance(std::chrono::milliseconds by) { m_base += by; }
    // The wall clock set forward (or back, for a negative span) by `by`.
    void shiftWall(std::chrono::milliseconds by) { m_epochAtStart += by.count(); }
    // The machine starts again, `id` its boot's id (empty: a system that tells no boot apart).
    void reboot(const QString& id) {
        m_bootAtStart = id.isEmpty()
                            ? std::nullopt
                            : std::optional(quillora::platform::BootTime{id, 1000 - now().count()});
    }

    std::chrono::milliseconds now() const override {
        return m_base + std::chrono::milliseconds(std::llround(
                            static_cast<double>(m_real.nsecsElapsed()) / 1e6 * m_speed));
    }
    qint64 epochMs() const override { return m_epochAtStart + now().count(); }
    std::optional<quillora::platform::BootTime> bootTime() const override {
        if (!m_bootAtStart) {
            return std::nullopt;
        }
        return quillora::platform::BootTime{m_bootAtStart->bootId,
                                            m_bootAtStart->sinceBootMs + now().count()};
    }
    std::chrono::milliseconds timerSpan(std::chrono::milliseconds span) const override {
        if (m_speed <= 0) {
            return std::chrono::hours(1); // a stopped clock: only advance() moves it
        }
        return std::chrono::milliseconds(std::max<qint64>(
            1, static_cast<qint64>(std::ceil(static_cast<double>(span.count()) / m_speed))));
    }

private:
    double m_speed;
    qint64 m_epochAtStart;
    std::optional<quillora::platform::BootTime> m_bootAtStart;
    QElapsedTimer m_real;
    std::chrono::milliseconds m_base{0};
};
