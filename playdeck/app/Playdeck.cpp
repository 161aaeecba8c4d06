// Playdeck: plays a published presentation from its disc or folder, or from
// the project folder named on its command line.
#include "AppInfo.h"
#include "DesktopSeams.h"
#include "IniSettingsStore.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckViewerHost.h"
#include "SlideshowView.h"
#include "ProjectViewerHost.h"
#include "SettingsStore.h"
#include "frmMusicControls.h"
#include "frmPlaydeckFrontPage.h"
#include "frmSmallSplash.h"
#include "mdlPlaydeck2.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    // The windows are placed at screen positions (the splash in the middle,
    // a dragged page), which a Wayland session does not allow a program.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && (qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "xcb");
    frmSmallSplash::KeepScreenPixels();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Playdeck"));
    App::SetTitle(QStringLiteral("Playdeck"));
    cv::DesktopSeams seams;
    cv::SetSettingsStore(std::make_shared<cv::IniSettingsStore>());
    mdlPlaydeck2::InstallErrorReporter();

    int rc = 0;
    {
        PlaydeckViewerHost viewer;
        SetProjectViewer(&viewer);
        frmSmallSplash splash;
        std::unique_ptr<frmPlaydeckFrontPage> page
            = splash.Form_Load(QApplication::arguments(), QCoreApplication::applicationDirPath());
        if (page) {
            frmPlaydeckFrontPage* shown = page.get();
            viewer.BackgroundMusicOn = [shown] { return shown->Logic().BackgroundMusicStarted; };
            SlideshowView::RestartBackgroundMusic = [shown] { shown->Logic().StartBackgroundMusic(QString()); };
            if (cv::IsSmokeTest()) {
                // Unattended: the player may not end itself at once.
                page->SetEndPlayer([] { QCoreApplication::quit(); });
                QTimer::singleShot(1500, &app, [] { QCoreApplication::quit(); });
            }
            rc = QApplication::exec();
        }
        viewer.Unload();
        SlideshowView::RestartBackgroundMusic = nullptr;
        SetProjectViewer(nullptr);
        page.reset();
    }
    frmMusicControls::Unload();
    cv::SetSettingsStore(nullptr);
    return rc;
}
