#pragma once

#include "cClipFiles.h"

#include <QString>

#include <memory>

// The main program's start: the per-user folders, the hand-off of a second
// start to the running instance, the settings, the splash window with the
// first-run set-up, the last project and the main window, in numbered steps.
namespace mdlRaredo {

// --- What the start-up sets ----------------------------------------------------

// This start had to create the data folder's "Projects".
inline bool ProjectsFolderCreated = false;
// True only while the start-up shows the splash window.
inline bool SplashAtStartUp = false;
// The step in progress (0-23; 601-603 inside step 6).
inline qint32 StartUpStep = 0;
// The disc-staging logging mode (the main window toggles it).
inline bool DiscStagingLogging = false;
// The program's sound volume, 0 to 65535.
inline qint32 CurrentVolume = 32768;
// The one clipboard file list of the process, from step 20 on.
inline std::unique_ptr<cClipFiles> ClipboardFiles;

// The raw command line: the program's arguments as cv::JoinCommandLine
// joins them. Set by the program before Main.
void SetCommandLine(const QString& commandLine);
QString CommandLine();
// "/STARTUPMESSAGES" in the command line.
bool StartupMessagesWanted();

// --- The start -------------------------------------------------------------------

enum class StartupEnd {
    MainWindowShown, // the process lives on in its windows
    HandedOff, // another instance runs and has the command line now
    Refused, // the user would not use the default projects folder
    Failed, // a step failed; the error was logged and shown
};

// Runs every step in its order. Whenever it returns anything but
// MainWindowShown the program ends at once, without closing any window.
StartupEnd Main();

// The exit code of a start that ended in the start-up.
int ExitCodeOf(StartupEnd end);

// When another instance runs: writes the command line to "sendTo.dat" and
// "sendToBak.dat" (or, with an empty one, says the program is already
// running) and answers True; the process then ends. False when no other
// instance runs. Every error inside is ignored.
bool HandOffToRunningInstance();

// The rich-text box is part of the toolkit here: nothing to register.
void RegisterRichTextControl();

// The family file's path of a "FROMBRINMOOR" command line, in its own
// capitals: every "FROMBRINMOOR" (any case) removed, control characters and
// blanks trimmed from both ends, every double quote removed.
QString BrinmoorPathFromCommandLine(const QString& commandLine);

// A machine id for a new installation: 128 random bits in 32 hex digits.
QString NewMachineId();

// The file classes' sound-type lists (mdlKNVL::NativeSoundTypes and
// ConvertibleSoundTypes) of an audio recording format (0 OGG, else WAV).
void SetSoundTypeLists(qint16 audioRecordingFormat);

// Puts the start-up's state back as at process start, and lets go of the
// instance lock, so that a test can start again.
void ResetStartupForTesting();

} // namespace mdlRaredo
