#pragma once

#include <QString>

namespace mdlRaredo {

// The text of "currentpgm.knvl": which program is installed, in which version.
QString InstalledProgramRecordText();
// Writes "currentpgm.knvl" into the per-user data folder, replacing any old
// one. False when it could not be written (the failure is logged).
bool WriteInstalledProgramFile();

}  // namespace mdlRaredo
