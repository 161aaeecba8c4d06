#include "PendingMessages.h"

namespace sx {

namespace {
PendingMessagesHook& Hook()
{
    static PendingMessagesHook hook;
    return hook;
}
bool g_cancelRequested = false;
int g_running = 0;
} // namespace

void SetPendingMessagesHook(PendingMessagesHook hook)
{
    Hook() = std::move(hook);
}

void LetPendingMessagesRun()
{
    // A message handled inside the hook may start another long loop; that one
    // must not pump again from within.
    if (!Hook() || g_running > 0)
        return;
    ++g_running;
    try {
        Hook()();
    } catch (...) {
        --g_running;
        throw;
    }
    --g_running;
}

bool CancelRequested()
{
    return g_cancelRequested;
}
void SetCancelRequested(bool requested)
{
    g_cancelRequested = requested;
}

} // namespace sx
