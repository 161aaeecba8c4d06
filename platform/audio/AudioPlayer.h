#pragma once

#include "AudioFile.h"

#include <QObject>

#include <deque>
#include <memory>

namespace cv {

class AudioOutput;
class Timer;

// The audio player: plays queued blocks of 16-bit samples on a numbered
// output device of the current sound system. A timer on the clock seam
// (every 50 ms) feeds the device and raises the events.
class AudioPlayer final : public QObject {
    Q_OBJECT
public:
    explicit AudioPlayer(QObject* parent = nullptr);
    ~AudioPlayer() override;

    // The format of the blocks it will get.
    void SetFormatArray(int sampleRate, int channels);
    int ArrayFrequency() const { return m_rate; }
    int ArrayChannels() const { return m_channels; }
    qint64 SecToSamples(qint64 milliseconds) const;
    // Answers milliseconds.
    qint64 SamplesToSec(qint64 samples) const;

    // Opens the device and starts playing what is (or will be) queued; false
    // with LastErrorNum below 0 when the device cannot play.
    bool StartDevice();
    void StopDevice();
    // Drops the queued blocks and starts again from nothing queued.
    void RestartDevice();
    // Queues a block (interleaved at the array format).
    void SendArray(const SampleArray& samples);
    // About count values around what is being played now, for a level display.
    SampleArray GetCurrentArray(qint64 count) const;
    // Samples played since the last start.
    qint64 nSamplesCurrent() const { return m_playedSinceStart; }
    bool IsPlaying() const { return m_output != nullptr; }

    // Output volume, 0 to 65535.
    int devVolume() const { return m_volume; }
    void SetDevVolume(int volume);

    // The output device: its number, how many there are, and whether the
    // selected one can play.
    qint16 DeviceNumber() const { return m_device; }
    void SetDeviceNumber(qint16 device) { m_device = device; }
    int DeviceCount() const;
    bool DeviceUsable() const;

    qint32 LastErrorNum() const { return m_lastError; }

Q_SIGNALS:
    // Samples played since the last start and the peak levels (0 to 32767)
    // of the left and right channels just played.
    void Timer(qint64 samples, int leftLevel, int rightLevel);
    // Room for another block: fewer than two blocks are left to play.
    void RequestOnLoadArray();
    // A block has been played.
    void EndArrayPlay();
    // Everything queued has been played.
    void EndPlay();

private:
    void Tick();
    void Feed();
    void CloseOutput();
    void Remember(const qint16* samples, qint64 values);

    int m_rate = 22050;
    int m_channels = 2;
    qint16 m_device = 0;
    int m_volume = 65535;
    qint32 m_lastError = 0;
    std::unique_ptr<AudioOutput> m_output;
    std::unique_ptr<cv::Timer> m_timer;
    std::deque<SampleArray> m_queue;
    qint64 m_frontOffset = 0; // frames of the front block already written
    std::deque<qint64> m_blockEnds; // written blocks' end, in frames since start
    qint64 m_written = 0;
    qint64 m_playedSinceStart = 0;
    bool m_endSent = false;
    SampleArray m_recent; // the last values written, for GetCurrentArray
    qint64 m_recentEnd = 0; // values written since start, up to the end of m_recent
};

} // namespace cv
