/*
 * Measures a sound by giving it to the probe player as its source and reading the duration,
 * without starting it.
 */
#include "mdlAudioViaPlayer.h"

#include "PlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "frmMusicControls.h"
#include "mdlKNVL.h"

#include <cmath>

namespace mdlAudio {

qint32 GetSoundLengthViaPlayer(const QString& path)
{
    if (Playdeck::NoMultimedia || !mdlKNVL::FileExists(path))
        return 0;
    const frmMusicControls* players = frmMusicControls::Instance();
    if (!players || !players->leadAudioTest || !players->leadAudioTest->Control())
        return 0;
    cv::PlayControl* probe = players->leadAudioTest->Control();
    probe->SetSourceFile(path);
    const double ms = std::nearbyint(probe->Duration() * 1000.0);
    // Written as a negated test so that a NaN duration gives 0 as well.
    if (!(ms > 0))
        return 0;
    // Capped because converting a double beyond the qint32 range is undefined.
    return ms > 2147483647.0 ? 2147483647 : qint32(ms);
}

} // namespace mdlAudio
