// Freshen: the update checker that Corvanta starts with "silent" for a timed
// check and with no words when the user asks for one.
#include "DesktopSeams.h"
#include "Form1.h"
#include "IniSettingsStore.h"
#include "InstanceLock.h"
#include "Module3.h"
#include "UpdateCheck.h"
#include "mdlCommonToUpdate.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Freshen"));
    cv::DesktopSeams seams;
    cv::SetSettingsStore(std::make_shared<cv::IniSettingsStore>());

    QStringList words = QCoreApplication::arguments();
    if (!words.isEmpty())
        words.removeFirst();
    FreshenSetup setup;
    setup.commandLine = words.join(QLatin1Char(' '));
    setup.folders = freshen::DefaultFolders();
    setup.updateBase = freshen::UpdateBaseAddress(cv::ProgramFolder() + QStringLiteral("install.ini"));
    setup.ftpAccount = freshen::ReadFtpAccount(cv::ProgramFolder() + QStringLiteral("install.ini"));
    if (cv::IsSmokeTest())
        setup.askEmail = [] {}; // an unattended start asks nobody
    // What was downloaded and verified goes into service at once; the files
    // of a running Corvanta, and Freshen's own, wait for the next start.
    setup.applyUpdates = [](const QString&) {
        mdlCommonToUpdate::ApplyUpdates(mdlCommonToUpdate::SetupForThisProgram(
            cv::InstanceLock(QStringLiteral("Corvanta")).Path(), false));
    };

    Form1 window(setup);
    if (freshen::ModeOf(setup.commandLine) != freshen::RunMode::Silent)
        window.show();
    // The smoke start ends once the check has shown its outcome.
    if (cv::IsSmokeTest())
        QTimer::singleShot(1500, &window, [&window] { window.close(); });
    const int rc = window.Ended() ? 0 : QApplication::exec();
    cv::SetSettingsStore(nullptr);
    return rc;
}
