#pragma once

#include <QString>

// What the core asks of the main window when a project becomes current and
// when a test run ends. The main window implements it and installs itself
// while it is loaded; without one (no main window yet, or a test) the calls
// are skipped.
namespace mdlRaredo {

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    // Both title labels (lblProjectTitle 0 and 1) show the title.
    virtual void ShowProjectTitle(const QString& title) = 0;
    // One of the current project's menu pictures in the thumbnail: 0 the
    // presentation menu, 2 the DVD menu, 3 the disc label.
    virtual void DisplayFrontPageThumb(qint32 which, bool force) = 0;
    // Shows or hides the project commands for the current project.
    virtual void CheckEnables() = 0;
    // Starts the window's test-run watch (a TestRunWatch, every 400 ms).
    virtual void StartTestWatch() = 0;
};

void SetMainWindowHost(MainWindowHost* host);
// nullptr when no main window is installed.
MainWindowHost* CurrentMainWindowHost();

} // namespace mdlRaredo
