/*
 * Turns each wait into a step of the fake clock, so loops waiting for a moment to come advance
 * without real delay.
 */
#include "FakeMessagePump.h"

#include "FakeClock.h"

#include <algorithm>

namespace cv {

FakeMessagePump::FakeMessagePump(FakeClock& clock, int stepMs)
    : m_previous(&CurrentMessagePump())
    , m_clock(clock)
    , m_step(std::max(stepMs, 1))
{
    SetMessagePump(this);
}

FakeMessagePump::~FakeMessagePump()
{
    SetMessagePump(m_previous);
}

void FakeMessagePump::Wait(int maxMs)
{
    ++m_waits;
    // Even Wait(0) moves 1 ms; with a step of 10, Wait(50) moves 10. The constructor keeps m_step
    // at 1 or more, as clamp needs.
    m_clock.Advance(std::clamp(maxMs, 1, m_step));
}

} // namespace cv
