/*
 * Plays a movie or sound in simulated time: the position is a stored base plus the clock time
 * since m_runStartMs, and a timer calls Tick to show pictures and notice the end. SetSourceFile
 * must accept a file before Run does anything. Halt is the common way out of playing; it fixes the
 * position, then stops the timer and the sound. The sound is a separate AudioPlayer, built anew at
 * the current position by each Run or move while running.
 */
#include "SimulatedPlayControl.h"

#include "AudioFile.h"
#include "AudioPlayer.h"
#include "Clock.h"
#include "MediaLength.h"
#include "VideoFrameReader.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace cv {

namespace {
// A block of sound handed to the device: a quarter of a second.
constexpr qint64 kBlockMs = 250;

// The simulated device's volume (0 to 65535) for hundredths of a dB.
int DeviceVolume(qint32 hundredthsDb)
{
    // A gain of 1 gives 65535, a gain of 0.5 gives 32768.
    return int(std::lround(VolumeGain(hundredthsDb) * 65535.0));
}
} // namespace

SimulatedPlayControl::SimulatedPlayControl(QObject* parent)
    : PlayControl(parent)
    , m_timer(CurrentClock().CreateTimer())
{
    m_timer->OnTick([this] { Tick(); });
}

SimulatedPlayControl::~SimulatedPlayControl()
{
    // The tick callback holds a bare pointer to this object, so the timer is stopped before
    // anything else goes.
    m_timer->Stop();
    StopSound();
}

void SimulatedPlayControl::SetSourceFile(const QString& path)
{
    // Ends the timer and sound of the old source before its data are replaced.
    Halt(StateNoMedia);
    SetSourceName(path);
    m_position = 0;
    m_atEnd = false;
    m_frame = QImage();
    m_video.reset();
    const MediaProbe probe = ProbeMedia(path);
    // A rejected file leaves StateNoMedia, in which Run, Pause, Stop and MoveTo do nothing.
    m_resolved = probe.accepted ? probe.resolvedPath : QString();
    m_duration = probe.accepted ? probe.seconds : 0;
    m_state = probe.accepted ? StateStopped : StateNoMedia;
    if (probe.accepted && probe.hasVideo) {
        m_video = std::make_unique<VideoFrameReader>();
        // A movie whose pictures cannot be decoded is kept and plays without them.
        if (m_video->Open(m_resolved))
            ShowFrameAt(0);
        else
            m_video.reset();
    }
    // Raised even without a new picture, so that a viewer lets go of the old one.
    Q_EMIT PictureChanged();
}

double SimulatedPlayControl::CurrentPosition() const
{
    if (m_state != StateRunning)
        return m_position;
    // With a base of 5 s and a run begun 2 s ago the position is 7 s, held at the length.
    const double elapsed = double(CurrentClock().MonotonicMs() - m_runStartMs) / 1000.0;
    return std::min(m_duration, m_position + elapsed);
}

void SimulatedPlayControl::Run()
{
    if (m_state == StateNoMedia || m_state == StateRunning)
        return;
    // Running again after the end starts over; after a pause it goes on from the stored position.
    if (m_atEnd) {
        m_position = 0;
        m_atEnd = false;
    }
    m_runStartMs = CurrentClock().MonotonicMs();
    m_state = StateRunning;
    StartSound();
    m_timer->Start(TickMs);
}

void SimulatedPlayControl::Halt(qint32 state)
{
    // Must come before the state changes, because CurrentPosition adds the elapsed time only while
    // running.
    if (m_state == StateRunning)
        m_position = CurrentPosition();
    m_timer->Stop();
    StopSound();
    m_state = state;
}

void SimulatedPlayControl::Pause()
{
    if (m_state == StateNoMedia)
        return;
    Halt(StatePaused);
}

void SimulatedPlayControl::Stop()
{
    if (m_state == StateNoMedia)
        return;
    Halt(StateStopped);
    // Set after Halt, which has just stored the place where playback stood.
    m_position = 0;
    m_atEnd = false;
    if (m_video)
        ShowFrameAt(0);
}

