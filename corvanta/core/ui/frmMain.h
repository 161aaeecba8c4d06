#pragma once

#include "MainWindowHost.h"

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;

// The main window as far as the start needs it: the program's title, the
// current project's title, the About box and the way out. Closing it stores
// the last project and the volume for the next start.
class frmMain final : public QMainWindow, public mdlRaredo::MainWindowHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    std::array<QLabel*, 2> lblProjectTitle {};
    QAction* mnuNewProject;
    QAction* mnuProjectDetails;
    QAction* mnuSettings;
    QAction* mnuAbout;
    QAction* mnuExit;

    // Shows the current project's title, or "(no project selected)", and
    // enables the project commands.
    void CheckEnables() override;
    void ShowProjectTitle(const QString& title) override;
    void DisplayFrontPageThumb(qint32 which, bool force) override;
    void StartTestWatch() override;
    void mnuAbout_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Unload();
};
