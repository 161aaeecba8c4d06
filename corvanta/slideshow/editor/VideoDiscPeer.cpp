/*
 * Holds one pointer for the whole program, null until set and not owned, so whoever sets it must
 * clear it before the object goes away.
 */
#include "VideoDiscPeer.h"

namespace {
VideoDiscPeer* g_peer = nullptr;
}

void SetVideoDiscPeer(VideoDiscPeer* peer)
{
    g_peer = peer;
}

VideoDiscPeer* CurrentVideoDiscPeer()
{
    return g_peer;
}
