#pragma once

class QWidget;
class SoundPanel;

namespace cv {
class AudioFile;
class AudioPlayer;
class AudioRecorder;
}

// What a window that holds a sound panel gives the panel's module, in place
// of members looked up by name. The play-only host has no recorder: the
// module treats a null member as a step to skip.
class SoundPanelHost {
public:
    virtual ~SoundPanelHost() = default;

    virtual SoundPanel* Panel() = 0;
    // The window: it owns the dialogs and the options menu's popup and is
    // disabled during a conversion.
    virtual QWidget* Window() = 0;
    virtual cv::AudioFile* AudioFile() = 0;
    virtual cv::AudioPlayer* AudioPlayer() = 0;
    virtual cv::AudioRecorder* AudioRecord() { return nullptr; }
    // Only the menu designer takes a change notice.
    virtual bool TakesChangeNotice() const { return false; }
    virtual void EnableSaveButton(bool /*enabled*/, bool /*undoPoint*/) {}

    int SoundMode = 1;
    int StartSamples = 0;
    int BufferSize = 0;
};
