#pragma once

#include <QString>

// The family tree program's export plug-in: its versions from 2008 on bring
// their data in from inside the program, through a plug-in library of ours
// that the program finds by a registration file in its "plugins" folder.
// The program is a Windows program: its folders are Windows paths, which
// reach this machine through the drive map.
namespace mdlRaredo {

// Writes the registration for one version; True on success (at once while
// one was written in this run). Messages only when not silent.
bool InstallFTMPlugin(const QString& version, bool silent, const QString& ftmFolder);
// Tries versions 2008 to 2020; when none is found and not silent, asks for
// the version and the folder. True when a registration was written.
bool SetupFTMDLL(bool silent);
// Installs the plug-in when needed and tells how to export from the program.
void ShowFTMPluginInstructions();

// Whether a registration was written in this run (tests reset it).
bool& FTMPluginInstalled();
// The folder the plug-in libraries ship in and the registration names: the
// program folder unless a test points it elsewhere.
QString& FTMProgramFolder();
// "CorvantaPlugin" with the version; alone before "2009"; the 2010 export's
// own name.
QString FTMPluginName(const QString& version);
// The registration file's text, every line ending with CR LF.
QString FTMRegistrationText(const QString& version, const QString& windowsProgramFolder);
// A folder of this machine as a Windows program sees it: through the mapped
// drive that holds it, else on "Z:"; backslashes, no trailing one.
QString WindowsViewOfFolder(const QString& nativeFolder);

} // namespace mdlRaredo
