#pragma once

#include "ShowSinks.h"

#include <memory>

namespace cv {
class AudioPlayer;
}

// The test run's sound device on the audio layer's player (its first
// working output device).
class PlayerAudioOutput final : public ShowAudioOutput {
public:
    PlayerAudioOutput();
    ~PlayerAudioOutput() override;

    void SetFormatArray(int sampleRate, int channels) override;
    qint64 SecToSamples(qint64 milliseconds) const override;
    bool StartDevice() override;
    qint32 LastErrorNum() const override;
    void StopDevice() override;
    void SendArray(const cv::SampleArray& samples) override;

    cv::AudioPlayer& Player() { return *m_player; }

private:
    std::unique_ptr<cv::AudioPlayer> m_player;
};
