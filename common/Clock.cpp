/*
 * Supplies the real time source and a timer built on QTimer, reached through one process-wide
 * pointer that SetClock sets without taking ownership. QtTimer keeps the wanted state in
 * m_enabled, apart from whether the QTimer runs, and Apply brings the two together after a change
 * of interval or enabled state.
 */
#include "Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace cv {

namespace {

class QtTimer final : public Timer {
public:
    QtTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The flag falls before the handler runs, so a handler that enables the timer again
            // leaves it enabled.
            if (m_timer.isSingleShot())
                m_enabled = false;
            if (m_handler)
                m_handler();
        });
    }

    void SetInterval(int ms) override
    {
        m_timer.setInterval(ms);
        Apply();
    }
    int Interval() const override { return m_timer.interval(); }
    void SetEnabled(bool enabled) override
    {
        m_enabled = enabled;
        Apply();
    }
    bool Enabled() const override { return m_enabled; }
    void SetSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    void OnTick(std::function<void()> handler) override { m_handler = std::move(handler); }

private:
    // A window timer with interval 0 does not tick, although it stays enabled.
    void Apply()
    {
        // start() on a running QTimer begins its interval again. With interval 0 a QTimer would
        // fire on every pass of the event loop, hence the stop.
        if (m_enabled && m_timer.interval() > 0)
            m_timer.start();
        else
            m_timer.stop();
    }

    QTimer m_timer;
    bool m_enabled = false;
    std::function<void()> m_handler;
};

Clock*& Installed()
{
    static Clock* clock = nullptr;
    return clock;
}

} // namespace

QDateTime SystemClock::Now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::MonotonicMs() const
{
    // The first call starts the counter, so it returns about 0 and later values count from there.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

std::unique_ptr<Timer> SystemClock::CreateTimer()
{
    return std::make_unique<QtTimer>();
}

void SetClock(Clock* clock)
{
    Installed() = clock;
}

Clock& CurrentClock()
{
    static SystemClock system;
    if (Installed())
        return *Installed();
    return system;
}

} // namespace cv
