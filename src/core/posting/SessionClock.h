#pragma once

#include "platform/BootClock.h"

#include <QElapsedTimer>

#include <chrono>
#include <optional>

namespace quillora::core {

// The time a member's session runs on: the site's minute, a run's waits, the countdowns. The
// program runs on the steady clock; a test hands in a faster one, so that a minute passes in
// milliseconds without any setting of the program shortening it.
class SessionClock {
public:
    virtual ~SessionClock() = default;

    // Monotonic time since an arbitrary start.
    virtual std::chrono::milliseconds now() const = 0;
    // Milliseconds since the epoch, for what is kept between runs of the program.
    virtual qint64 epochMs() const = 0;
    // The system's boot-time clock, which every program on the machine shares and no setting of
    // the wall clock moves: what is kept between runs is measured on it within one boot.
    // Nothing where the system has none.
    virtual std::optional<platform::BootTime> bootTime() const = 0;
    // How long a timer runs in real time for `span` of this clock to pass.
    virtual std::chrono::milliseconds timerSpan(std::chrono::milliseconds span) const = 0;
};

// The real time.
class SteadyClock final : public SessionClock {
public:
    SteadyClock() { m_started.start(); }

    std::chrono::milliseconds now() const override {
        return std::chrono::milliseconds(m_started.elapsed());
    }
    qint64 epochMs() const override;
    std::optional<platform::BootTime> bootTime() const override {
        return platform::currentBootTime();
    }
    std::chrono::milliseconds timerSpan(std::chrono::milliseconds span) const override {
        return span;
    }

private:
    QElapsedTimer m_started;
};

} // namespace quillora::core
