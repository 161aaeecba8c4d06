#pragma once

#include <QString>

// The player's way of measuring a sound: its hidden length-probe player.
namespace mdlAudio {

// The sound's length in milliseconds (the probe player's duration x 1000,
// halves to even); 0 for a missing file, a file the player cannot open, or
// in no-multimedia mode. The probe player keeps the file as its source.
qint32 GetSoundLengthViaPlayer(const QString& path);

} // namespace mdlAudio
