#pragma once

#include <QString>
#include <QStringList>

// The decisions of the player's start-up that need no window: its command
// line, the project folder, its sound types and whether it runs from the
// published disc or folder it plays.
namespace PlayerStartup {

// The arguments after the program's name, joined by blanks.
QString CommandLine(const QStringList& arguments);

// Error-view mode: the whole command line is exactly "OpenUpWide".
bool ErrorViewFor(const QString& commandLine);

// The project folder, ending with "/": the parent of the program folder
// (a disc's PrjFiles gives the disc), or the command line. One enclosing pair
// of quotes is dropped, so a quoted path is found. The developer word in any
// case keeps the disc's folder: this build names no test project.
QString ProjectFolderFor(const QString& programFolder, const QString& commandLine);

// The player runs from the published disc or folder of its project: its
// program folder is the project's "PrjFiles" folder.
bool RunsFromProject(const QString& programFolder, const QString& projectPath);

// Sets the player's two sound-type lists, and the shared file classes' too.
void SetSoundTypes();

// Fills the reader table from the first reader list found: the project's
// "Readers" folder, the per-user one, then the main program's installed
// folder. The project's own readers are trusted only when the player runs
// from that project; any other reader program is asked about before it runs.
void LoadReaders(bool runsFromProject);

} // namespace PlayerStartup
