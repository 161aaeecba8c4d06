// uninstall: run by the product's uninstaller with "/uninstall".
#include "DesktopSeams.h"
#include "IniSettingsStore.h"
#include "Module1.h"
#include "ProductFolders.h"
#include "ProjectsQuestion.h"
#include "frmDeleteProjects.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    cv::DesktopSeams seams;

    // Without a usable HOME or XDG_CONFIG_HOME there is no store of this
    // user's to remove; the empty in-memory one stays in place.
    const QString settingsFolder = cv::uninstall::UserSettingsFolder();
    if (!settingsFolder.isEmpty())
        cv::SetSettingsStore(std::make_shared<cv::IniSettingsStore>(settingsFolder));

    // An unattended smoke start asks nobody: the projects stay.
    if (!cv::IsSmokeTest())
        cv::uninstall::SetProjectsQuestion(&frmDeleteProjects::Ask);

    QStringList words = QCoreApplication::arguments();
    if (!words.isEmpty())
        words.removeFirst();
    return Module1::Main(words.join(QLatin1Char(' ')));
}
