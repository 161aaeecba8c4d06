// Pull Raredo Tree Maker: brings the scrapbook items and notes of chosen
// people of a Raredo Tree Maker file, and the file itself, into the open
// project of the main program, which starts it with a hand-off file.
#include "AppInfo.h"
#include "DesktopSeams.h"
#include "IniSettingsStore.h"
#include "ImportHandOff.h"
#include "frmFTM.h"
#include "mdlImportsError.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pull Raredo Tree Maker"));
    App::SetTitle(QStringLiteral("Raredo Tree Maker Import"));
    cv::DesktopSeams seams;
    // What the user chose last (a file, a folder) is kept for the next run.
    cv::SetSettingsStore(std::make_shared<cv::IniSettingsStore>());
    mdlImportsError::InstallErrorReporter();

    frmFTM window;
    if (!window.Form_Load(cv::importers::ProgramFileName()))
        return 0;
    QObject::connect(&window, &frmFTM::Unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    if (cv::IsSmokeTest())
        QTimer::singleShot(500, &window, &QWidget::close);
    return app.exec();
}
