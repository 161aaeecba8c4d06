#pragma once

#include <QString>

#include <functional>

// The lock that marks the current project as in use, the test before
// another project is opened, and the project's size.
namespace mdlRaredo {

// Takes (release False) or gives up (release True) the lock of the current
// project; whatever lock this process held before is given up first.
// Nothing happens without a current project. When the lock cannot be taken
// (another program holds it, or the folder cannot be written), the user is
// told that the project is open without a lock.
void WriteProjectLock(bool release);
// Whether this process holds a project lock now.
bool ProjectLockHeld();

// True when project n is in use by another program and the user chose not
// to open it; False to open it (no lock, a lock of this machine's settings
// taken in this desktop login, or the user chose to continue). Errors reach the caller.
bool CheckProjectLock(qint32 projectNumber);

// "(They opened it " is followed by this text for a lock minutes old.
QString LockAgeText(qint64 minutes);

// Removes from the current project the temporaries that saves cut off (the
// program killed, the machine stopped) left beside their files; not while
// another program has the project open, since it may be saving.
void RemoveInterruptedSaves();

// Measures the current project, publishes ProjectState.ProjectSizeBytes,
// writes "size.dat" and lets the organizer redraw its space bar.
void VerifySpaceAvailable();
// Writes ProjectState.ProjectSizeBytes into the current project's
// "size.dat"; failures are ignored (the record writer reports its own).
void WriteSizeFile();

// The organizer's space-bar redraw (SetCDBar), installed while the
// organizer is loaded.
std::function<void(bool red)>& SetCDBarHook();

} // namespace mdlRaredo
