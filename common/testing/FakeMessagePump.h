#pragma once

#include "MessagePump.h"

namespace cv {

class FakeClock;

// A pump for tests: each wait moves the fake clock on (by at most stepMs),
// which fires the fake timers that fall due, as the event loop would.
// Constructing it installs it; destroying it puts the previous one back.
class FakeMessagePump final : public MessagePump {
public:
    explicit FakeMessagePump(FakeClock& clock, int stepMs = 1);
    ~FakeMessagePump() override;
    FakeMessagePump(const FakeMessagePump&) = delete;
    FakeMessagePump& operator=(const FakeMessagePump&) = delete;

    void Wait(int maxMs) override;
    int WaitCount() const { return m_waits; }

private:
    MessagePump* m_previous;
    FakeClock& m_clock;
    int m_step;
    int m_waits = 0;
};

} // namespace cv
