#pragma once

#include <QString>

#include <functional>

// The splash window's work that has no pixels: how long it stays, the sound
// volume it sets, the first-run copying of the sample project and the
// libraries, and the run-time files it puts in place before it closes.
namespace cv::SplashWork {

constexpr int kShowMs = 4000;
constexpr int kTickMs = 250;
// With the developer word as the whole command line.
constexpr int kDeveloperShowMs = 100;
constexpr int kDeveloperTickMs = 1000;

bool IsDeveloperWord(const QString& commandLine);
int ShowMs(const QString& commandLine);
int TickMs(const QString& commandLine);
// Whether the window may close at nowMs: compares the time elapsed since
// the load, so any value of the tick counter will do.
bool ClosingTimeReached(qint64 loadedAtMs, qint64 nowMs, int showMs);

// "VERSION " and major.minor.revision of the running program.
QString VersionCaption();
// The product's web address (without "http://") and copyright notice.
QString WebAddress();
QString CopyrightNotice();

// Sets the audio player's volume from the stored "LastVolumeSet" (32768 when
// there is none). Throws cv::RaisedError when the player refuses.
void SetVolumeFromSettings();
// Reads the player's volume back into the program's volume; a player that
// cannot tell leaves the program's volume as it was.
void ReadVolumeBack();

// done of count files copied so far.
using Progress = std::function<void(qint64 done, qint64 count)>;

// Copies one folder tree of the program folder (ending with "/") into the
// per-user folders: with sampleProject the "Sample Project" folder into the
// data folder's "Projects/KVP99999", else the folder folderName into the
// local data folder under the same name. Files of the same name are
// replaced, others in the destination stay; folders that hold no file are
// not made. A missing source copies nothing. A failure ends this folder's
// copy and is logged without a box.
void ConvertFiles(
    const QString& programFolder, const QString& folderName, bool sampleProject, const Progress& progress);

// The first-run copying of a start: the sample project when this start made
// the projects folder, then each local data folder this start made.
void FirstRunWork(const QString& programFolder, const Progress& progress);

// Copies each run-time file of the disc list that the program folder has
// into the local "prjFiles" folder when it is missing there or differs in
// size or time (after an update every disc gets the new player), and the
// installation's reader programs into the local "Readers" folder the same
// way. A failure is logged and shown, and ends the copying.
void CopyChangedRunTimeFiles(const QString& programFolder);

} // namespace cv::SplashWork
