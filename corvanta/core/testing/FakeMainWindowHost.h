#pragma once

#include "MainWindowHost.h"
#include "mdlRaredoTestRun.h"

#include <QStringList>

namespace mdlRaredo {

// A main window for tests: keeps what it was asked to show, in order, and
// runs a real TestRunWatch on the current clock. Constructing it installs
// it; destroying it puts the previous host back.
class FakeMainWindowHost final : public MainWindowHost {
public:
    FakeMainWindowHost();
    ~FakeMainWindowHost() override;
    FakeMainWindowHost(const FakeMainWindowHost&) = delete;
    FakeMainWindowHost& operator=(const FakeMainWindowHost&) = delete;

    void ShowProjectTitle(const QString& title) override;
    void DisplayFrontPageThumb(qint32 which, bool force) override;
    void CheckEnables() override;
    void StartTestWatch() override;

    QString title; // what both title labels show
    qint32 thumbProject = -2; // the project whose thumbnail shows (-2: none yet)
    // Every call, as "ShowProjectTitle <title>", "DisplayFrontPageThumb 0 true
    // (project 8)", "CheckEnables (project 8)", "StartTestWatch".
    QStringList calls;
    int restoredCount = 0; // times the window came back after a test run
    TestRunWatch watch;

private:
    MainWindowHost* m_previous;
};

} // namespace mdlRaredo
