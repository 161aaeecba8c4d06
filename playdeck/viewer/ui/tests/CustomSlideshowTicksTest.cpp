// The custom slideshow window's option buttons and check boxes on its black
// background: white captions, and a dark dot or tick in each light box once
// chosen. The window is kept as a picture with everything ticked.
#include "FakeClock.h"
#include "FakeMessagePump.h"
#include "FakePlayControl.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckViewerHost.h"
#include "PlayerSample.h"
#include "ReaderTable.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TickMark.h"
#include "frmCustomSlideshow.h"
#include "frmMusicControls.h"
#include "frmPlaydeckFrontPage.h"
#include "frmPlaydeckProject.h"
#include "frmSmallSplash.h"
#include "mdlPlaydeck2.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The viewer on the sample disc's first folder, as the player opens it.
class CustomSlideshowTicks : public ::testing::Test {
protected:
    CustomSlideshowTicks()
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
    ~CustomSlideshowTicks() override
    {
        host.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetProjectViewer(nullptr);
        frmMusicControls::Unload();
        cv::SetPlayControlFactory(nullptr);
        mdlPlaydeck2::ClearReaders();
        cv::SetSettingsStore(nullptr);
    }
    frmPlaydeckProject* OpenViewer()
    {
        page = splash.Form_Load({"Playdeck"}, disc.prjFiles);
        if (!page)
            return nullptr;
        clock.Advance(10);
        clock.Advance(4000);
        page->Logic().MouseMove(500, 155); // "Family Portraits"
        page->Logic().Click();
        if (!host.IsLoaded())
            return nullptr;
        frmPlaydeckProject* viewer = host.Window();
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
    frmSmallSplash splash;
    std::unique_ptr<frmPlaydeckFrontPage> page;
};

TEST_F(CustomSlideshowTicks, ChosenOptionsAndTickedBoxesShowDarkMarksInTheirBoxes)
{
    ASSERT_TRUE(disc.staged);
    frmPlaydeckProject* viewer = OpenViewer();
    ASSERT_TRUE(viewer);
    frmCustomSlideshow window(*viewer);
    window.show();
    window.Timer1_Timer();
    QApplication::processEvents();
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*> {window.Option1, window.chkAutoRepeat,
             window.chkRandom, window.chkDisplayTitles}) {
        EXPECT_GT(cv::testing::TickDepth(*b), 300) << b->text().toStdString() << " shows no mark in its box";
        EXPECT_EQ(b->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
    window.Option1->setChecked(true);
    window.chkAutoRepeat->setChecked(true);
    window.chkDisplayTitles->setChecked(true);
    const QString folder = qEnvironmentVariableIsSet("CV_GRAB_DIR") ? qEnvironmentVariable("CV_GRAB_DIR")
                                                                    : cv::testing::MakeTempDir("grab");
    window.grab().save(folder + "/custom-slideshow-ticked.png");
}

} // namespace
