#include "FakeClock.h"
#include "FakeMessagePump.h"
#include "MessagePump.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(MessagePump, TheEventLoopPumpRunsPendingTimers)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    cv::EventLoopPump pump;
    pump.Wait(5);
    EXPECT_TRUE(fired);
}

TEST(MessagePump, TheFakePumpMovesTheFakeClockAndTimersMayWaitInsideIt)
{
    cv::FakeClock clock;
    cv::FakeMessagePump pump(clock, 1);
    EXPECT_EQ(&cv::CurrentMessagePump(), &pump);
    const qint64 start = clock.MonotonicMs();
    qint64 innerEnd = 0;
    auto timer = clock.CreateTimer();
    timer->SetSingleShot(true);
    timer->OnTick([&] {
        // A handler that waits by itself, as a fade inside a fade does.
        for (int i = 0; i < 50; ++i)
            cv::CurrentMessagePump().Wait(5);
        innerEnd = clock.MonotonicMs();
    });
    timer->Start(3);
    for (int i = 0; i < 10; ++i)
        pump.Wait(5);
    EXPECT_EQ(innerEnd, start + 3 + 50);
    // Time never runs back when the outer wait ends.
    EXPECT_EQ(clock.MonotonicMs(), start + 10 + 50);
}

} // namespace
