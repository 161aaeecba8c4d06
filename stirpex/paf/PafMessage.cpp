/*
 * Keeps a single message hook in a function-local static and calls it only when one is set.
 */
#include "PafMessage.h"

namespace sx {

namespace {
PafMessageHook& Hook()
{
    static PafMessageHook hook;
    return hook;
}
} // namespace

void SetPafMessageHook(PafMessageHook hook)
{
    Hook() = std::move(hook);
}

void ShowPafMessage(const QString& message)
{
    if (Hook())
        Hook()(message);
}

} // namespace sx
