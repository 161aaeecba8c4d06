#pragma once

#include <QString>

// Whether narrations can be recorded: the windows that host the sound panel
// probe the recorder's input devices when they load, and the record command
// refuses while no device was found.
namespace cv {

// The input side of a sound recorder, as far as the probe needs it.
class RecordingInputs {
public:
    virtual ~RecordingInputs() = default;
    // What the count means (devices or the highest index) is the recorder's;
    // the probe asks about every index from 0 up to and including it.
    virtual int InputDeviceCount() = 0;
    virtual void SelectInputDevice(int index) = 0;
    // Whether the selected device can record; false for an index the
    // recorder does not have.
    virtual bool SelectedDeviceCanRecord() = 0;
};

// The capture devices of the sound system as ALSA lists them
// (/proc/asound/pcm), each usable when its device node can be opened for
// reading and writing. No sound card, as in CI, means no device.
class SystemCaptureDevices final : public RecordingInputs {
public:
    explicit SystemCaptureDevices(const QString& pcmList = QStringLiteral("/proc/asound/pcm"),
        const QString& deviceFolder = QStringLiteral("/dev/snd"));
    int InputDeviceCount() override;
    void SelectInputDevice(int index) override { m_selected = index; }
    bool SelectedDeviceCanRecord() override;

private:
    QStringList Nodes() const;
    QString m_pcmList;
    QString m_deviceFolder;
    int m_selected = -1;
};

// Shown by the record command when RecordingPossible is False: "No recording
// device found." (exclamation). True when recording may go ahead.
bool RecordingDeviceReady();

} // namespace cv

namespace mdlAudioRecord {

// Set by every probe; False until the first one.
inline bool RecordingPossible = false;

// True (and RecordingPossible True) at the first input device that can record.
bool ProbeRecordingDevices(cv::RecordingInputs& recorder);
// The same over the system's capture devices.
bool ProbeRecordingDevices();

} // namespace mdlAudioRecord
