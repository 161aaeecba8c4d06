/*
 * Holds the parts of a play control that need no backend. Tracking positions are worked out
 * through the virtual Duration, CurrentPosition and MoveTo, so they follow whatever the subclass
 * plays. The rest converts volumes and makes controls, asking an installed factory before Qt's.
 */
#include "PlayControl.h"

#include "QtPlayControl.h"

#include <algorithm>
#include <cmath>

namespace cv {

qint32 PlayControl::TrackingPosition() const
{
    const double duration = Duration();
    if (duration <= 0)
        return 0;
    // 3 s into 12 s gives 2500; a position past the length stays at 10000.
    return qint32(std::clamp(std::nearbyint(CurrentPosition() / duration * 10000.0), 0.0, 10000.0));
}

void PlayControl::SetTrackingPosition(qint32 position)
{
    MoveTo(Duration() * std::clamp(position, 0, 10000) / 10000.0);
}

void PlayControl::SetSizingMode(qint32 mode)
{
    if (m_sizingMode == mode)
        return;
    m_sizingMode = mode;
    Q_EMIT PictureChanged();
}

void PlayControl::SetBackColor(qint32 color)
{
    if (m_backColor == color)
        return;
    m_backColor = color;
    Q_EMIT PictureChanged();
}

double VolumeGain(qint32 hundredthsDb)
{
    if (hundredthsDb >= 0)
        return 1.0;
    // An amplitude factor, 20 dB to each power of ten: -2000 gives 0.1, and -10000 gives 0.00001,
    // not quite 0.
    return std::pow(10.0, double(hundredthsDb) / 2000.0);
}

void PreferFfmpegMediaBackend()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

namespace {
PlayControlFactory& Factory()
{
    static PlayControlFactory factory;
    return factory;
}
} // namespace

void SetPlayControlFactory(PlayControlFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<PlayControl> CreatePlayControl()
{
    if (Factory())
        return Factory()();
    return QtPlayControl::Create();
}

} // namespace cv
