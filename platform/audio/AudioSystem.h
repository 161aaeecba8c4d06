#pragma once

#include <QString>

#include <memory>

// The sound system under the player and the recorder: numbered output and
// input devices, each opened as a stream of 16-bit interleaved samples. The
// program uses Qt Multimedia (QtAudioSystem); tests and machines without a
// sound card name a SimulatedAudioSystem.
namespace cv {

// An open output stream.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Takes as many of the frames as the device has room for now; answers
    // how many it took.
    virtual qint64 Write(const qint16* samples, qint64 frames) = 0;
    // Frames played since the stream was opened.
    virtual qint64 FramesPlayed() = 0;
    // 0.0 to 1.0.
    virtual void SetVolume(double volume) = 0;
};

// An open input stream.
class AudioInput {
public:
    virtual ~AudioInput() = default;
    // Copies up to maxFrames of the frames recorded so far; answers how many.
    virtual qint64 Read(qint16* samples, qint64 maxFrames) = 0;
};

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
    virtual int OutputDeviceCount() = 0;
    // False for a number the system does not have.
    virtual bool OutputDeviceUsable(int device) = 0;
    // nullptr when the device cannot play that format.
    virtual std::unique_ptr<AudioOutput> OpenOutput(int device, int sampleRate, int channels) = 0;
    virtual int InputDeviceCount() = 0;
    virtual bool InputDeviceUsable(int device) = 0;
    virtual std::unique_ptr<AudioInput> OpenInput(int device, int sampleRate, int channels) = 0;
};

// Installs the process-wide sound system; nullptr restores Qt Multimedia.
void SetAudioSystem(AudioSystem* system);
AudioSystem& CurrentAudioSystem();

} // namespace cv
