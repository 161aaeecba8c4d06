#pragma once

#include "Clock.h"

#include <memory>

namespace cv {

// A clock for tests: time stands still until the test moves it on, and moving
// it fires the ticks of the fake timers in the order they fall due.
// Constructing it installs it as the current clock; destroying it puts the
// previous one back. Timers may outlive the clock (they then never tick).
class FakeClock final : public Clock {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2024, 1, 15), QTime(9, 30)));
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    QDateTime Now() const override;
    qint64 MonotonicMs() const override;
    std::unique_ptr<Timer> CreateTimer() override;

    // Moves time on by ms, firing every tick that falls due on the way, each
    // at its own moment (handlers see Now() and MonotonicMs() of their tick).
    void Advance(qint64 ms);
    // Sets the wall clock only (the user changed the date); no tick fires.
    void SetNow(const QDateTime& now);
    // Fires the timer's handler at once, as if its interval had passed; its
    // next tick is then one interval away.
    void Fire(Timer& timer);
    // Timers that are enabled with an interval above zero.
    int ActiveTimerCount() const;

    struct State;

private:
    Clock* m_previous;
    std::shared_ptr<State> m_state;
};

} // namespace cv
