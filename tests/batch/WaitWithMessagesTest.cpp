/*
 * Checks a wait that keeps delivering events: the call returns true once its time has run out and
 * false when a cancel ended it. The cancel comes before the wait, or during it from a timer or a
 * queued call, and stays in force until a reset. A time scale given at construction shortens the
 * waits.
 */
#include "batch/WaitWithMessages.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quillora::batch::WaitWithMessages;

TEST(WaitWithMessagesTest, HandlesEventsUntilTheTimeIsUp) {
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // Ticks are counted only if the wait below lets this timer's events through.
    ticker.start(1);
    WaitWithMessages wait;
    EXPECT_TRUE(wait(30ms));
    EXPECT_GT(ticks, 0);
}

TEST(WaitWithMessagesTest, ACancelEndsAWaitOfAnHourAtOnce) {
    struct Case {
        const char* name;
        std::function<void(WaitWithMessages&)> cancelLater;
    };
    const Case cases[] = {
        {"from a timer",
         [](WaitWithMessages& wait) {
             QTimer::singleShot(5, [&wait] { wait.cancel(); });
         }},
        {"from a queued call",
         [](WaitWithMessages& wait) {
             QMetaObject::invokeMethod(
                 QCoreApplication::instance(), [&wait] { wait.cancel(); }, Qt::QueuedConnection);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitWithMessages wait;
        // Should the cancel go unnoticed, this ends the wait and the test fails instead of
        // hanging.
        bool overdue = false;
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [&] {
            overdue = true;
            wait.cancel();
        });
        // Far below the hour waited for, so `overdue` tells this rescue from the cancel under
        // test.
        safety.start(20s);
        c.cancelLater(wait);
        EXPECT_FALSE(wait(1h));
        EXPECT_FALSE(overdue);
    }
}

TEST(WaitWithMessagesTest, ACancelHoldsUntilReset) {
    WaitWithMessages wait;
    wait.cancel();
    EXPECT_FALSE(wait(1h));
    // The first wait must not have used up the cancel.
    EXPECT_FALSE(wait(1h));
    wait.reset();
    EXPECT_TRUE(wait(1ms));
}

TEST(WaitWithMessagesTest, TheTimeScaleShortensEveryWait) {
    WaitWithMessages scaled(0.001);
    EXPECT_EQ(scaled.scaled(70s), 70ms);
    EXPECT_EQ(scaled.scaled(1s), 1ms);
    EXPECT_EQ(WaitWithMessages().scaled(120s), 120s);
    // 30 s at a scale of 0.001 is a real wait of 30 ms.
    EXPECT_TRUE(scaled(30s));
}
