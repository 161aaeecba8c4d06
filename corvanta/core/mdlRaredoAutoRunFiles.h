#pragma once

#include <QString>
#include <QStringList>

// The disc player's run-time files: the files beside the programs that a
// disc needs with the player.
namespace mdlRaredo {

// "~!~" followed by each file found, each followed by "~!~".
inline QString AutoRunFilesList;
// Their total size in bytes.
inline double AutoRunFilesSize = 0;

// The names of the player's run-time files, in list order; those absent from
// the program folder are left out. "Playdeck" is the player itself.
QStringList PlayerRunTimeFileNames();

// Rebuilds the list and its size from the files of names that exist in the
// program folder (ending with "/"). A missing file is left out, with a
// warning box when the start-up trace is on.
void BuildAutoRunFilesList(const QString& programFolder, const QStringList& names, bool startupMessages);

} // namespace mdlRaredo
