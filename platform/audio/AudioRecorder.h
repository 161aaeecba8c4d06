#pragma once

#include "AudioFile.h"
#include "mdlAudioRecord.h"

#include <QObject>

#include <memory>

namespace cv {

class AudioInput;
class Timer;

// The audio recorder: records blocks of BufferSize samples from a numbered
// input device of the current sound system. A timer on the clock seam
// (every 50 ms) collects the sound and raises the events.
class AudioRecorder final : public QObject, public RecordingInputs {
    Q_OBJECT
public:
    explicit AudioRecorder(QObject* parent = nullptr);
    ~AudioRecorder() override;

    void SetFormatArray(int sampleRate, int channels);
    int ArrayFrequency() const { return m_rate; }
    int ArrayChannels() const { return m_channels; }
    qint64 SecToSamples(qint64 milliseconds) const;
    qint64 SamplesToSec(qint64 samples) const;
    // Block length in samples.
    qint64 BufferSize() const { return m_bufferSize; }
    void SetBufferSize(qint64 samples) { m_bufferSize = std::max<qint64>(1, samples); }

    // False with LastErrorNum below 0 when the device cannot record.
    bool StartDevice();
    // Stops; a part block recorded so far still comes as a last EndArrayRecord.
    void StopDevice();
    bool IsRecording() const { return m_input != nullptr; }
    // Samples recorded since the last start.
    qint64 nSamplesCurrent() const { return m_recorded; }
    // The block just recorded.
    const SampleArray& ReceiveArray() const { return m_received; }

    qint16 DeviceNumber() const { return m_device; }
    void SetDeviceNumber(qint16 device) { m_device = device; }
    int DeviceCount() const;
    bool DeviceUsable() const;
    qint32 LastErrorNum() const { return m_lastError; }

    // The probe of the recording devices.
    int InputDeviceCount() override { return DeviceCount(); }
    void SelectInputDevice(int index) override { m_device = qint16(index); }
    bool SelectedDeviceCanRecord() override { return DeviceUsable(); }

Q_SIGNALS:
    // Samples recorded since the last start, and the peak levels of the left
    // and right channels just recorded.
    void Timer(qint64 samples, int leftLevel, int rightLevel);
    // A block is full: ReceiveArray holds it.
    void EndArrayRecord();

private:
    void Tick();
    void Collect();

    int m_rate = 22050;
    int m_channels = 2;
    qint64 m_bufferSize = 22050;
    qint16 m_device = 0;
    qint32 m_lastError = 0;
    std::unique_ptr<AudioInput> m_input;
    std::unique_ptr<cv::Timer> m_timer;
    SampleArray m_pending;
    SampleArray m_received;
    qint64 m_recorded = 0;
    int m_left = 0;
    int m_right = 0;
};

} // namespace cv
