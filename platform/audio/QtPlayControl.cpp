#include "QtPlayControl.h"

#include "MediaLength.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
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
// How often a playing control looks at its output, and how long its
// position may stand still while playing before the output counts as gone
// (Qt's PulseAudio output neither reports a lost server nor moves on). An
// output that has left the device list is gone at once (the backend may
// play on into nothing by its own clock and never hold its position).
constexpr int kWatchMs = 250;
constexpr qint64 kHeldMs = 5000;
} // namespace

std::unique_ptr<PlayControl> QtPlayControl::Create()
{
    PreferFfmpegMediaBackend();
    // Qt's FFmpeg backend plays a sound without an output device into a
    // null stream and crashes in its audio thread; the player goes without
    // sound instead.
    if (QMediaDevices::audioOutputs().isEmpty())
        return nullptr;
    std::unique_ptr<QtPlayControl> control(new QtPlayControl());
    if (!control->m_player->isAvailable())
        return nullptr;
    return control;
}

QtPlayControl::QtPlayControl()
    : m_audio(std::make_unique<QAudioOutput>())
    , m_player(std::make_unique<QMediaPlayer>())
{
    m_player->setAudioOutput(m_audio.get());
    NewSink();
    m_outputId = m_audio->device().id();
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this] { MediaStatusChanged(); });
    connect(m_player.get(), &QMediaPlayer::positionChanged, this, [this] {
        if (!m_silent && m_player->playbackState() == QMediaPlayer::PlayingState)
            Q_EMIT TrackingPositionChanged(TrackingPosition());
    });
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, [this] { Watch(); });
    m_silentEnd.setSingleShot(true);
    connect(&m_silentEnd, &QTimer::timeout, this, [this] { SilentEnd(); });
}

void QtPlayControl::NewSink()
{
    // Frames reach the control queued from the decoder's thread: one of the
    // source before arrives after the source has changed, and is known by
    // the sink it came through.
    auto sink = std::make_unique<QVideoSink>();
    const quint64 serial = ++m_sinkSerial;
    connect(sink.get(), &QVideoSink::videoFrameChanged, this, [this, serial](const QVideoFrame& frame) {
        if (serial != m_sinkSerial)
            return;
        // The render thread has moved on to this sink: the old ones can go.
        m_retiredSinks.clear();
        if (m_silent)
            return;
        m_frame = m_pictures.Convert(frame, m_sampleAspect);
        Q_EMIT PictureChanged();
    });
    m_player->setVideoSink(sink.get());
    if (m_sink)
        m_retiredSinks.push_back(std::move(m_sink));
    m_sink = std::move(sink);
}

QtPlayControl::~QtPlayControl()
{
    // The player lets go of its outputs before they go.
    m_player->stop();
    m_player->setVideoSink(nullptr);
    m_player->setAudioOutput(nullptr);
    m_player.reset();
}

void QtPlayControl::SetSourceFile(const QString& path)
{
    m_watch.stop();
    m_silentEnd.stop();
    if (!m_silent)
        m_player->stop();
    m_endSent = false;
    m_atEnd = false;
    m_frame = QImage();
    SetSourceName(path);
    // Only a local file of a format we accept reaches the backend, which
    // would otherwise follow playlists and network addresses.
    const MediaProbe probe = ProbeMedia(path);
    m_loaded = probe.accepted;
    m_hasVideo = probe.hasVideo;
    m_sampleAspect = probe.sampleAspect;
    m_duration = probe.seconds;
    m_silentState = StateStopped;
    m_silentFrom = 0;
    if (!m_silent) {
        NewSink();
        m_player->setSource(m_loaded ? QUrl::fromLocalFile(probe.resolvedPath) : QUrl());
    }
    Q_EMIT PictureChanged();
}

