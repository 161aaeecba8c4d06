// Corvanta, the main program.
#include "DesktopSeams.h"
#include "HandOffFiles.h"
#include "IniSettingsStore.h"
#include "MessageWindowAdvisory.h"
#include "ProjectDetailsWindow.h"
#include "StartupWindows.h"
#include "frmShellCopy.h"
#include "mdlRaredoUtilities.h"
#include "frmMain.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoStartup.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    // The command line as the shell gave it, before the toolkit takes its own
    // options out of it.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));

    cv::DesktopSeams seams;
    // The numbered advice in the message window; an unattended smoke start
    // keeps the default, which answers by itself.
    std::unique_ptr<MessageWindowAdvisory> advisory;
    if (!cv::IsSmokeTest())
        advisory = std::make_unique<MessageWindowAdvisory>();
    cv::SetSettingsStore(std::make_shared<cv::IniSettingsStore>());
    mdlRaredo::InstallErrorReporter();
    mdlRaredo::OfferMediaUpdateHook() = mdlRaredo::OfferWindowsMediaUpdate;
    ProjectDetailsWindow projectDetails;
    InstallShellCopyWindow();

    // An unattended smoke start shows each window briefly and closes itself.
    const bool smoke = cv::IsSmokeTest();
    cv::StartupWindows::Options options;
    if (smoke) {
        options.splashShowMs = 300;
        options.grabFolder = qEnvironmentVariable("CV_GRAB_DIR");
    }
    cv::StartupWindows windows(options);
    mdlRaredo::SetStartupServices(&windows);

    mdlRaredo::SetCommandLine(cv::JoinCommandLine(arguments));
    const mdlRaredo::StartupEnd end = mdlRaredo::Main();
    if (end != mdlRaredo::StartupEnd::MainWindowShown) {
        mdlRaredo::SetStartupServices(nullptr);
        return mdlRaredo::ExitCodeOf(end);
    }

    if (smoke && windows.MainWindow())
        QTimer::singleShot(500, windows.MainWindow(), [&windows] { windows.MainWindow()->close(); });
    const int code = app.exec();
    mdlRaredo::SetStartupServices(nullptr);
    return code;
}
