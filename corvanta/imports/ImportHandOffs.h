#pragma once

#include "Clock.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// Imports that other programs hand to the main window: the Wrenfield export
// ("/WRF" and its folder), the Brinmoor family file ("Import.Brinmoor") and
// interchange files (".cvimport", on the command line or in
// "launchCVImport.dat"), and the jump-start offer once an importer has left
// its data file in the project. Two one-second ticks of the main window do
// the work; every request file is consumed before the first question about
// it, so a cancelled request is gone.
namespace ImportHandOffs {

// What the hand-offs need of the main window and the project.
class Host {
public:
    virtual ~Host() = default;
    virtual bool ProjectOpen() = 0;
    // The current project's folder, ending with "/".
    virtual QString ProjectFolder() = 0;
    // mdlRaredo::NewProject; False when the user cancelled it.
    virtual bool NewProject(bool showImportNote) = 0;
    virtual bool JumpStartsExist() = 0;
    // The menu designer window is open.
    virtual bool DesignerOpen() = 0;
    // The main window comes to the front before its question.
    virtual void BringToFront() { }
    // The main window's wait state ends.
    virtual void HideWait() { }
    // Shows the interchange-file import window modally for the file and
    // returns its jump-start data.
    virtual QString RunGenericImport(const QString& file) = 0;
};

// The host on the project state and folder service of the main program;
// the window parts stay to the main window.
class ProjectHost : public Host {
public:
    bool ProjectOpen() override;
    QString ProjectFolder() override;
    bool NewProject(bool showImportNote) override;
    bool JumpStartsExist() override;
};

// The menu jump-start wizard, installed by the menu designer. None
// installed: no offer is made (the data file is still taken).
class MenuJumpstart {
public:
    virtual ~MenuJumpstart() = default;
    virtual void RunMenuJumpstart(bool afterImport, const QString& familyFile, const QString& scrapbookFolder,
        const QString& sourceCode, const QString& name, const QString& softwareUrl)
        = 0;
};
void SetMenuJumpstart(MenuJumpstart* wizard);
MenuJumpstart* CurrentMenuJumpstart();

// The program's arguments as the request text: switches ("/WRF") as they
// are, every other argument in double quotes.
QString RequestCommandLine(const QStringList& arguments);

struct Places {
    QString programFolder; // ends with "/"
    QString dataFolder; // the per-user data folder, ends with "/"
};

class Imports final {
public:
    Imports(Host& host, Places places, QString commandLine);
    ~Imports();

    // tmrLaunchImports and tmrShouldWeLaunchJumpstart, 1000 ms each.
    void Start();

    void tmrLaunchImports_Timer();
    void tmrShouldWeLaunchJumpstart_Timer();
    // Imports an interchange file into a new or the current project; an
    // empty name lets the user choose the file (and gets the choice back).
    void GenericImport(QString& fileName);
    void ProcessJumpstartData(const QString& data, const QString& source);

    bool CommandLineSeen = false;
    // Set while an interchange import runs: requests wait their turn.
    bool InterchangeImportStarted = false;

private:
    bool TargetProject(bool noteWhenNoneOpen);
    void WrenfieldRequest(const QString& request);
    void BrinmoorRequest(const QString& handOff);
    // Reads a request file unless it is the very one acted on before (an
    // undeletable file acts once); nullopt when there is nothing to take.
    bool Take(const QString& path, QString& text);
    void Consumed(const QString& path, const QString& text);

    Host& m_host;
    Places m_places;
    QString m_commandLine;
    QHash<QString, QString> m_actedOn; // request file -> what it held when acted on
    std::unique_ptr<cv::Timer> m_launchTimer;
    std::unique_ptr<cv::Timer> m_jumpstartTimer;
};

} // namespace ImportHandOffs
