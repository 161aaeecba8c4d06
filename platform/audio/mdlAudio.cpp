/*
 * Turns lengths into time texts, answers questions about sound files and settles an audio player
 * on an output device that works. Both time text functions end in Format, the millisecond one
 * after rounding through WholeSeconds. The device search tries each candidate through
 * TrySetPlayerDevice.
 */
#include "mdlAudio.h"

#include "AudioInfo.h"
#include "AudioPlayer.h"
#include "ErrorReport.h"
#include "mdlKNVL.h"

#include <cmath>

namespace mdlAudio {

namespace {

// Built on first use and shared by the file queries.
cv::AudioInfo& Info()
{
    static cv::AudioInfo info;
    return info;
}

// 65 gives 1:05 and 3725 gives 1:02:05. The sign is set aside first, since division and remainder
// of a negative number would put it into each part.
QString Format(qint64 seconds)
{
    const bool negative = seconds < 0;
    qint64 s = negative ? -seconds : seconds;
    QString text;
    if (s >= 3600) {
        const qint64 hours = s / 3600;
        s %= 3600;
        text = QStringLiteral("%1:%2:%3")
                   .arg(hours)
                   .arg(s / 60, 2, 10, QLatin1Char('0'))
                   .arg(s % 60, 2, 10, QLatin1Char('0'));
    } else {
        text = QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

QString MillisecondsToTimeText(qint32 milliseconds, bool roundUp)
{
    qint64 ms = milliseconds;
    // 1200 becomes 2200 and so 2 seconds; 1000 has no part second and stays 1. The wider type
    // keeps the addition from overflowing.
    if (roundUp && ms % 1000 > 0)
        ms += 1000;
    return Format(WholeSeconds(ms));
}

qint64 WholeSeconds(qint64 milliseconds)
{
    // nearbyint rounds halves to the even second in the default mode.
    return qint64(std::nearbyint(double(milliseconds) / 1000.0));
}

QString SecondsToTimeText(qint32 seconds)
{
    return Format(seconds);
}

bool IsValidSoundFile(const QString& path)
{
    return Info().IsValidSoundFile(path);
}

qint32 GetSoundLength(const QString& path)
{
    if (!mdlKNVL::FileExists(path))
        return 0;
    const qint64 ms = Info().LengthMs(path);
    // Capped at the largest qint32, as a plain cast could turn a very long sound negative.
    return ms > 0x7FFFFFFF ? 0x7FFFFFFF : qint32(ms);
}

bool TrySetPlayerDevice(cv::AudioPlayer* player, qint16 device)
{
    if (!player)
        return false;
    // The number is set before the test and is not put back on failure.
    player->SetDeviceNumber(device);
    if (!player->DeviceUsable())
        return false;
    const int volume = player->devVolume();
    player->SetDevVolume(65535);
    player->SetDevVolume(volume);
    return true;
}

void SetAudioPlayerDevice(cv::AudioPlayer* player)
{
    if (!player) {
        cv::ReportError(QStringLiteral("SetAudioPlayerDevice"), 91, QStringLiteral("Object variable not set"));
        return;
    }
    if (TrySetPlayerDevice(player, player->DeviceNumber()))
        return;
    const int count = player->DeviceCount();
    // With a count of 0, device 0 is still tried once. The second bound keeps the cast to qint16
    // from wrapping.
    for (int device = 0; device <= count && device <= 0x7FFF; ++device) {
        if (TrySetPlayerDevice(player, qint16(device)))
            return;
    }
}

} // namespace mdlAudio
