#pragma once

#include "ImportHandOffs.h"
#include "UpdateCheckLaunch.h"

#include <QString>

#include <memory>

class QWidget;

// What the main window runs for the imports and the update checker: the
// two one-second hand-off ticks, the minute tick of the timed update check,
// and the commands its menus call. The main window makes one when it loads
// and calls Start.
class MainWindowImports final {
public:
    // commandLine: the program's request text (ImportHandOffs::RequestCommandLine).
    MainWindowImports(QWidget* mainWindow, QString commandLine);
    ~MainWindowImports();

    // tmrLaunchImports, tmrShouldWeLaunchJumpstart and tmrAutoUpdate.
    void Start();

    // frmMain.GenericImport: the Import option and the importer list's choice.
    void GenericImport(QString& fileName);
    // frmMain.Freshen: the Help menu's "Check for &Updates" (silent False).
    void Freshen(bool silent);

    ImportHandOffs::Imports& Imports() { return *m_imports; }

private:
    class Host;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<ImportHandOffs::Imports> m_imports;
    std::unique_ptr<UpdateCheckLaunch::AutoUpdateTimer> m_autoUpdate;
};
