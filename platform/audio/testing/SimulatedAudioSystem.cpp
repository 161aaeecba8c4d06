/*
 * Simulates sound devices whose progress is worked out from the current clock whenever they are
 * called, without threads or timers. Outputs append the samples they accept to the system's shared
 * buffer and report how many frames the elapsed time has played. Inputs load a sound file once and
 * hand out as many frames as the time since opening allows. An output keeps a reference to its
 * system, so the system must outlive it.
 */
#include "SimulatedAudioSystem.h"

#include "Clock.h"

#include <algorithm>

namespace cv {

class SimulatedOutput final : public AudioOutput {
public:
    SimulatedOutput(SimulatedAudioSystem& system, int rate, int channels)
        : m_system(system)
        , m_rate(rate)
        , m_channels(channels)
        , m_lastMs(CurrentClock().MonotonicMs())
    {
    }

    qint64 Write(const qint16* samples, qint64 frames) override
    {
        // Brings the played count up to date first, which frees the room that passed time has
        // made.
        Advance();
        // A tenth of a second: 2205 frames at 22050 Hz. The minimum of 1 lets rates below 10
        // accept something.
        const qint64 capacity = std::max<qint64>(1, m_rate / 10);
        // Written less played is what still waits in the device. With room for 2205 and 2000
        // waiting, at most 205 frames are taken; the caller must offer the rest again.
        const qint64 n = std::min(frames, capacity - (m_written - m_playedFrames));
        if (n <= 0)
            return 0;
        // Stored when accepted, so the shared buffer can be ahead of FramesPlayed by what still
        // waits.
        m_system.m_played.append(SampleArray(samples, samples + n * m_channels));
        m_written += n;
        return n;
    }

    qint64 FramesPlayed() override
    {
        Advance();
        return m_playedFrames;
    }

    void SetVolume(double volume) override { m_system.m_volume = volume; }

private:
    // Time plays what was written; an empty device plays nothing.
    void Advance()
    {
        const qint64 now = CurrentClock().MonotonicMs();
        // The carry holds thousandths of a frame, so short steps lose nothing: at 22050 Hz each 1
        // ms gives 22 frames and carries 50, and twenty of them give 441 frames.
        m_carry += (now - m_lastMs) * m_rate;
        m_lastMs = now;
        const qint64 frames = m_carry / 1000;
        m_carry %= 1000;
        // Time that passes with nothing left to play is dropped, not saved up for the next write.
        m_playedFrames = std::min(m_written, m_playedFrames + frames);
    }

    SimulatedAudioSystem& m_system;
    int m_rate;
    int m_channels;
    qint64 m_lastMs;
    qint64 m_carry = 0;
    qint64 m_written = 0;
    qint64 m_playedFrames = 0;
};

namespace {

class SimulatedInput final : public AudioInput {
public:
    // Reads the whole source up front, frame for frame and without resampling. A file that cannot
    // be opened leads to silence.
    SimulatedInput(const QString& source, int rate, int channels)
        : m_rate(rate)
        , m_channels(channels)
        , m_startMs(CurrentClock().MonotonicMs())
    {
        AudioFile file;
        if (file.OpenFile(source)) {
            const int fileChannels = file.ArrayChannels();
            for (SampleArray block = file.readFile(65536); !block.isEmpty(); block = file.readFile(65536)) {
                // Taken as the recorder's format: channels copied or mixed.
                for (qsizetype i = 0; i + fileChannels <= block.size(); i += fileChannels) {
                    // The file's last channel is repeated when more are wanted, so mono fills both
                    // sides; a mono recorder gets the first channel of a stereo file.
                    for (int c = 0; c < channels; ++c)
                        m_sound.append(block[i + std::min(c, fileChannels - 1)]);
                }
            }
        }
        // One silent frame keeps the frame count in Read above zero, which the remainder there
        // needs.
        if (m_sound.isEmpty())
            m_sound = SampleArray(channels, 0); // silence
    }

    qint64 Read(qint16* samples, qint64 maxFrames) override
    {
        // Counted from the opening time on each call, so rounding errors do not add up. A late
        // reader finds the backlog still due.
        const qint64 due = (CurrentClock().MonotonicMs() - m_startMs) * m_rate / 1000;
        const qint64 n = std::min(maxFrames, due - m_read);
        const qint64 soundFrames = m_sound.size() / m_channels;
        for (qint64 f = 0; f < n; ++f) {
            // The remainder starts the sound over at its end.
            const qint64 at = ((m_read + f) % soundFrames) * m_channels;
            std::copy_n(m_sound.constData() + at, m_channels, samples + f * m_channels);
        }
        m_read += std::max<qint64>(n, 0);
        return std::max<qint64>(n, 0);
    }

private:
    int m_rate;
    int m_channels;
    qint64 m_startMs;
    qint64 m_read = 0;
    SampleArray m_sound;
};

} // namespace

SimulatedAudioSystem::SimulatedAudioSystem(int outputs, int inputs, const QString& recordingSource)
    : m_outputs(outputs)
    , m_inputs(inputs)
    , m_source(recordingSource)
{
}

std::unique_ptr<AudioOutput> SimulatedAudioSystem::OpenOutput(int device, int sampleRate, int channels)
{
    if (!OutputDeviceUsable(device) || sampleRate <= 0 || channels < 1 || channels > 2)
        return nullptr;
    return std::make_unique<SimulatedOutput>(*this, sampleRate, channels);
}

std::unique_ptr<AudioInput> SimulatedAudioSystem::OpenInput(int device, int sampleRate, int channels)
{
    if (!InputDeviceUsable(device) || sampleRate <= 0 || channels < 1 || channels > 2)
        return nullptr;
    return std::make_unique<SimulatedInput>(m_source, sampleRate, channels);
}

} // namespace cv
