/*
 * Ties the import hand-offs and the timed update check to the main window. The nested host answers
 * what the hand-off code asks of the program's windows and runs an import for it. Building the
 * object only wires these parts together; Start sets the ticks going.
 */
#include "MainWindowImports.h"

#include "ForceFore.h"
#include "Module3.h"
#include "WaitPanelHost.h"
#include "frmGenericImport.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoWait.h"
#include "mdlSettings.h"

#include <QPointer>
#include <QWidget>

class MainWindowImports::Host final : public ImportHandOffs::ProjectHost {
public:
    explicit Host(QWidget* window) : m_window(window) { }

    bool DesignerOpen() override { return mdlKNVL::IsFormLoaded(QStringLiteral("mdiFrontPage")); }
    void BringToFront() override
    {
        if (m_window)
            ForceFore::ForceForeground(m_window);
    }
    void HideWait() override
    {
        mdlRaredo::HideWait(dynamic_cast<cv::WaitPanelHost*>(m_window.data()));
        if (m_window)
            m_window->unsetCursor();
    }
    QString RunGenericImport(const QString& file) override { return RunGenericImportWindow(file, m_window); }

private:
    // Turns null by itself when the window is destroyed, which is what the null tests in
    // BringToFront and HideWait rely on.
    QPointer<QWidget> m_window;
};

MainWindowImports::MainWindowImports(QWidget* mainWindow, QString commandLine)
        : m_host(std::make_unique<Host>(mainWindow))
{
    // The host must exist first because it is passed by reference; being declared before
    // m_imports, it is also destroyed after it.
    m_imports = std::make_unique<ImportHandOffs::Imports>(
        *m_host, ImportHandOffs::Places {cv::ProgramFolder(), Module3::GetDataFolder(1)}, std::move(commandLine));
    m_autoUpdate
        = std::make_unique<UpdateCheckLaunch::AutoUpdateTimer>([] { return int(Preferences.AutoUpdateHowOften); });
}

// Defaulted here because Host is complete only in this file, and unique_ptr needs the complete
// type to delete it.
MainWindowImports::~MainWindowImports() = default;

void MainWindowImports::Start()
{
    m_imports->Start();
    m_autoUpdate->Start();
}

void MainWindowImports::GenericImport(QString& fileName)
{
    m_imports->GenericImport(fileName);
}

void MainWindowImports::Freshen(bool silent)
{
    UpdateCheckLaunch::Freshen(silent);
}
