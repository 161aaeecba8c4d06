/*
 * Records from an input of the current audio system and delivers the sound in blocks. Collect
 * drains the device into m_pending and measures the peaks; Tick, run by a timer, cuts full blocks
 * of m_bufferSize frames from it into m_received and raises EndArrayRecord for each. StopDevice
 * collects once more and delivers the remainder too.
 */
#include "AudioRecorder.h"

#include "AudioError.h"
#include "AudioSystem.h"
#include "Clock.h"

#include <algorithm>
#include <cstdlib>

namespace cv {

namespace {
constexpr int kTickMs = 50;
}

AudioRecorder::AudioRecorder(QObject* parent)
    : QObject(parent)
{
}

AudioRecorder::~AudioRecorder() = default;

void AudioRecorder::SetFormatArray(int sampleRate, int channels)
{
    m_rate = sampleRate;
    m_channels = std::clamp(channels, 1, 2);
}

qint64 AudioRecorder::SecToSamples(qint64 milliseconds) const
{
    return AudioFile::SecToSamples(milliseconds, m_rate);
}

qint64 AudioRecorder::SamplesToSec(qint64 samples) const
{
    return AudioFile::SamplesToSec(samples, m_rate);
}

int AudioRecorder::DeviceCount() const
{
    return CurrentAudioSystem().InputDeviceCount();
}

bool AudioRecorder::DeviceUsable() const
{
    return CurrentAudioSystem().InputDeviceUsable(m_device);
}

bool AudioRecorder::StartDevice()
{
    // Ends a running recording first, which delivers its remaining blocks before m_pending is
    // cleared below.
    StopDevice();
    if (m_rate <= 0 || !DeviceUsable()) {
        m_lastError = audio::kNoDevice;
        return false;
    }
    m_input = CurrentAudioSystem().OpenInput(m_device, m_rate, m_channels);
    if (!m_input) {
        m_lastError = audio::kNoDevice;
        return false;
    }
    m_pending.clear();
    m_recorded = 0;
    if (!m_timer) {
        m_timer = CurrentClock().CreateTimer();
        m_timer->OnTick([this] { Tick(); });
    }
    m_timer->Start(kTickMs);
    m_lastError = 0;
    return true;
}

void AudioRecorder::Collect()
{
    SampleArray chunk(qsizetype(m_rate) * m_channels);
    // Peaks start afresh here, so they cover only the frames read by this call.
    m_left = m_right = 0;
    for (;;) {
        const qint64 frames = m_input->Read(chunk.data(), m_rate);
        if (frames <= 0)
            break;
        for (qint64 f = 0; f < frames; ++f) {
            m_left = std::max(m_left, std::abs(int(chunk[f * m_channels])));
            m_right = std::max(m_right, std::abs(int(chunk[f * m_channels + m_channels - 1])));
        }
        m_pending.append(chunk.first(qsizetype(frames * m_channels)));
        m_recorded += frames;
        // Fewer frames than asked for means the device has no more for now; a full second read
        // means there may be more, so the loop reads again.
        if (frames < m_rate)
            break;
    }
}

void AudioRecorder::Tick()
{
    if (!m_input)
        return;
    Collect();
    const qsizetype blockValues = qsizetype(m_bufferSize) * m_channels;
    // A handler may call StopDevice, which delivers the rest of m_pending itself. The block is
    // removed before the signal so that it isn't delivered twice.
    while (m_input && m_pending.size() >= blockValues) {
        m_received = m_pending.first(blockValues);
        m_pending.remove(0, blockValues);
        Q_EMIT EndArrayRecord();
    }
    if (m_input)
        Q_EMIT Timer(m_recorded, std::min(m_left, 32767), std::min(m_right, 32767));
}

void AudioRecorder::StopDevice()
{
    if (!m_input)
        return;
    Collect();
    m_timer->Stop();
    // Reset before the signals, so a handler that calls StopDevice again returns at once.
    m_input.reset();
    const qsizetype blockValues = qsizetype(m_bufferSize) * m_channels;
    // Whole blocks first, then what is left, so nothing recorded is lost.
    while (!m_pending.isEmpty()) {
        // With 2000 values a block and 5000 pending, this delivers 2000, 2000 and 1000.
        const qsizetype n = std::min(blockValues, m_pending.size());
        m_received = m_pending.first(n);
        m_pending.remove(0, n);
        Q_EMIT EndArrayRecord();
    }
}

} // namespace cv
