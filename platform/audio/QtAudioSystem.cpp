#include "QtAudioSystem.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>

namespace cv {

namespace {

QAudioFormat Format(int sampleRate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

class QtOutput final : public AudioOutput {
public:
    QtOutput(const QAudioDevice& device, const QAudioFormat& format)
        : m_sink(device, format)
        , m_rate(format.sampleRate())
        , m_channels(format.channelCount())
    {
        // Half a second ahead: the player's 50 ms ticks may come late on a
        // busy machine, and Qt's own buffer would run dry between them.
        m_sink.setBufferSize(format.bytesForDuration(500000));
        m_io = m_sink.start();
    }
    ~QtOutput() override { m_sink.stop(); }
    bool Ok() const { return m_io && m_sink.error() == QAudio::NoError; }

    qint64 Write(const qint16* samples, qint64 frames) override
    {
        if (!m_io)
            return 0;
        const qint64 frameBytes = qint64(m_channels) * 2;
        const qint64 room = m_sink.bytesFree() / frameBytes;
        const qint64 n = std::min(room, frames);
        if (n <= 0)
            return 0;
        const qint64 written = m_io->write(reinterpret_cast<const char*>(samples), n * frameBytes);
        return written > 0 ? written / frameBytes : 0;
    }
    // Qt counts whole microseconds, cut off: rounded back to frames, the
    // last frame of a sound counts as played too.
    qint64 FramesPlayed() override { return (m_sink.processedUSecs() * m_rate + 500000) / 1000000; }
    void SetVolume(double volume) override { m_sink.setVolume(volume); }

private:
    QAudioSink m_sink;
    QIODevice* m_io = nullptr;
    int m_rate;
    int m_channels;
};

class QtInput final : public AudioInput {
public:
    QtInput(const QAudioDevice& device, const QAudioFormat& format)
        : m_source(device, format)
        , m_channels(format.channelCount())
    {
        // Small pieces: the sound server hands a recording on one piece
        // behind, and what is still in the last one when the recording stops
        // is lost.
        m_source.setBufferSize(format.bytesForDuration(20000));
        m_io = m_source.start();
    }
    ~QtInput() override { m_source.stop(); }
    bool Ok() const { return m_io && m_source.error() == QAudio::NoError; }

    qint64 Read(qint16* samples, qint64 maxFrames) override
    {
        if (!m_io || maxFrames <= 0)
            return 0;
        // Qt's PulseAudio source counts nothing in bytesAvailable() though a
        // read gets what it holds, and a read may end inside a frame: the
        // rest of that frame waits for the next call.
        const qint64 frameBytes = qint64(m_channels) * 2;
        const qint64 want = maxFrames * frameBytes;
        const qsizetype kept = m_partial.size();
        m_partial.resize(want);
        const qint64 read = m_io->read(m_partial.data() + kept, want - kept);
        const qint64 bytes = kept + std::max<qint64>(read, 0);
        const qint64 frames = bytes / frameBytes;
        std::memcpy(samples, m_partial.constData(), size_t(frames * frameBytes));
        m_partial = m_partial.mid(frames * frameBytes, bytes - frames * frameBytes);
        return frames;
    }

private:
    QAudioSource m_source;
    QIODevice* m_io = nullptr;
    int m_channels;
    QByteArray m_partial;
};

} // namespace

int QtAudioSystem::OutputDeviceCount()
{
    return int(QMediaDevices::audioOutputs().size());
}

bool QtAudioSystem::OutputDeviceUsable(int device)
{
    const auto devices = QMediaDevices::audioOutputs();
    return device >= 0 && device < devices.size() && !devices[device].isNull();
}

std::unique_ptr<AudioOutput> QtAudioSystem::OpenOutput(int device, int sampleRate, int channels)
{
    const auto devices = QMediaDevices::audioOutputs();
    if (device < 0 || device >= devices.size())
        return nullptr;
    const QAudioFormat format = Format(sampleRate, channels);
    if (!devices[device].isFormatSupported(format))
        return nullptr;
    auto out = std::make_unique<QtOutput>(devices[device], format);
    if (!out->Ok())
        return nullptr;
    return out;
}

int QtAudioSystem::InputDeviceCount()
{
    return int(QMediaDevices::audioInputs().size());
}

bool QtAudioSystem::InputDeviceUsable(int device)
{
    const auto devices = QMediaDevices::audioInputs();
    return device >= 0 && device < devices.size() && !devices[device].isNull();
}

std::unique_ptr<AudioInput> QtAudioSystem::OpenInput(int device, int sampleRate, int channels)
{
    const auto devices = QMediaDevices::audioInputs();
    if (device < 0 || device >= devices.size())
        return nullptr;
    const QAudioFormat format = Format(sampleRate, channels);
    if (!devices[device].isFormatSupported(format))
        return nullptr;
    auto in = std::make_unique<QtInput>(devices[device], format);
    if (!in->Ok())
        return nullptr;
    return in;
}

} // namespace cv
