#pragma once

// Loops that must wait on the user-interface thread let the waiting window
// messages and timers run through the current pump, so that a test can make
// the waiting move the fake clock instead.
namespace cv {

class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Runs the pending events and timers, waiting for them for at most
    // maxMs milliseconds.
    virtual void Wait(int maxMs) = 0;
};

// The real pump: the thread's event loop, for at most maxMs (capped at 5 ms)
// each time, sleeping while no event comes.
class EventLoopPump final : public MessagePump {
public:
    void Wait(int maxMs) override;
};

// Installs the process-wide pump; nullptr restores the event-loop pump.
void SetMessagePump(MessagePump* pump);
MessagePump& CurrentMessagePump();

} // namespace cv
