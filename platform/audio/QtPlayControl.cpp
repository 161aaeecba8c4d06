#include "QtPlayControl.h"

#include "MediaLength.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cmath>

namespace cv {

namespace {
// The size of a step while paused, when the movie does not say its rate.
constexpr double kStepSeconds = 0.04;
} // namespace

std::unique_ptr<PlayControl> QtPlayControl::Create()
{
    PreferFfmpegMediaBackend();
    std::unique_ptr<QtPlayControl> control(new QtPlayControl());
    if (!control->m_player->isAvailable())
        return nullptr;
    return control;
}

QtPlayControl::QtPlayControl()
    : m_player(std::make_unique<QMediaPlayer>())
    , m_audio(std::make_unique<QAudioOutput>())
    , m_sink(std::make_unique<QVideoSink>())
{
    m_player->setAudioOutput(m_audio.get());
    m_player->setVideoSink(m_sink.get());
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this] { MediaStatusChanged(); });
    connect(m_player.get(), &QMediaPlayer::positionChanged, this, [this] {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            Q_EMIT TrackingPositionChanged(TrackingPosition());
    });
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        m_frame = frame.isValid() ? frame.toImage() : QImage();
        Q_EMIT PictureChanged();
    });
}

QtPlayControl::~QtPlayControl()
{
    // The player lets go of its outputs before they go.
    m_player->stop();
    m_player->setVideoSink(nullptr);
    m_player->setAudioOutput(nullptr);
}

void QtPlayControl::SetSourceFile(const QString& path)
{
    m_player->stop();
    m_endSent = false;
    m_frame = QImage();
    SetSourceName(path);
    // Only a local file of a format we accept reaches the backend, which
    // would otherwise follow playlists and network addresses.
    const MediaProbe probe = ProbeMedia(path);
    m_loaded = probe.accepted;
    m_hasVideo = probe.hasVideo;
    m_duration = probe.seconds;
    m_player->setSource(m_loaded ? QUrl::fromLocalFile(probe.resolvedPath) : QUrl());
    Q_EMIT PictureChanged();
}

void QtPlayControl::Run()
{
    if (!m_loaded)
        return;
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        m_player->setPosition(0);
    m_endSent = false;
    m_player->play();
}

void QtPlayControl::Pause()
{
    if (m_loaded)
        m_player->pause();
}

void QtPlayControl::Stop()
{
    if (!m_loaded)
        return;
    m_player->stop();
    m_endSent = true; // a stop is no end of play
}

void QtPlayControl::SetVolume(qint32 hundredthsDb)
{
    StoreVolume(hundredthsDb);
    m_audio->setVolume(float(VolumeGain(hundredthsDb)));
}

qint32 QtPlayControl::State() const
{
    if (!m_loaded)
        return StateNoMedia;
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return StateRunning;
    case QMediaPlayer::PausedState:
        return StatePaused;
    default:
        return StateStopped;
    }
}

double QtPlayControl::CurrentPosition() const
{
    return m_loaded ? m_player->position() / 1000.0 : 0.0;
}

double QtPlayControl::Duration() const
{
    if (!m_loaded)
        return 0;
    if (m_duration > 0)
        return m_duration;
    return m_player->duration() / 1000.0;
}

void QtPlayControl::MoveTo(double seconds)
{
    if (!m_loaded)
        return;
    const double limited = std::clamp(seconds, 0.0, std::max(Duration(), 0.0));
    m_endSent = false;
    m_player->setPosition(qint64(std::llround(limited * 1000.0)));
}

void QtPlayControl::Step(int direction)
{
    if (!m_loaded || !m_hasVideo || State() == StateRunning)
        return;
    MoveTo(CurrentPosition() + direction * kStepSeconds);
}

void QtPlayControl::StepForward()
{
    Step(1);
}

void QtPlayControl::StepBackward()
{
    Step(-1);
}

void QtPlayControl::MediaStatusChanged()
{
    if (m_player->mediaStatus() != QMediaPlayer::EndOfMedia || m_endSent)
        return;
    m_endSent = true;
    Q_EMIT MediaEvent(EventComplete, 0, 0);
}

} // namespace cv
