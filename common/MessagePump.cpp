#include "MessagePump.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace cv {

namespace {
MessagePump*& Installed()
{
    static MessagePump* pump = nullptr;
    return pump;
}
} // namespace

void EventLoopPump::Wait(int maxMs)
{
    // A nested loop that a timer ends sleeps between events, where a bare
    // processEvents() would return at once and leave the caller spinning.
    QEventLoop loop;
    QTimer::singleShot(std::clamp(maxMs, 0, 5), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void SetMessagePump(MessagePump* pump)
{
    Installed() = pump;
}

MessagePump& CurrentMessagePump()
{
    if (Installed())
        return *Installed();
    static EventLoopPump real;
    return real;
}

} // namespace cv
