/*
 * Checks the pacer's countdown against a clock the tests control. The first test stops the clock,
 * so only a case's own steps move time, and compares the seconds left; the second lets it run and
 * follows the signal down to zero.
 */
#include "core/posting/CommentPacer.h"

#include "tests/support/FastClock.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using quillora::core::CommentPacer;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The seconds every countdown shows, after each way the site's minute and a run's wait combine.
TEST(CommentPacer, OneCountdownForTheSitesMinuteAndARunsWait) {
    struct Case {
        const char* name;
        std::function<void(CommentPacer&, FastClock&)> arrange;
        int secondsLeft;
    };
    const Case cases[] = {
        {"nothing posted yet", [](CommentPacer&, FastClock&) {}, 0},
        {"just posted", [](CommentPacer& p, FastClock&) { p.recordPost(); }, 60},
        {"59.001 s later",
         [](CommentPacer& p, FastClock& c) {
             p.recordPost();
             // 60 - 59.001 leaves 0.999 s, rounded up to 1, so 0 never shows while posting is
             // still barred.
             c.advance(milliseconds(59'001));
         },
         1},
        {"a minute later",
         [](CommentPacer& p, FastClock& c) {
             p.recordPost();
             c.advance(seconds(60));
         },
         0},
        {"kept from 20 s ago", [](CommentPacer& p, FastClock&) { p.restore(seconds(20)); }, 40},
        {"kept from the future (a clock set back): the whole minute",
         [](CommentPacer& p, FastClock&) { p.restore(seconds(-5)); }, 60},
        {"kept from longer ago than what is known: no shorter",
         [](CommentPacer& p, FastClock& c) {
             p.recordPost();
             c.advance(seconds(10));
             // The kept time alone would leave 20 s; the post known from 10 s ago leaves 50, and
             // the longer wait wins.
             p.restore(seconds(40));
         },
         50},
        {"kept from long ago", [](CommentPacer& p, FastClock&) { p.restore(seconds(61)); }, 0},
        {"a run's wait longer than the minute",
         [](CommentPacer& p, FastClock&) {
             p.recordPost();
             p.holdFor(seconds(90));
         },
         90},
        {"a run's wait shorter than the minute: the minute holds",
         [](CommentPacer& p, FastClock&) {
             p.recordPost();
             p.holdFor(seconds(10));
         },
         60},
        {"a released wait",
         [](CommentPacer& p, FastClock& c) {
             p.recordPost();
             c.advance(seconds(30));
             p.holdFor(seconds(200));
             // Drops the 200 s hold but not the site's minute, of which 60 - 30 = 30 s remain.
             p.releaseHold();
         },
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FastClock clock(0); // stands still
        CommentPacer pacer(clock);
        c.arrange(pacer, clock);
        EXPECT_EQ(pacer.secondsLeft(), c.secondsLeft);
        EXPECT_EQ(pacer.mayPostNow(), c.secondsLeft == 0);
    }
}

// The countdown ticks down to 0 once, in order, and ends there.
TEST(CommentPacer, TheCountdownTellsEachNewNumberAndEndsAtZero) {
    FastClock clock(1000);
    CommentPacer pacer(clock);
    QList<int> told;
    QObject::connect(&pacer, &CommentPacer::countdownChanged, [&](int s) { told.append(s); });
    pacer.recordPost();
    // Both are awaited because the minute can end on the clock before the signal for 0 is
    // delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacer.mayPostNow() && told.last() == 0; }, 5'000));
    EXPECT_EQ(told.first(), 60);
    EXPECT_EQ(told.count(0), 1);
    // Numbers may be skipped on a fast clock, but none may repeat or rise.
    for (qsizetype i = 1; i < told.size(); ++i) {
        EXPECT_LT(told[i], told[i - 1]);
    }
    // Runs the event loop so that a late signal would still be caught.
    QTest::qWait(20);
    EXPECT_EQ(told.last(), 0); // nothing more once it is over
}
