/*
 * Takes a viewer that is being destroyed out of the media players window, if that exists.
 */
#include "ViewerMediaHost.h"

#include "frmMusicControls.h"

ViewerMediaHost::~ViewerMediaHost()
{
    if (frmMusicControls* controls = frmMusicControls::Instance())
        controls->ForgetViewer(this);
}
