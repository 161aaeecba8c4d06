/*
 * Replaces the current clock with one whose time moves only when a test says so. The clock and its
 * timers share one State, where each timer registers itself, and Advance runs the due timers in
 * order of time. Now is worked out from the monotonic time, so both move together until SetNow
 * shifts the wall time alone.
 */
#include "FakeClock.h"

#include <QList>

#include <limits>

namespace cv {

namespace {
class FakeTimer;
}

struct FakeClock::State {
    qint64 monotonic = 1000;
    QDateTime wallBase;
    // The monotonic time at which wallBase held; Now adds what has passed since then.
    qint64 wallBaseMonotonic = 1000;
    QList<FakeTimer*> timers;
};

namespace {

class FakeTimer final : public Timer {
public:
    explicit FakeTimer(const std::shared_ptr<FakeClock::State>& state) : m_state(state) { state->timers.append(this); }
    // The weak pointer lets a timer outlive the clock: the list is then gone and there is nothing
    // to leave.
    ~FakeTimer() override
    {
        if (auto state = m_state.lock())
            state->timers.removeOne(this);
    }

    void SetInterval(int ms) override
    {
        m_interval = ms;
        // A new interval starts counting from the present time, even on a running timer.
        Restart();
    }
    int Interval() const override { return m_interval; }
    void SetEnabled(bool enabled) override
    {
        m_enabled = enabled;
        Restart();
    }
    bool Enabled() const override { return m_enabled; }
    void SetSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    void OnTick(std::function<void()> handler) override { m_handler = std::move(handler); }

    // An interval of zero never counts as active; it would stay due at the same moment and keep
    // Advance looping forever.
    bool Active() const { return m_enabled && m_interval > 0; }
    qint64 DueAt() const { return m_dueAt; }

    // Takes the timer past one tick and calls its handler. The handler may
    // delete the timer, so nothing of it is touched after the call.
    void Tick()
    {
        // Switched off before the handler runs, so a handler that enables the timer again is not
        // undone.
        if (m_singleShot)
            m_enabled = false;
        else if (auto state = m_state.lock())
            m_dueAt = state->monotonic + m_interval;
        // Called through a copy, because the handler may delete the timer and the member with it.
        std::function<void()> handler = m_handler;
        if (handler)
            handler();
    }

private:
    void Restart()
    {
        if (auto state = m_state.lock())
            m_dueAt = state->monotonic + m_interval;
    }

    std::weak_ptr<FakeClock::State> m_state;
    int m_interval = 0;
    bool m_enabled = false;
    bool m_singleShot = false;
    qint64 m_dueAt = 0;
    std::function<void()> m_handler;
};

} // namespace

FakeClock::FakeClock(const QDateTime& start) : m_previous(&CurrentClock()), m_state(std::make_shared<State>())
{
    m_state->wallBase = start;
    SetClock(this);
}

FakeClock::~FakeClock()
{
    SetClock(m_previous);
}

QDateTime FakeClock::Now() const
{
    return m_state->wallBase.addMSecs(m_state->monotonic - m_state->wallBaseMonotonic);
}

qint64 FakeClock::MonotonicMs() const
{
    return m_state->monotonic;
}

std::unique_ptr<Timer> FakeClock::CreateTimer()
{
    return std::make_unique<FakeTimer>(m_state);
}

void FakeClock::Advance(qint64 ms)
{
    // A negative step counts as zero, so time does not run backwards.
    const qint64 target = m_state->monotonic + qMax<qint64>(ms, 0);
    for (;;) {
        // The earliest due timer; among equals the one created first.
        FakeTimer* next = nullptr;
        qint64 due = std::numeric_limits<qint64>::max();
        // The list is searched again after each tick, since a handler may add, stop or delete
        // timers.
        for (FakeTimer* t : std::as_const(m_state->timers)) {
            if (t->Active() && t->DueAt() <= target && t->DueAt() < due) {
                next = t;
                due = t->DueAt();
            }
        }
        if (!next)
            break;
        // Time stands at the due moment during the tick, so repeats keep their spacing: from 1000,
        // an interval of 100 and a step of 250 tick at 1100 and 1200, and time ends at 1250.
        m_state->monotonic = qMax(m_state->monotonic, due);
        next->Tick();
    }
    // A handler may have moved time on further by itself (a nested wait).
    m_state->monotonic = qMax(m_state->monotonic, target);
}

void FakeClock::SetNow(const QDateTime& now)
{
    // Only the wall time jumps; due times are monotonic, so no timer becomes due.
    m_state->wallBase = now;
    m_state->wallBaseMonotonic = m_state->monotonic;
}

void FakeClock::Fire(Timer& timer)
{
    // Ticks at once, even if the timer is disabled or not yet due, and without moving time. A
    // timer of another class is ignored.
    if (auto* fake = dynamic_cast<FakeTimer*>(&timer))
        fake->Tick();
}

int FakeClock::ActiveTimerCount() const
{
    int count = 0;
    for (const FakeTimer* t : std::as_const(m_state->timers))
        count += t->Active() ? 1 : 0;
    return count;
}

} // namespace cv