void QtPlayControl::Run()
{
    if (!m_loaded)
        return;
    m_endSent = false;
    const bool fromEnd = m_atEnd;
    m_atEnd = false;
    if (m_silent) {
        if (m_silentFrom >= Duration())
            m_silentFrom = 0;
        SilentRun();
        return;
    }
    if (fromEnd || m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        m_player->setPosition(0);
    m_player->play();
    m_lastPositionMs = -1;
    m_watch.start();
}

void QtPlayControl::Pause()
{
    if (!m_loaded)
        return;
    if (m_silent) {
        SilentHalt(StatePaused, CurrentPosition());
        return;
    }
    m_watch.stop();
    m_player->pause();
}

void QtPlayControl::Stop()
{
    if (!m_loaded)
        return;
    m_endSent = true; // a stop is no end of play
    m_atEnd = false;
    if (m_silent) {
        SilentHalt(StateStopped, 0);
        return;
    }
    m_watch.stop();
    m_player->stop();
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
    if (m_silent)
        return m_silentState;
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
    if (!m_loaded)
        return 0.0;
    if (m_atEnd)
        return std::max(Duration(), 0.0);
    if (m_silent) {
        if (m_silentState != StateRunning)
            return m_silentFrom;
        return std::min(m_silentFrom + m_silentClock.elapsed() / 1000.0, std::max(Duration(), 0.0));
    }
    return m_player->position() / 1000.0;
}

double QtPlayControl::Duration() const
{
    if (!m_loaded)
        return 0;
    if (m_duration > 0 || m_silent)
        return m_duration;
    return m_player->duration() / 1000.0;
}

void QtPlayControl::MoveTo(double seconds)
{
    if (!m_loaded)
        return;
    const double limited = std::clamp(seconds, 0.0, std::max(Duration(), 0.0));
    m_endSent = false;
    m_atEnd = false;
    if (m_silent) {
        const bool running = m_silentState == StateRunning;
        m_silentFrom = limited;
        if (running)
            SilentRun();
        return;
    }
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
    if (m_silent || m_player->mediaStatus() != QMediaPlayer::EndOfMedia || m_endSent)
        return;
    m_watch.stop();
    m_endSent = true;
    m_atEnd = true;
    Q_EMIT MediaEvent(EventComplete, 0, 0);
}

void QtPlayControl::Watch()
{
    if (m_silent) {
        Q_EMIT TrackingPositionChanged(TrackingPosition());
        return;
    }
    if (m_player->playbackState() != QMediaPlayer::PlayingState) {
        m_watch.stop();
        return;
    }
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    const bool listed = m_outputId.isEmpty() ? !outputs.isEmpty()
                                             : std::any_of(outputs.begin(), outputs.end(),
                                                 [this](const QAudioDevice& d) { return d.id() == m_outputId; });
    if (!listed) {
        GoSilent();
        return;
    }
    const qint64 position = m_player->position();
    if (position != m_lastPositionMs) {
        m_lastPositionMs = position;
        m_positionHeld.start();
        return;
    }
    if (m_positionHeld.elapsed() >= kHeldMs)
        GoSilent();
}

void QtPlayControl::GoSilent()
{
    // The sound would have gone on while the position stood still.
    const double at = m_lastPositionMs >= 0
        ? std::min(Duration(), (m_lastPositionMs + m_positionHeld.elapsed()) / 1000.0)
        : CurrentPosition();
    const bool running = State() == StateRunning;
    // The backend keeps nothing of the lost output: it is stopped and let
    // go of, and plays no more for this control.
    m_player->stop();
    m_player->setAudioOutput(nullptr);
    m_player->setSource(QUrl());
    m_silent = true;
    m_silentFrom = at;
    m_silentState = StatePaused;
    if (running)
        SilentRun();
}

void QtPlayControl::SilentRun()
{
    m_silentState = StateRunning;
    m_silentClock.start();
    m_silentEnd.start(int(std::max<qint64>(0, std::llround((Duration() - m_silentFrom) * 1000.0))));
    m_watch.start();
}

void QtPlayControl::SilentHalt(qint32 state, double at)
{
    m_silentEnd.stop();
    m_watch.stop();
    m_silentState = state;
    m_silentFrom = at;
}

void QtPlayControl::SilentEnd()
{
    SilentHalt(StateStopped, Duration());
    if (m_endSent)
        return;
    m_endSent = true;
    m_atEnd = true;
    Q_EMIT MediaEvent(EventComplete, 0, 0);
}

} // namespace cv
