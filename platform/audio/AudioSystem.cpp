/*
 * Hands out one process-wide sound system: the installed one, which stays its caller's to own,
 * else a Qt one built on first use.
 */
#include "AudioSystem.h"

#include "PlayControl.h"
#include "QtAudioSystem.h"

namespace cv {

namespace {
AudioSystem* g_installed = nullptr;
}

void SetAudioSystem(AudioSystem* system)
{
    g_installed = system;
}

AudioSystem& CurrentAudioSystem()
{
    if (g_installed)
        return *g_installed;
    PreferFfmpegMediaBackend();
    static QtAudioSystem qt;
    return qt;
}

} // namespace cv
