#pragma once

#include <QString>

class QWidget;

// The windows the sound panel takes a sound from besides the file dialog:
// the sound library and the two CD track grab windows. They are modal; each
// answers what it hands back through its public members. Until the program
// installs the real windows, a stand-in says that they are not available.
class SoundSourceWindows {
public:
    virtual ~SoundSourceWindows() = default;

    // The sound library shown modally; its SelectedSoundFile ("" when none).
    virtual QString ChooseFromSoundLibrary(QWidget* owner) = 0;

    struct Grab {
        bool done = false; // GrabDone
        QString file; // GrabbedFile
    };
    // A CD grab window shown modally: the alternate one when alternate.
    virtual Grab GrabFromCD(QWidget* owner, bool alternate) = 0;

    // Copies the panel's sound into the sound library (the library asks for
    // its category and description).
    virtual void AddToSoundLibrary(QWidget* owner, const QString& soundFile) = 0;
};

// nullptr restores the stand-in.
void SetSoundSourceWindows(SoundSourceWindows* windows);
SoundSourceWindows& CurrentSoundSourceWindows();
