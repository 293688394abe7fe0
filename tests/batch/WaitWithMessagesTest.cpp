#include "batch/WaitWithMessages.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quillora::batch::WaitWithMessages;

TEST(WaitWithMessagesTest, HandlesEventsUntilTheTimeIsUp) {
    bool stop = false;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(1);
    EXPECT_TRUE(WaitWithMessages(stop)(30ms));
    EXPECT_GT(ticks, 0);
}

TEST(WaitWithMessagesTest, ASetStopFlagEndsAWaitOfAnHourAtOnce) {
    struct Case {
        const char* name;
        std::function<void(bool&)> setLater;
    };
    const Case cases[] = {
        {"from a timer",
         [](bool& stop) {
             QTimer::singleShot(5, [&stop] { stop = true; });
         }},
        {"from a queued call",
         [](bool& stop) {
             QMetaObject::invokeMethod(
                 QCoreApplication::instance(), [&stop] { stop = true; }, Qt::QueuedConnection);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stop = false;
        // Should the flag go unnoticed, this ends the wait and the test fails instead of hanging.
        bool overdue = false;
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [&] {
            overdue = true;
            stop = true;
        });
        safety.start(20s);
        c.setLater(stop);
        EXPECT_FALSE(WaitWithMessages(stop)(1h));
        EXPECT_FALSE(overdue);
    }
}

TEST(WaitWithMessagesTest, AStopSetBeforeTheWaitReturnsAtOnce) {
    bool stop = true;
    EXPECT_FALSE(WaitWithMessages(stop)(1h));
}

TEST(WaitWithMessagesTest, TheTimeScaleShortensEveryWait) {
    const bool stop = false;
    const WaitWithMessages scaled(stop, 0.001);
    EXPECT_EQ(scaled.scaled(70s), 70ms);
    EXPECT_EQ(scaled.scaled(1s), 1ms);
    EXPECT_EQ(WaitWithMessages(stop).scaled(120s), 120s);
    EXPECT_TRUE(scaled(30s));
}
