/*
 * Gives the start-up its windows and screen facts: the splash, the font list with its progress,
 * the main window and a few values passed straight on to shared globals. The main window is made
 * on demand by a callback from the options and is then owned here. When a folder is set, delayed
 * timers save pictures of the splash and the main window.
 */
#include "StartupWindows.h"

#include "FontListProgress.h"
#include "frmGraphics.h"
#include "frmSplash.h"
#include "mdlKNVLForms.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace cv {

namespace {
// The delay gives the window time to paint. The window is the timer's context and the guard checks
// it again, so one destroyed early is not grabbed.
void GrabLater(QWidget* window, const QString& folder, const QString& name, int delayMs)
{
    if (folder.isEmpty())
        return;
    QPointer<QWidget> guard(window);
    QTimer::singleShot(delayMs, window, [guard, folder, name] {
        if (!guard)
            return;
        QDir().mkpath(folder);
        guard->grab().save(folder + QLatin1Char('/') + name);
    });
}
} // namespace

StartupWindows::StartupWindows() : StartupWindows(Options {}) { }

StartupWindows::StartupWindows(Options options) : m_options(std::move(options)) { }

// Defined here, where QMainWindow is a complete type, as the unique_ptr needs that to delete it.
StartupWindows::~StartupWindows() = default;

int StartupWindows::TwipsPerPixelX()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // A twip is 1/1440 inch: 96 dpi gives 15, 120 dpi gives 12 and 144 dpi gives 10. Without a
    // usable dpi the answer is 15, as for 96.
    return dpi > 0 ? int(std::lround(1440.0 / dpi)) : 15;
}

void StartupWindows::SetScreenScaleFactor(float factor)
{
    mdlKNVL::ScreenScaleFactor = factor;
}

void StartupWindows::SetDebugMode(bool on)
{
    mdlKNVL::DebugMode = on;
}

void StartupWindows::ShowSplash()
{
    frmSplash::SetShowTimeOverride(m_options.splashShowMs);
    frmSplash splash;
    // Queued before exec(), which blocks; the timer then fires inside the dialog's own event loop.
    GrabLater(&splash, m_options.grabFolder, QStringLiteral("splash.png"), 150);
    splash.exec();
}

void StartupWindows::LoadFontList(const std::function<void(double)>& progress)
{
    // A list loaded already (the About box after a start) draws no progress.
    const bool empty = mdlKNVL::InstalledFonts.isEmpty();
    // A loader that reports its steps moves the bar as it goes.
    mdlKNVL::SetFontListProgress(empty ? progress : std::function<void(double)>());
    mdlKNVL::LoadFontList();
    mdlKNVL::SetFontListProgress({});
    // The bar ends full even when the loader reported no steps.
    if (empty && progress)
        progress(1.0);
}

void StartupWindows::ShowMainWindow()
{
    // Once a window has been made, later calls show the same one.
    if (!m_main && m_options.makeMainWindow)
        m_main = m_options.makeMainWindow();
    if (!m_main)
        return;
    m_main->show();
    GrabLater(m_main.get(), m_options.grabFolder, QStringLiteral("main.png"), 100);
}

void StartupWindows::HideGraphicsWindow()
{
    if (frmGraphics::IsLoaded())
        frmGraphics::Get().hide();
}

} // namespace cv