void SimulatedPlayControl::SetVolume(qint32 hundredthsDb)
{
    // Stored even without a sound, since StartSound applies it to the next player.
    StoreVolume(hundredthsDb);
    if (m_sound)
        m_sound->SetDevVolume(DeviceVolume(hundredthsDb));
}

void SimulatedPlayControl::MoveTo(double seconds)
{
    if (m_state == StateNoMedia)
        return;
    const bool running = m_state == StateRunning;
    // The queued blocks belong to the old position, so the player is dropped and built again
    // below.
    if (running)
        StopSound();
    m_position = std::clamp(seconds, 0.0, m_duration);
    // Without a new start mark the time already run would be added to the new position.
    m_runStartMs = CurrentClock().MonotonicMs();
    m_atEnd = false;
    if (running)
        StartSound();
    if (m_video)
        ShowFrameAt(m_position);
}

void SimulatedPlayControl::StepForward()
{
    if (m_state != StateRunning && m_video)
        MoveTo(m_position + m_video->FrameSeconds());
}

void SimulatedPlayControl::StepBackward()
{
    if (m_state != StateRunning && m_video)
        MoveTo(m_position - m_video->FrameSeconds());
}

void SimulatedPlayControl::Tick()
{
    if (m_state != StateRunning)
        return;
    const double now = CurrentPosition();
    if (m_video) {
        // A handler of the new picture may release this control.
        QPointer<SimulatedPlayControl> alive(this);
        ShowFrameAt(now);
        // The handler may also have paused or stopped playback, in which case the time taken above
        // no longer holds.
        if (!alive || m_state != StateRunning)
            return;
    }
    if (now >= m_duration) {
        // All state is settled before the event goes out, so a handler may call Run at once and
        // start from the beginning. Nothing touches the object after the event.
        Halt(StateStopped);
        m_position = m_duration;
        m_atEnd = true;
        Q_EMIT MediaEvent(EventComplete, 0, 0);
        return;
    }
    Q_EMIT TrackingPositionChanged(TrackingPosition());
}

void SimulatedPlayControl::StartSound()
{
    auto file = std::make_unique<AudioFile>();
    if (!file->OpenFile(m_resolved))
        return; // a movie without sound, or one whose sound we cannot read
    const int rate = file->ArrayFrequency();
    // Seconds become milliseconds and then samples, so the sound starts where the clock stands.
    file->SeekFile(AudioFile::SecToSamples(qint64(std::llround(m_position * 1000.0)), rate));
    auto sound = std::make_unique<AudioPlayer>();
    sound->SetFormatArray(rate, file->ArrayChannels());
    sound->SetDevVolume(DeviceVolume(Volume()));
    connect(sound.get(), &AudioPlayer::RequestOnLoadArray, this, [this] { FeedSound(); });
    if (!sound->StartDevice())
        return; // no output device: the time still runs
    // Kept only once the device has started; until then FeedSound ignores requests.
    m_file = std::move(file);
    m_sound = std::move(sound);
    // Two blocks give half a second of sound in hand, so one is still queued when the other is
    // used up.
    FeedSound();
    FeedSound();
}

void SimulatedPlayControl::FeedSound()
{
    if (!m_sound || !m_file)
        return;
    const SampleArray block = m_file->readFile(m_sound->SecToSamples(kBlockMs));
    // At the end of the file nothing more is sent; the sound runs out while the position goes on
    // to the length.
    if (!block.isEmpty())
        m_sound->SendArray(block);
}

void SimulatedPlayControl::StopSound()
{
    // The device is stopped while its player and file still exist.
    if (m_sound)
        m_sound->StopDevice();
    m_sound.reset();
    m_file.reset();
}

// Needs m_video to be set. FrameAt returns the same image while the frame is unchanged, so ticks
// every 20 ms raise the signal about every second time at 25 frames a second.
void SimulatedPlayControl::ShowFrameAt(double seconds)
{
    const QImage frame = m_video->FrameAt(seconds);
    if (frame.cacheKey() == m_frame.cacheKey())
        return;
    m_frame = frame;
    Q_EMIT PictureChanged();
}

} // namespace cv
