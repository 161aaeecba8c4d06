/*
 * Holds the installed main window host without owning it; null until one is set.
 */
#include "MainWindowHost.h"

namespace mdlRaredo {

namespace {
MainWindowHost* g_host = nullptr;
}

void SetMainWindowHost(MainWindowHost* host)
{
    g_host = host;
}

MainWindowHost* CurrentMainWindowHost()
{
    return g_host;
}

} // namespace mdlRaredo
