#pragma once

#include <QString>

// The uninstall helper: run by the product's uninstaller with "/uninstall",
// it removes the user's settings store, the product's per-user folders and,
// once the user has confirmed it, the projects.
namespace Module1 {

// The program's own folder, ending with "/".
extern QString ProgramFolder;
// "/debug" on the command line (any capitals): progress and error messages.
extern bool DebugFlag;
// Set by frmDeleteProjects: true only once the user confirmed deleting the projects.
extern bool ConfirmFlag;

// The start procedure; the command line is the program's arguments joined by
// blanks. Returns the exit code.
int Main(const QString& commandLine);

// Removes every application's settings and then the store itself.
void DeleteRegistrySettings();

// Removes the working folders, the files directly in the two product folders
// and, when they hold no projects or the user agreed, the projects folder.
// Nothing at all when the per-user folders cannot be found.
void TryToDeleteFiles();

// folder has no trailing "/". filesOnly: only the files directly in it, then
// the folder itself when it is empty by then; otherwise everything below it
// and the folder. A link given as the folder is removed as a link. Hidden
// entries are not listed and so stay, with every folder above them.
void DeleteFolder(const QString& folder, bool filesOnly);

// Clears the read-only mark of one file and deletes it (a link: the link).
void TryToDeleteOneFile(const QString& path);

// Gives a read-only file or folder its normal rights back.
void NoReadOnly(const QString& path);

} // namespace Module1
