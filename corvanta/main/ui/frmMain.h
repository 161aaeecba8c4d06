#pragma once

#include "MainWindowHost.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QLabel;
namespace TipOfTheDay {
class StartupTip;
}

// The main window as far as it is built: the program's title, the current
// project's title, new and open project, the About box and the way out. Closing it stores
// the last project and the volume for the next start.
class frmMain final : public QMainWindow, public mdlRaredo::MainWindowHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    std::array<QLabel*, 2> lblProjectTitle {};
    QAction* mnuNewProject;
    QAction* mnuOpenProject;
    QAction* mnuProjectDetails;
    QAction* mnuSettings;
    QAction* mnuAbout;
    QAction* mnuExit;

    // The importer list's answer: the user chose the interchange file.
    bool PerformGenericImport = false;
    // The tip at start-up: 500 ms after the window's load, once.
    std::unique_ptr<TipOfTheDay::StartupTip> tmrShowTips;
    // Shows the tip of the day modally.
    void ShowTip();

    // Shows the current project's title, or "(no project selected)", and
    // enables the project commands.
    void CheckEnables() override;
    void ShowProjectTitle(const QString& title) override;
    void DisplayFrontPageThumb(qint32 which, bool force) override;
    void StartTestWatch() override;
    void mnuAbout_Click();
    // The project manager (ProjectManagerMode 1), unless the organizer or the
    // menu designer is open; afterwards the projects folder is stored and the
    // window shows the project now current.
    void cmdProjects_Click();
    void mnuOpenProject_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Unload();
};
