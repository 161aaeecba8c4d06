/*
 * Runs the current project in the player and notices when that run ends. TestProject starts the
 * player first, then writes the marker file, sets TestRunning and asks the main window to start
 * its watch. From then on a TestRunWatch polls TestRunIsOver on a timer until the marker is gone
 * or TestRunning is false, and then calls the restore function it was built with.
 */
#include "mdlRaredoTestRun.h"

#include "AppInfo.h"
#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "MainWindowHost.h"
#include "Module3.h"
#include "ProcessLauncher.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"

#include <QLocale>

#include <exception>

namespace mdlRaredo {

namespace {
const QString kPlayerRelative = QStringLiteral("prjfiles/Playdeck");

// Runs one step; an error is logged with the step counter and the run goes
// on with the next step.
template<typename Step> void RunStep(int counter, Step&& step)
{
    // RaisedError is caught first so that its own number and description reach the log; other
    // exceptions share one fixed number.
    try {
        step();
    } catch (const cv::RaisedError& e) {
        LogError(static_cast<qint32>(e.number()), e.description(), QStringLiteral("TestProject"),
            QStringLiteral("num: ") + QString::number(counter), false);
    } catch (const std::exception& e) {
        LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), QStringLiteral("TestProject"),
            QStringLiteral("num: ") + QString::number(counter), false);
    }
}
} // namespace

QString PlayerProgramPath()
{
    const QString path = Module3::GetDataFolder(2) + kPlayerRelative;
    const QString resolved = cv::fs::ResolvePath(path);
    return resolved.isEmpty() ? path : resolved;
}

QString TestMarkerPath()
{
    return GetFolder(CurrentProjectFolderKind, CurrentProject) + QStringLiteral("open.dat");
}

void TestProject()
{
    const QString player = PlayerProgramPath();
    if (!mdlKNVL::FileExists(player)) {
        cv::ShowMessage(Module3::GetDataFolder(2) + kPlayerRelative + QStringLiteral(" could not be found"),
            cv::PromptIcon::Exclamation, App::Title());
        return;
    }
    // Stays false when the step throws, so an error during the launch also ends in the message
    // below.
    bool started = false;
    RunStep(2, [&] {
        const cv::ProcessRequest request {player, {GetFolder(CurrentProjectFolderKind, CurrentProject)}, {}, false};
        started = cv::CurrentProcessLauncher().StartDetached(request);
    });
    if (!started) {
        // Nothing runs, so there is nothing to wait for.
        cv::ShowMessage(QStringLiteral("Playdeck could not be started:") + QStringLiteral("\r\n") + player,
            cv::PromptIcon::Exclamation, App::Title());
        return;
    }
    RunStep(1, [] {
        mdlFileFormat::SaveFile(
            TestMarkerPath(), QLocale::system().toString(cv::CurrentClock().Now(), QLocale::ShortFormat));
    });
    // Must be set before the watch starts: while it is false TestRunIsOver answers True, and the
    // first tick would end the run.
    TestRunning = true;
    RunStep(4, [] {
        if (MainWindowHost* host = CurrentMainWindowHost())
            host->StartTestWatch();
    });
}

bool TestRunIsOver()
{
    return !(TestRunning && mdlKNVL::FileExists(TestMarkerPath()));
}

TestRunWatch::TestRunWatch(std::function<void()> restore) : m_restore(std::move(restore)) { }

// Defined here because the header only forward-declares cv::Timer, which unique_ptr must know in
// full to delete.
TestRunWatch::~TestRunWatch() = default;

void TestRunWatch::Start()
{
    // A timer of the clock in use now: a test's clock may have changed since.
    m_timer = cv::CurrentClock().CreateTimer();
    m_timer->OnTick([this] { Tick(); });
    m_timer->Start(kIntervalMs);
}

bool TestRunWatch::Active() const
{
    // No timer exists before the first Start.
    return m_timer && m_timer->Enabled();
}

void TestRunWatch::Tick()
{
    if (!TestRunIsOver())
        return;
    // Stopped before the call, so restore runs once per Start even if it lets further timer events
    // through.
    m_timer->Stop();
    if (m_restore)
        m_restore();
}

} // namespace mdlRaredo
