#pragma once

#include <QString>

class QWidget;

// The windows the sound panel takes a sound from besides the file dialog:
// the sound library and the two CD track grab windows. They are modal; each
// answers what it hands back through its public members. The real windows
// serve unless a test installs its own.
class SoundSourceWindows {
public:
    virtual ~SoundSourceWindows() = default;

    // The sound library shown modally; its SelectedSoundFile ("" when none).
    virtual QString ChooseFromSoundLibrary(QWidget* owner) = 0;

    struct Grab {
        bool done = false; // GrabDone
        QString file; // GrabbedFile
        QString title; // GrabbedTitle
        QString description; // GrabbedDescription
    };
    // A CD grab window shown modally: the alternate one when alternate.
    virtual Grab GrabFromCD(QWidget* owner, bool alternate) = 0;

    // Copies the panel's sound into the sound library (the library asks for
    // its category and description).
    virtual void AddToSoundLibrary(QWidget* owner, const QString& soundFile) = 0;
};

// Either caller's CD grab: the window the setting "Alternate Grab" picks.
SoundSourceWindows::Grab GrabTrackFromCD(QWidget* owner);

// nullptr restores the real windows.
void SetSoundSourceWindows(SoundSourceWindows* windows);
SoundSourceWindows& CurrentSoundSourceWindows();
