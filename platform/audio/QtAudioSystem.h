#pragma once

#include "AudioSystem.h"

// The sound system of the desktop through Qt Multimedia: QMediaDevices lists
// the devices, QAudioSink plays and QAudioSource records (push mode, driven
// by the player's and recorder's timers). No sound card means no device.
namespace cv {

class QtAudioSystem final : public AudioSystem {
public:
    int OutputDeviceCount() override;
    bool OutputDeviceUsable(int device) override;
    std::unique_ptr<AudioOutput> OpenOutput(int device, int sampleRate, int channels) override;
    int InputDeviceCount() override;
    bool InputDeviceUsable(int device) override;
    std::unique_ptr<AudioInput> OpenInput(int device, int sampleRate, int channels) override;
};

} // namespace cv
