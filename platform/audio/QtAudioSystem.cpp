#include "QtAudioSystem.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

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
    qint64 FramesPlayed() override { return m_sink.processedUSecs() * m_rate / 1000000; }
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
        m_io = m_source.start();
    }
    ~QtInput() override { m_source.stop(); }
    bool Ok() const { return m_io && m_source.error() == QAudio::NoError; }

    qint64 Read(qint16* samples, qint64 maxFrames) override
    {
        if (!m_io)
            return 0;
        const qint64 frameBytes = qint64(m_channels) * 2;
        const qint64 n = std::min(m_io->bytesAvailable() / frameBytes, maxFrames);
        if (n <= 0)
            return 0;
        const qint64 read = m_io->read(reinterpret_cast<char*>(samples), n * frameBytes);
        return read > 0 ? read / frameBytes : 0;
    }

private:
    QAudioSource m_source;
    QIODevice* m_io = nullptr;
    int m_channels;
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
