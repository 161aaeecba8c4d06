#pragma once

#include <QString>

// The update installer, the same in the main program (at start-up) and in the
// update checker (after its downloads): it puts the files waiting in the
// per-user "Updates" folder into service, but only those that the signed
// update list vouches for. Files directly in Updates belong in the program
// folder; files in Updates/sub/... in the local data folder's sub/..., except
// the help pages of Updates/help/, which belong beside the programs. Each
// program leaves its own program file waiting for the other one.
namespace mdlCommonToUpdate {

struct UpdateSetup {
    QString dataFolder; // per-user data folder (Updates and "updating.lck" live here), ends with "/"
    QString localDataFolder; // per-user local data folder, ends with "/"
    QString programFolder; // folder of the running program, ends with "/"
    QString ownProgram; // file name of the running program ("Corvanta", "Freshen")
    QString mainProgram = QStringLiteral("Corvanta"); // the file whose replacement restarts it
    QString checkerProgram = QStringLiteral("Freshen");
    QString publicKeyPath; // "" : programFolder + "update-public-key.pem"
    QString mainInstanceLockPath; // the main program's instance lock; "" : never held
    // The main program waits for a running update checker: while
    // "updating.lck" is held, the run does nothing.
    bool waitForChecker = false;
};

// The setup of the running program: the data folders of Module3, the
// program's own folder and file name.
UpdateSetup SetupForThisProgram(const QString& mainInstanceLockPath, bool waitForChecker);

// Verifies the waiting package, then installs it: every file is staged
// beside its target before any target is replaced, and a failure puts back
// what was replaced. Talks to the user only through the prompt; never throws.
void ApplyUpdates(const UpdateSetup& setup);

// Called once after all files have been handled; nothing to do yet.
void UpdateProjects();

// The lock file that the running update checker holds.
inline constexpr char kCheckerLockName[] = "updating.lck";

} // namespace mdlCommonToUpdate
