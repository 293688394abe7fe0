#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

namespace quillora::core {

class SessionClock;

// The site accepts one comment per minute from a member. The pacer is the one place that says
// when the next comment may go out, for the single-comment page and the batch run alike: the
// site's minute since the last comment, and a batch run's own wait on top of it. Every countdown
// the member sees shows secondsLeft(), told through countdownChanged().
class CommentPacer final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds SiteInterval{60'000};

    explicit CommentPacer(const SessionClock& clock, QObject* parent = nullptr);

    // Until the site's minute since the last comment has passed; zero once it has.
    std::chrono::milliseconds siteRemaining() const;
    // Until the next comment may go out: the site's minute or a run's wait, whichever ends later.
    std::chrono::milliseconds remaining() const;
    // remaining() in whole seconds, rounded up: what every countdown shows.
    int secondsLeft() const;
    bool mayPostNow() const { return remaining().count() <= 0; }
    // The seconds last told through countdownChanged(): what a view drawn between two ticks
    // shows, so that every countdown reads the same number.
    int shownSeconds() const { return m_shownSeconds; }

    // A comment went in (or may have): the site's minute begins now.
    void recordPost();
    // The last comment went in `age` ago (kept by an earlier run, or by another program). A
    // negative age means the whole minute from now; what is known already is never shortened.
    void restore(std::chrono::milliseconds age);

    // A batch run's own wait: nothing goes out for `span` (the site's minute still holds).
    void holdFor(std::chrono::milliseconds span);
    void releaseHold();
    bool holding() const { return m_holdUntil.has_value(); }

Q_SIGNALS:
    // A comment was recorded: the site's minute began at `at` (on the clock). Told after the
    // countdowns, which take time of their own: whoever keeps the time keeps `at`, not the time
    // it is told.
    void postRecorded(std::chrono::milliseconds at);
    // secondsLeft() changed; 0: a comment may go out now.
    void countdownChanged(int seconds);

private:
    // Tells a changed number of seconds and arms the timer for the next change; `at`: the time
    // a change was made at (so that a whole minute reads whole).
    void update(std::optional<std::chrono::milliseconds> at = std::nullopt);
    std::chrono::milliseconds siteRemainingAt(std::chrono::milliseconds now) const;
    std::chrono::milliseconds remainingAt(std::chrono::milliseconds now) const;

    const SessionClock& m_clock;
    std::optional<std::chrono::milliseconds> m_lastPost;  // on the clock
    std::optional<std::chrono::milliseconds> m_holdUntil; // on the clock
    QTimer m_tick;
    int m_shownSeconds = 0;
};

} // namespace quillora::core
