#include "core/posting/CommentPacer.h"

#include "core/posting/SessionClock.h"

#include <algorithm>

namespace quillora::core {

using std::chrono::milliseconds;

CommentPacer::CommentPacer(const SessionClock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] { update(); });
}

milliseconds CommentPacer::siteRemaining() const {
    return siteRemainingAt(m_clock.now());
}

milliseconds CommentPacer::remaining() const {
    return remainingAt(m_clock.now());
}

milliseconds CommentPacer::siteRemainingAt(milliseconds now) const {
    if (!m_lastPost) {
        return milliseconds(0);
    }
    return std::max(milliseconds(0), *m_lastPost + SiteInterval - now);
}

milliseconds CommentPacer::remainingAt(milliseconds now) const {
    const milliseconds hold =
        m_holdUntil ? std::max(milliseconds(0), *m_holdUntil - now) : milliseconds(0);
    return std::max(siteRemainingAt(now), hold);
}

int CommentPacer::secondsLeft() const {
    return static_cast<int>((remaining().count() + 999) / 1000);
}

void CommentPacer::recordPost() {
    const milliseconds now = m_clock.now();
    m_lastPost = now;
    update(now); // the countdowns first (a whole minute), then whoever keeps the time
    Q_EMIT postRecorded(now);
}

void CommentPacer::restore(milliseconds age) {
    if (age >= SiteInterval) {
        return; // long ago: nothing to wait for
    }
    // A time in the future cannot be trusted (a clock set back): the whole minute, from now.
    const milliseconds at = m_clock.now() - std::max(milliseconds(0), age);
    if (!m_lastPost || *m_lastPost < at) {
        m_lastPost = at; // never earlier than what this pacer knows already
        update();
    }
}

void CommentPacer::holdFor(milliseconds span) {
    const milliseconds now = m_clock.now();
    m_holdUntil = now + std::max(milliseconds(0), span);
    update(now);
}

void CommentPacer::releaseHold() {
    if (m_holdUntil) {
        m_holdUntil.reset();
        update();
    }
}

void CommentPacer::update(std::optional<milliseconds> at) {
    const milliseconds left = remainingAt(at.value_or(m_clock.now()));
    const int seconds = static_cast<int>((left.count() + 999) / 1000);
    if (left.count() > 0) {
        // Until the shown number drops by one.
        const milliseconds untilNext = left - milliseconds(qint64{seconds - 1} * 1000);
        m_tick.start(std::max(milliseconds(1), m_clock.timerSpan(untilNext)));
    } else {
        m_tick.stop();
        m_holdUntil.reset();
    }
    if (seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        Q_EMIT countdownChanged(seconds);
    }
}

} // namespace quillora::core
