#pragma once

#include "AudioFile.h"
#include "AudioSystem.h"

// A sound system without hardware, paced by the clock seam: outputs play
// into a buffer that the test reads (a device holds at most 100 ms ahead),
// inputs record from a sound file, over and over. Made with no devices it is
// a machine without a sound card.
namespace cv {

class SimulatedAudioSystem final : public AudioSystem {
public:
    SimulatedAudioSystem(int outputs, int inputs, const QString& recordingSource = QString());

    int OutputDeviceCount() override { return m_outputs; }
    bool OutputDeviceUsable(int device) override { return device >= 0 && device < m_outputs; }
    std::unique_ptr<AudioOutput> OpenOutput(int device, int sampleRate, int channels) override;
    int InputDeviceCount() override { return m_inputs; }
    bool InputDeviceUsable(int device) override { return device >= 0 && device < m_inputs; }
    std::unique_ptr<AudioInput> OpenInput(int device, int sampleRate, int channels) override;

    // Everything the outputs played, in order, interleaved as written.
    const SampleArray& Played() const { return m_played; }
    void ClearPlayed() { m_played.clear(); }
    // The last volume an output was given.
    double Volume() const { return m_volume; }

private:
    friend class SimulatedOutput;
    int m_outputs;
    int m_inputs;
    QString m_source;
    SampleArray m_played;
    double m_volume = 1.0;
};

} // namespace cv
