#pragma once

#include <QString>
#include <QStringList>

// The disc player's run-time files: the files beside the programs that a
// disc needs with the player. Here they are the player itself and its
// run-time set (its shared libraries and Qt plugins, which the build puts in
// the program folder's "PrjFiles" folder), named as they lie in the
// per-user "prjFiles" folder ("Playdeck", "qt.conf", "lib/libQt6Core.so.6").
namespace mdlRaredo {

// "~!~" followed by each file found, each followed by "~!~".
inline QString AutoRunFilesList;
// Their total size in bytes.
inline double AutoRunFilesSize = 0;

// The list of the run-time set that the build writes beside the programs.
inline const QString kRunTimeSetListName = QStringLiteral("run-time-set.txt");

// The names of the player's run-time files, in list order; those absent from
// the program folder are left out. "Playdeck" is the player itself.
QStringList PlayerRunTimeFileNames();
// The same with the program folder's run-time set in the place of the
// player's own run-time libraries: "qt.conf" and each line of
// "run-time-set.txt" that is a safe relative name.
QStringList PlayerRunTimeFileNames(const QString& programFolder);

// A name of the list that stays inside the folder it is taken in: "/"
// separated parts, none empty, "." or "..", no "\".
bool IsRunTimeFileName(const QString& name);

// Where the program folder (ending with "/") holds a run-time file: in its
// "PrjFiles" folder when it is there (the player's disc copy among them),
// else beside the programs.
QString RunTimeFileSource(const QString& programFolder, const QString& name);

// Rebuilds the list and its size from the files of names that exist in the
// program folder (ending with "/"). A missing file is left out, with a
// warning box when the start-up trace is on.
void BuildAutoRunFilesList(const QString& programFolder, const QStringList& names, bool startupMessages);

// The reader programs of the installation that a published disc may carry,
// kept up to date in the per-user Readers folder like the run-time files.
QStringList InstalledReaderProgramNames();

// Where the program folder (ending with "/") holds the disc's copy of a
// reader program: in its "Readers" folder when it is there, else beside the
// programs.
QString ReaderProgramSource(const QString& programFolder, const QString& name);

} // namespace mdlRaredo
