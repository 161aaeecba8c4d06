/*
 * Holds the program's burn window pointer without owning or deleting it.
 */
#include "BurnWindowPeer.h"

namespace {
BurnWindowPeer* g_peer = nullptr;
}

void SetBurnWindowPeer(BurnWindowPeer* peer)
{
    g_peer = peer;
}

BurnWindowPeer* CurrentBurnWindowPeer()
{
    return g_peer;
}
