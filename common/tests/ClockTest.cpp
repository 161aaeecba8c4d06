/*
 * Tests the timers of two clocks: one that moves only when told to, and the real one. With
 * FakeClock, timers come from CreateTimer, and Advance runs the handlers that fall due on the way,
 * so each tick count can be worked out exactly. The last test waits for real time to pass in the
 * event loop. Handlers capture local variables by reference, so those are declared to outlive the
 * calls that run them.
 */
#include "FakeClock.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace cv;

namespace {

TEST(FakeClock, AdvanceFiresEachDueTickAtItsOwnMoment)
{
    FakeClock clock(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    // Constructing the clock is enough to make it the current one.
    EXPECT_EQ(&CurrentClock(), &clock);

    std::unique_ptr<Timer> poll = clock.CreateTimer();
    std::unique_ptr<Timer> pump = clock.CreateTimer();
    QStringList log;
    const qint64 start = clock.MonotonicMs();
    // Times are logged relative to the start, so the test does not depend on where the monotonic
    // clock begins.
    poll->OnTick([&] { log << QStringLiteral("poll@%1").arg(clock.MonotonicMs() - start); });
    pump->OnTick([&] { log << QStringLiteral("pump@%1").arg(clock.MonotonicMs() - start); });
    poll->Start(1000);
    pump->Start(400);

    clock.Advance(999);
    EXPECT_EQ(log, (QStringList {"pump@400", "pump@800"}));
    // Moves from 999 to 2200 in one step. Each handler still sees its own due time, not 2200, and
    // at 2000, where both are due, poll runs before pump.
    clock.Advance(1201);
    EXPECT_EQ(
        log, (QStringList {"pump@400", "pump@800", "poll@1000", "pump@1200", "pump@1600", "poll@2000", "pump@2000"}));
    EXPECT_EQ(clock.Now(), QDateTime(QDate(2024, 3, 1), QTime(12, 0, 2, 200)));
    EXPECT_EQ(clock.ActiveTimerCount(), 2);
}

TEST(FakeClock, DisabledZeroIntervalAndSingleShotTimers)
{
    FakeClock clock;
    std::unique_ptr<Timer> timer = clock.CreateTimer();
    int ticks = 0;
    timer->OnTick([&] { ++ticks; });

    timer->SetInterval(100);
    clock.Advance(1000);
    EXPECT_EQ(ticks, 0); // never enabled

    timer->SetEnabled(true);
    // Set before any time passes, so the earlier interval of 100 never gets to tick.
    timer->SetInterval(0); // enabled, but a zero interval does not tick
    clock.Advance(1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(clock.ActiveTimerCount(), 0);

    timer->SetSingleShot(true);
    // The timer is still enabled, so a non-zero interval sets it going again. Ten intervals fit
    // into the 1000 ms, but a single shot ticks once and then disables itself.
    timer->SetInterval(100);
    clock.Advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer->Enabled());
}

TEST(FakeClock, EnablingAgainRestartsTheIntervalAndHandlersMayStopOrDeleteTimers)
{
    FakeClock clock;
    std::unique_ptr<Timer> timer = clock.CreateTimer();
    int ticks = 0;
    timer->OnTick([&] {
        if (++ticks == 2)
            timer->Stop();
    });
    timer->Start(100);
    clock.Advance(90);
    timer->SetEnabled(true); // restarts: next tick 100 ms from now
    // Now at 180, past the first due time of 100; the restart at 90 moved the tick to 190.
    clock.Advance(90);
    EXPECT_EQ(ticks, 0);
    // Ticks come at 190 and 290, where the handler stops its own timer; the rest of the time
    // brings none.
    clock.Advance(1000);
    EXPECT_EQ(ticks, 2);

    std::unique_ptr<Timer> once = clock.CreateTimer();
    // The handler deletes the timer that is calling it, so Advance must not use that timer once
    // the handler returns.
    once->OnTick([&] { once.reset(); });
    once->Start(50);
    clock.Advance(500);
    EXPECT_EQ(once, nullptr);
    EXPECT_EQ(clock.ActiveTimerCount(), 0);
}

TEST(FakeClock, FireTicksAtOnceAndSetNowMovesOnlyTheWallClock)
{
    FakeClock clock;
    std::unique_ptr<Timer> timer = clock.CreateTimer();
    int ticks = 0;
    timer->OnTick([&] { ++ticks; });
    timer->Start(1000);
    clock.Advance(600);
    // Ticks at 600 and restarts the interval, so the next tick is due at 1600 and not at 1000.
    clock.Fire(*timer);
    EXPECT_EQ(ticks, 1);
    clock.Advance(600); // the next tick is one interval after the fired one
    EXPECT_EQ(ticks, 1);
    clock.Advance(400);
    EXPECT_EQ(ticks, 2);

    const qint64 mono = clock.MonotonicMs();
    clock.SetNow(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    EXPECT_EQ(clock.MonotonicMs(), mono);
    clock.Advance(1500);
    EXPECT_EQ(clock.Now(), QDateTime(QDate(2030, 1, 1), QTime(0, 0, 1, 500)));
}

TEST(FakeClock, TimersMayOutliveTheirClock)
{
    // Declared outside the block so that it lives on after the clock is destroyed; stopping and
    // deleting it must then work without the clock.
    std::unique_ptr<Timer> timer;
    {
        FakeClock clock;
        timer = clock.CreateTimer();
        timer->Start(10);
    }
    timer->Stop();
    SUCCEED();
}

TEST(SystemClock, TimerTicksInTheEventLoop)
{
    SystemClock clock;
    std::unique_ptr<Timer> timer = clock.CreateTimer();
    int ticks = 0;
    timer->OnTick([&] { ++ticks; });
    timer->SetSingleShot(true);
    // Read before the timer starts, so the measured time covers the whole interval.
    const qint64 start = clock.MonotonicMs();
    timer->Start(20);
    QElapsedTimer wait;
    wait.start();
    // The limit of five seconds makes a timer that never ticks fail the test instead of hanging
    // it.
    while (ticks == 0 && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, 1);
    EXPECT_GE(clock.MonotonicMs() - start, 20);
    EXPECT_FALSE(timer->Enabled());
}

} // namespace
