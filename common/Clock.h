#pragma once

#include <QDateTime>

#include <functional>
#include <memory>

// Time and timers go through the current clock, so that a test can move time
// on and fire the ticks of every timer that is due.
namespace cv {

// A repeating (or single-shot) timer. It ticks only while enabled and its
// interval is above zero, like a window timer.
class Timer {
public:
    virtual ~Timer() = default;

    virtual void SetInterval(int ms) = 0;
    virtual int Interval() const = 0;
    // Enabling an enabled timer starts its interval again.
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetSingleShot(bool singleShot) = 0;
    // Called on every tick; a single-shot timer is disabled before the call.
    virtual void OnTick(std::function<void()> handler) = 0;

    void Start(int ms)
    {
        SetInterval(ms);
        SetEnabled(true);
    }
    void Stop() { SetEnabled(false); }
};

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time.
    virtual QDateTime Now() const = 0;
    // Milliseconds that only ever grow, from an arbitrary start (a tick count).
    virtual qint64 MonotonicMs() const = 0;
    virtual std::unique_ptr<Timer> CreateTimer() = 0;
};

// The real clock: QDateTime, QElapsedTimer and QTimer (ticks need a running
// event loop in the timer's thread).
class SystemClock final : public Clock {
public:
    QDateTime Now() const override;
    qint64 MonotonicMs() const override;
    std::unique_ptr<Timer> CreateTimer() override;
};

// Installs the process-wide clock; nullptr restores the system clock.
void SetClock(Clock* clock);
Clock& CurrentClock();

} // namespace cv
