#pragma once

#include "FakeClock.h"
#include "FakeMessagePump.h"
#include "FakePlayControl.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckViewerHost.h"
#include "PlayerSample.h"
#include "PlayerStartup.h"
#include "ReaderTable.h"
#include "SettingsStore.h"
#include "SlideshowView.h"
#include "TestEnvironment.h"
#include "ViewerControls.h"
#include "frmMusicControls.h"
#include "frmPlaydeckFrontPage.h"
#include "frmPlaydeckProject.h"
#include "frmSmallSplash.h"
#include "mdlPlaydeck2.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

// What the viewer window tests share: pictures of the windows, the player's
// globals as a published project starts, and the published sample disc.

// Saves a picture of the widget as <name>.png in the test's temporary folder
// (in CV_GRAB_DIR when that is set, which keeps them).
inline void Grab(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariableIsSet("CV_GRAB_DIR") ? qEnvironmentVariable("CV_GRAB_DIR")
                                                                    : cv::testing::MakeTempDir("grab");
    widget.grab().save(folder + "/" + name + ".png");
}

// What moves a running show on or ends it: the right arrow key, the Quit
// button, the Escape key.
enum class ShowPress { Next, Quit, Esc };
inline void PressInShow(SlideshowView& view, ShowPress press)
{
    switch (press) {
    case ShowPress::Next: {
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&view, &right);
        break;
    }
    case ShowPress::Quit:
        view.cmdQuitSlideshow->clicked();
        break;
    case ShowPress::Esc: {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&view, &esc);
        break;
    }
    }
}

// Every paint of a widget while the log lasts, each as what `what` says of
// the widget as it is painted.
template<class T> class PaintLog final : public QObject {
public:
    PaintLog(QWidget& widget, std::function<T()> what) : m_widget(&widget), m_what(std::move(what))
    {
        widget.installEventFilter(this);
    }
    ~PaintLog() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    QList<T> painted;

    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted << m_what();
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    std::function<T()> m_what;
};

// The player's globals as it starts on a published project: its sound
// types, no error view, no command line, no search window, the family's
// title and a fresh temporary folder (named after `hint`) as the project's
// path; the host shows its viewer at its own size, not maximized.
inline void StartPublishedProject(PlaydeckViewerHost& host, const QString& hint = QStringLiteral("published"))
{
    PlayerStartup::SetSoundTypes();
    host.ShowMaximized = false;
    Playdeck::ErrorViewMode = false;
    Playdeck::CommandLine.clear();
    Playdeck::OpenSearchWhenLoaded = false;
    Playdeck::ProjectTitle = "The Lindqvist Family";
    Playdeck::ProjectPath = cv::testing::MakeTempDir(hint) + "/";
}

// Opens the host's viewer on the project's folder `folderKey` at 900 x 640
// and lets its loading run after the first paint.
inline frmPlaydeckProject* ShowViewerOnFolder(PlaydeckViewerHost& host, cv::FakeClock& clock, const QString& folderKey)
{
    cv::fs::ForgetListings();
    Playdeck::ViewerStartFolder = folderKey;
    host.Show();
    frmPlaydeckProject* w = host.Window();
    w->resize(900, 640);
    clock.Advance(10);
    QCoreApplication::processEvents();
    return w;
}

// Lets go of what the player set up for its viewer: the viewer host, the
// music window, the players, the readers and the settings store.
inline void ResetPlayer()
{
    SetProjectViewer(nullptr);
    frmMusicControls::Unload();
    cv::SetPlayControlFactory(nullptr);
    mdlPlaydeck2::ClearReaders();
    cv::SetSettingsStore(nullptr);
}

// The published sample disc, staged as the publish wizard stages one, on a
// fake clock with fake players and a fresh settings store. Made with
// `Splash::Ready`, the player's splash waits to open the disc's menu page.
class SampleDiscTest : public ::testing::Test {
protected:
    enum class Splash { None, Ready };

    explicit SampleDiscTest(Splash withSplash = Splash::None)
            : menuSplash(withSplash == Splash::Ready ? std::make_unique<frmSmallSplash>() : nullptr)
    {
        cv::SetSettingsStore(settings);
        cv::SetPlayControlFactory([] { return std::make_unique<cv::FakePlayControl>(); });
        Playdeck::NoMultimedia = false;
        Playdeck::ErrorViewMode = false;
        Playdeck::OpenSearchWhenLoaded = false;
        host.ShowMaximized = false;
        SetProjectViewer(&host);
        disc = PlayerSample::Make(cv::testing::MakeTempDir("disc"), cv::testing::MakeTempDir("work"));
        cv::fs::ForgetListings();
    }
    ~SampleDiscTest() override
    {
        host.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetPlayer();
        Playdeck::ViewerStartSlideshow.clear();
    }
    // The disc's menu page, then the viewer on its first folder, "Family
    // Portraits", asked to start the slideshow `startSlideshow` as a
    // slideshow button asks, and resized to `size` when that is valid.
    frmPlaydeckProject* OpenViewer(const QString& startSlideshow = QString(), QSize size = QSize())
    {
        menuPage = menuSplash->Form_Load({"Playdeck"}, disc.prjFiles);
        if (!menuPage)
            return nullptr;
        clock.Advance(10);
        clock.Advance(4000);
        menuPage->Logic().MouseMove(500, 155); // "Family Portraits"
        menuPage->Logic().Click();
        if (!host.IsLoaded())
            return nullptr;
        Playdeck::ViewerStartSlideshow = startSlideshow;
        frmPlaydeckProject* viewer = host.Window();
        if (size.isValid())
            viewer->resize(size);
        clock.Advance(10);
        QCoreApplication::processEvents();
        return viewer;
    }

    std::shared_ptr<cv::MemorySettingsStore> settings = std::make_shared<cv::MemorySettingsStore>();
    cv::FakeClock clock;
    cv::FakeMessagePump pump {clock};
    cv::FakePrompt prompt;
    PlaydeckViewerHost host;
    PlayerSample::Disc disc;
    std::unique_ptr<frmSmallSplash> menuSplash;
    std::unique_ptr<frmPlaydeckFrontPage> menuPage;
};
