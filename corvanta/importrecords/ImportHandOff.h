#pragma once

#include <QString>

// The importer's side of the hand-off with the main program: before it
// starts an importer, the main program writes a record file named after the
// importer's program file into the per-user data folder; the importer reads
// it once at start and deletes it.
namespace cv::importers {

inline const QString kRootParent = QStringLiteral("(root)");

struct HandOff {
    bool found = false; // the hand-off file was there
    QString ProjectFolder; // without a trailing separator
    QString theFile;
    QString FromFolder; // without a trailing separator
    QString RootFolder = kRootParent; // a folder key that exists under the project's Files folder, else "(root)"
};

// The running program's file name without its extension ("Pull Folder").
QString ProgramFileName();
// Tests stand in for another program file; "" restores the running one.
void SetProgramFileName(const QString& name);

// The per-user data folder + the program file name + ".knvl".
QString HandOffPath(const QString& programName);

// Reads the hand-off file when it is there, then deletes it (read-only
// cleared first); a missing or unreadable file leaves every default. One
// trailing separator goes from ProjectFolder and FromFolder, and a
// RootFolder that is not a folder of the project becomes "(root)".
HandOff ReadHandOff(const QString& programName);

bool ProjectFolderExists(const HandOff& handOff);

// True when the hand-off names an existing project folder; otherwise shows
// "No Project information found." with the exclamation icon under the given
// title, and the program is to end without writing anything.
bool CheckProject(const HandOff& handOff, const QString& boxTitle);

} // namespace cv::importers
