/*
 * Stands in for a real play control by keeping state, position and length as plain values that its
 * callers and the test change. No clock runs, so the position moves only when it is set. The call
 * counter is mutable so that const queries count as well.
 */
#include "FakePlayControl.h"

namespace cv {

void FakePlayControl::SetSourceFile(const QString& path)
{
    ++m_calls;
    SetSourceName(path);
    // A Play failure still loads here; Run then leaves the state as it was.
    m_state = path.isEmpty() || m_failure == Failure::Open ? StateNoMedia : StateStopped;
    m_position = 0;
}

void FakePlayControl::Run()
{
    ++m_calls;
    if (m_failure == Failure::None)
        m_state = StateRunning;
}

void FakePlayControl::Pause()
{
    ++m_calls;
    m_state = StatePaused;
}

void FakePlayControl::Stop()
{
    ++m_calls;
    m_state = StateStopped;
    m_position = 0;
}

void FakePlayControl::SetVolume(qint32 hundredthsDb)
{
    ++m_calls;
    StoreVolume(hundredthsDb);
    m_volumes.append(hundredthsDb);
}

qint32 FakePlayControl::State() const
{
    ++m_calls;
    return m_state;
}

double FakePlayControl::CurrentPosition() const
{
    ++m_calls;
    return m_position;
}

double FakePlayControl::Duration() const
{
    ++m_calls;
    return m_duration;
}

void FakePlayControl::SetTrackingPosition(qint32 position)
{
    ++m_calls;
    // The position counts in ten-thousandths of the length: 2500 of 8 s is 2 s.
    m_position = m_duration * position / 10000.0;
}

void FakePlayControl::StepForward()
{
    ++m_calls;
}

void FakePlayControl::StepBackward()
{
    ++m_calls;
}

void FakePlayControl::MoveTo(double seconds)
{
    ++m_calls;
    m_position = seconds;
}

void FakePlayControl::RaiseEnd()
{
    // Stopped before the event, so a handler that asks sees the ended state.
    m_state = StateStopped;
    Q_EMIT MediaEvent(EventComplete, 0, 0);
}

} // namespace cv
