// Pull PAF: brings the media files a PAF database references, or the database
// itself, into the open project of the main program, which starts it with a
// hand-off file and no arguments.
#include "AppInfo.h"
#include "DesktopSeams.h"
#include "IniSettingsStore.h"
#include "ImportHandOff.h"
#include "frmJQPAF.h"
#include "mdlImportsError.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pull PAF"));
    App::SetTitle(QStringLiteral("PAF Import"));
    cv::DesktopSeams seams;
    // What the user chose last (a file, a folder) is kept for the next run.
    cv::SetSettingsStore(std::make_shared<cv::IniSettingsStore>());
    mdlImportsError::InstallErrorReporter();

    frmPAF window;
    if (!window.Form_Load(cv::importers::ProgramFileName()))
        return 0;
    QObject::connect(&window, &frmJQPAF::Unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    if (cv::IsSmokeTest())
        QTimer::singleShot(500, &window, &QWidget::close);
    return app.exec();
}
