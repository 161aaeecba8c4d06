/*
 * Plays queued 16-bit blocks through an output of the current audio system. SendArray appends to
 * m_queue, Feed hands the device as many frames as it takes, and the ends of fully written blocks
 * wait in m_blockEnds until the played position reaches them. Tick, run by a timer, keeps the
 * device fed, reports position and levels, and turns reached ends into signals. A handler may stop
 * the player, so Tick tests m_output again before going on.
 */
#include "AudioPlayer.h"

#include "AudioError.h"
#include "AudioSystem.h"
#include "Clock.h"

#include <algorithm>
#include <cstdlib>

namespace cv {

namespace {
constexpr int kTickMs = 50;
constexpr qsizetype kRecentValues = 1 << 16;
} // namespace

AudioPlayer::AudioPlayer(QObject* parent)
    : QObject(parent)
{
}

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::SetFormatArray(int sampleRate, int channels)
{
    m_rate = sampleRate;
    m_channels = std::clamp(channels, 1, 2);
}

qint64 AudioPlayer::SecToSamples(qint64 milliseconds) const
{
    return AudioFile::SecToSamples(milliseconds, m_rate);
}

qint64 AudioPlayer::SamplesToSec(qint64 samples) const
{
    return AudioFile::SamplesToSec(samples, m_rate);
}

int AudioPlayer::DeviceCount() const
{
    return CurrentAudioSystem().OutputDeviceCount();
}

bool AudioPlayer::DeviceUsable() const
{
    return CurrentAudioSystem().OutputDeviceUsable(m_device);
}

bool AudioPlayer::StartDevice()
{
    // Closes only the output and timer, not the queue, so blocks sent before the start are played
    // by the Feed below.
    CloseOutput();
    if (m_rate <= 0 || !DeviceUsable()) {
        m_lastError = audio::kNoDevice;
        return false;
    }
    m_output = CurrentAudioSystem().OpenOutput(m_device, m_rate, m_channels);
    if (!m_output) {
        m_lastError = audio::kNoDevice;
        return false;
    }
    m_output->SetVolume(m_volume / 65535.0);
    m_written = 0;
    m_playedSinceStart = 0;
    m_blockEnds.clear();
    m_recent.clear();
    m_recentEnd = 0;
    m_endSent = false;
    if (!m_timer) {
        m_timer = CurrentClock().CreateTimer();
        m_timer->OnTick([this] { Tick(); });
    }
    m_timer->Start(kTickMs);
    m_lastError = 0;
    Feed();
    return true;
}

void AudioPlayer::CloseOutput()
{
    if (m_timer)
        m_timer->Stop();
    m_output.reset();
}

void AudioPlayer::StopDevice()
{
    CloseOutput();
    m_queue.clear();
    m_frontOffset = 0;
    m_blockEnds.clear();
}

void AudioPlayer::RestartDevice()
{
    // Must be read before StopDevice, which resets the output that IsPlaying tests.
    const bool playing = IsPlaying();
    StopDevice();
    if (playing)
        StartDevice();
}

void AudioPlayer::SendArray(const SampleArray& samples)
{
    if (samples.size() < m_channels)
        return;
    m_queue.push_back(samples);
    Feed();
}

void AudioPlayer::SetDevVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 65535);
    if (m_output)
        m_output->SetVolume(m_volume / 65535.0);
}

void AudioPlayer::Remember(const qint16* samples, qint64 values)
{
    // m_recentEnd keeps counting from the start while old values are trimmed, so m_recentEnd minus
    // the size gives the position of the oldest value kept.
    m_recent.append(SampleArray(samples, samples + values));
    m_recentEnd += values;
    if (m_recent.size() > kRecentValues)
        m_recent.remove(0, m_recent.size() - kRecentValues);
}

void AudioPlayer::Feed()
{
    if (!m_output)
        return;
    while (!m_queue.empty()) {
        const SampleArray& block = m_queue.front();
        const qint64 frames = block.size() / m_channels;
        const qint16* from = block.constData() + m_frontOffset * m_channels;
        const qint64 taken = m_output->Write(from, frames - m_frontOffset);
        Remember(from, taken * m_channels);
        // If the device takes 600 of 1000 frames, the block stays in front and the next call
        // offers the remaining 400.
        m_frontOffset += taken;
        m_written += taken;
        if (m_frontOffset < frames)
            break; // the device is full
        m_blockEnds.push_back(m_written);
        m_queue.pop_front();
        m_frontOffset = 0;
    }
}

SampleArray AudioPlayer::GetCurrentArray(qint64 count) const
{
    const qint64 playedValue = m_playedSinceStart * m_channels;
    const qint64 recentStart = m_recentEnd - m_recent.size();
    // The window ends at the played position, held inside what is kept. With m_recentEnd 100000
    // and 65536 values kept, recentStart is 34464; played value 50000 and count 2204 give values
    // 47796 to 50000.
    const qint64 end = std::clamp(playedValue, recentStart, m_recentEnd);
    const qint64 start = std::max(recentStart, end - count);
    return m_recent.mid(qsizetype(start - recentStart), qsizetype(end - start));
}

void AudioPlayer::Tick()
{
    if (!m_output)
        return;
    Feed();
    m_playedSinceStart = m_output->FramesPlayed();

    int left = 0;
    int right = 0;
    const SampleArray last = GetCurrentArray(qint64(m_rate) * kTickMs / 1000 * m_channels);
    for (qsizetype i = 0; i + m_channels <= last.size(); i += m_channels) {
        left = std::max(left, std::abs(int(last[i])));
        // In mono this index is the same as the left one, so both levels are equal.
        right = std::max(right, std::abs(int(last[i + m_channels - 1])));
    }
    // The peak of -32768 is 32768, one above the range the signal promises.
    Q_EMIT Timer(m_playedSinceStart, std::min(left, 32767), std::min(right, 32767));
    if (!m_output)
        return; // stopped by the handler

    while (!m_blockEnds.empty() && m_blockEnds.front() <= m_playedSinceStart) {
        m_blockEnds.pop_front();
        Q_EMIT EndArrayPlay();
        if (!m_output)
            return;
        // A partly written block is still in m_queue and not yet in m_blockEnds, so it counts
        // once.
        if (m_blockEnds.size() + m_queue.size() < 2) {
            Q_EMIT RequestOnLoadArray();
            if (!m_output)
                return;
        }
    }
    Feed();
    if (!m_endSent && m_written > 0 && m_queue.empty() && m_blockEnds.empty()
        && m_playedSinceStart >= m_written) {
        m_endSent = true;
        m_timer->Stop();
        Q_EMIT EndPlay();
    }
}

} // namespace cv
