#pragma once

#include <QString>

namespace cv {

struct DesktopEntry;

// What handing a target to the desktop would do with it.
enum class LaunchTarget {
    Missing, // no such file, folder or address
    Url, // an address with a scheme ("http://...", "mailto:...")
    Folder,
    Program, // an executable program or script (execute permission and ELF or "#!")
    RunnableFile, // a file the desktop may run when it is opened: a launcher (.desktop),
                  // a script or program without execute permission, a Windows program
    Document,
};

// "file:" addresses count as the local file they name.
LaunchTarget ClassifyLaunchTarget(const QString& target);

// Programs inside the program folder (the folder of the running executable)
// or inside a folder trusted here start without a question; any other
// program is asked about first.
void TrustProgramFolder(const QString& folder);
void ForgetTrustedProgramFolders();
bool IsTrustedProgram(const QString& path);

// Asks (exclamation, Yes and No, No the default) before a program, script or
// launcher file is run by opening it; true on Yes.
bool ConfirmRunningFile(const QString& path);

// Starts a file that the user agreed to run: a program directly, a launcher
// file through its own command, anything else through the application of its
// type. True when something was started.
bool RunConfirmedFile(const QString& path);

// Opens target (an existing path or an address) with the application that the
// desktop opens mimeType with. False when there is none or it did not start.
// Runs no file itself: callers classify the target first.
bool OpenWithDefaultApplication(const QString& target, const QString& mimeType);

// Starts the application with target as its file ("" for none). A terminal
// application runs in the desktop's terminal.
bool LaunchApplication(const DesktopEntry& application, const QString& target);

// The "Open With" choice: the applications that open the file's type first,
// then every other application; the chosen one opens the file. False when
// cancelled or it did not start.
bool OpenWithChosenApplication(const QString& filePath);

// Shows the folder in the file manager.
bool ExploreFolder(const QString& folder);

} // namespace cv
