#pragma once

#include <QString>

namespace cv {
class AudioPlayer;
}

// The sound helpers every window shares: time texts, the sound test and
// length, and the choice of a working output device for a player.
namespace mdlAudio {

// m:ss, or h:mm:ss from one hour on; milliseconds rounded to the nearest
// second, halves to the even one (1500 and 2500 both give 2). With roundUp a
// part second counts as a whole one more.
QString MillisecondsToTimeText(qint32 milliseconds, bool roundUp);
// A length in whole seconds, rounded as the time texts round it (to the
// nearest second, halves to the even one): every length a user sees or a
// list stores for a sound is this one.
qint64 WholeSeconds(qint64 milliseconds);
QString SecondsToTimeText(qint32 seconds);

// True when the file is a sound we can read.
bool IsValidSoundFile(const QString& path);
// The sound's length in milliseconds; 0 for a missing or unreadable file.
qint32 GetSoundLength(const QString& path);

// Selects the device number on the player; true when it works there (its
// volume is then set to full and back, as a check that it answers).
bool TrySetPlayerDevice(cv::AudioPlayer* player, qint16 device);
// The player's current device when it works, else the first working one
// from 0 up to and including the device count; errors are reported under
// "SetAudioPlayerDevice".
void SetAudioPlayerDevice(cv::AudioPlayer* player);

} // namespace mdlAudio
