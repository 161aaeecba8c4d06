// Pull PAF: brings the media files a PAF database references, or the database
// itself, into the open project of the main program, which starts it with a
// hand-off file and no arguments.
#include "AppInfo.h"
#include "DesktopSeams.h"
#include "ImportHandOff.h"
#include "frmJQPAF.h"
#include "mdlImportsError.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pull PAF"));
    App::SetTitle(QStringLiteral("PAF Import"));
    cv::DesktopSeams seams;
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
