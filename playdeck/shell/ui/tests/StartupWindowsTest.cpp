/*
 * Runs the start-up from Form_Load through the splash to the menu page without waiting in real
 * time. The tests write a published project into a temporary folder, let Form_Load read it, and
 * step the fake clock to just before and onto the moment of a change. Sound, prompts and the
 * project viewer are fakes, and some state is global, so the fixture sets it before a test and
 * puts it back afterwards. The disabled test at the end only writes a project folder for use
 * elsewhere.
 */
#include "../../tests/PageFixture.h"
#include "FakeClock.h"
#include "FakeMessagePump.h"
#include "FakePlayControl.h"
#include "FakePrompt.h"
#include "FakeProjectViewer.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "ReaderTable.h"
#include "TestEnvironment.h"
#include "frmMusicControls.h"
#include "frmPlaydeckFrontPage.h"
#include "frmSmallSplash.h"
#include "mdlPlaydeck2.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The start-up on a fake clock with fake players; pictures of the windows go
// to the test's temporary folder (CV_GRAB_DIR keeps them).
class StartupWindows : public ::testing::Test {
protected:
    StartupWindows()
    {
        // These are globals that an earlier test may have changed, and the start-up itself sets
        // NoMultimedia when no player can be made.
        Playdeck::NoMultimedia = false;
        Playdeck::ErrorViewMode = false;
        cv::SetPlayControlFactory([] { return std::make_unique<cv::FakePlayControl>(); });
        project = cv::testing::MakeTempDir("published") + "/";
        SetProjectViewer(&viewer);
    }
    ~StartupWindows() override
    {
        // The viewer is a member and is destroyed after this body, so the global pointer to it has
        // to be cleared here.
        SetProjectViewer(nullptr);
        frmMusicControls::Unload();
        cv::SetPlayControlFactory(nullptr);
        mdlPlaydeck2::ClearReaders();
        Playdeck::NoMultimedia = false;
    }
    void Grab(QWidget& w, const QString& name)
    {
        const QString folder = qEnvironmentVariableIsSet("CV_GRAB_DIR") ? qEnvironmentVariable("CV_GRAB_DIR")
                                                                        : cv::testing::MakeTempDir("grab");
        w.grab().save(folder + "/" + name + ".png");
    }

    cv::FakeClock clock;
    // The pump is built on the clock, so the clock must stay declared before it.
    cv::FakeMessagePump pump {clock};
    cv::FakePrompt prompt;
    FakeProjectViewer viewer;
    QString project;
};

TEST_F(StartupWindows, TheSplashStaysFourSecondsThenTheMenuPageShows)
{
    PageFixture::Sample().Write(project);
    frmSmallSplash splash;
    std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
    ASSERT_TRUE(page);
    EXPECT_EQ(Playdeck::ProjectPath, project);
    EXPECT_EQ(Playdeck::ProjectTitle, QStringLiteral("The Lindqvist Family"));
    EXPECT_TRUE(prompt.Texts().isEmpty()); // the sample has an exit button
    EXPECT_EQ(page->size(), QSize(480, 320));
    EXPECT_EQ(splash.tmrShowMe().Interval(), 10);
    EXPECT_FALSE(splash.isVisible());
    clock.Advance(10);
    EXPECT_TRUE(splash.isVisible());
    Grab(splash, "splash");
    // The four seconds count from the splash's appearance at 10 ms, so the page is due at 4010: at
    // 4009 it is still hidden, and one more millisecond swaps the windows.
    clock.Advance(3999);
    EXPECT_FALSE(page->isVisible());
    clock.Advance(1);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_TRUE(page->Logic().tmrPlayWelcomeSound().Enabled());

    // A second over a button shows its tooltip below the pointer.
    page->Logic().MouseMove(140, 88);
    clock.Advance(1000);
    ASSERT_TRUE(page->pctToolTip()->isVisible());
    // The box sits 30 pixels below the pointer, 88 + 30 = 118. At 15 twips a pixel, 375 twips are
    // 25 pixels and 80 twips are 5.33, placed at 5.
    EXPECT_EQ(page->pctToolTip()->y(), 118);
    EXPECT_EQ(page->pctToolTip()->height(), 25); // 375 twips
    EXPECT_EQ(page->lblTooltip()->y(), 5); // 80 twips
    EXPECT_EQ(page->lblTooltip()->text(), QStringLiteral("  See every picture and story  "));
    Grab(*page, "menu-page-tooltip");
}

TEST_F(StartupWindows, MusicAddsASecondAndWithoutMultimediaTheSplashIsTallerAndStaysLonger)
{
    PageFixture fixture = PageFixture::Sample();
    fixture.Write(project);
    // Four bytes are no playable sound, but the file's presence is enough to lengthen the wait
    // before the splash from 10 to 1000 ms.
    cv::testing::WriteBytes(project + "FrontPg/BackgroundMusic.wav", "RIFF");
    {
        frmSmallSplash splash;
        auto page = splash.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
        ASSERT_TRUE(page);
        EXPECT_EQ(splash.tmrShowMe().Interval(), 1000);
        EXPECT_EQ(splash.tmrTimeToShow().Interval(), 4000);
    }
    // The controls of the first start are dropped before the factory changes, so that the second
    // start meets a factory that yields no player. That is how it finds out that there is no
    // multimedia.
    frmMusicControls::Unload();
    cv::SetPlayControlFactory([] { return std::unique_ptr<cv::PlayControl>(); });
    frmSmallSplash splash;
    // Taken before Form_Load, which is what makes the window taller. On a 96-dpi screen a height
    // of 188 pixels becomes 188 x 1.25 = 235.
    const int designHeight = splash.height();
    auto page = splash.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
    ASSERT_TRUE(page);
    EXPECT_TRUE(Playdeck::NoMultimedia);
    EXPECT_EQ(splash.height(), int(std::nearbyint(designHeight * 1.25)));
    // The music file is still in the project, yet the wait is back at 10 ms, since nothing can
    // play it.
    EXPECT_EQ(splash.tmrShowMe().Interval(), 10);
    EXPECT_EQ(splash.tmrTimeToShow().Interval(), 8000);
    EXPECT_TRUE(splash.Label1()->isVisibleTo(&splash));
    clock.Advance(10);
    Grab(splash, "splash-no-multimedia");
}

// Closed, the menu page stays while its music fades out (half a second),
// then goes; with no music playing it goes at once.
TEST_F(StartupWindows, TheMenuPageClosesOnceItsMusicHasFaded)
{
    PageFixture::Sample().Write(project);
    for (const bool music : {true, false}) {
        SCOPED_TRACE(music ? "music" : "none");
        frmSmallSplash splash;
        std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
        ASSERT_TRUE(page);
        // 10 ms until the splash shows plus its 4000 ms bring up the menu page.
        clock.Advance(4010);
        ASSERT_TRUE(page->isVisible());
        PlaydeckPlayer* background = frmMusicControls::Instance()->leadPlayBackground;
        if (music) {
            background->Control()->SetSourceFile(project + "music.wav");
            background->Control()->Run();
            mdlPlaydeck2::SetLeadVolume(background, 100);
        }
        page->close();
        if (music) {
            EXPECT_TRUE(page->isVisible());
            // One millisecond before the end of the fade the volume is still above zero and the
            // page still open; the next one brings both to their end together.
            clock.Advance(499);
            EXPECT_TRUE(page->isVisible());
            EXPECT_GT(background->VolumePercent, 0);
            clock.Advance(1);
            EXPECT_EQ(background->VolumePercent, 0);
        }
        EXPECT_FALSE(page->isVisible());
        page.reset();
        // Gives the second round fresh controls, so that no music state is carried over from the
        // first.
        frmMusicControls::Unload();
    }
}

TEST_F(StartupWindows, MissingFilesEndTheStartAndAPageWithoutExitSaysSo)
{
    frmSmallSplash first;
    // Nothing has been written to the folder yet, so the first required file is already missing
    // and no page comes back.
    EXPECT_FALSE(first.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/"));
    EXPECT_EQ(prompt.Texts(), QStringList({"Project data not found."}));
    // Without this the first start's message would still be in the list compared below.
    prompt.Reset();

    PageFixture fixture = PageFixture::Sample();
    fixture.buttons.removeLast(); // no exit button
    // The empty value switches the filling on, as only an exact "0" means off. 3158064 is
    // 0x303030, a dark grey with three equal bytes.
    fixture.background = "\tfill back area &{}&\r\n\tfill back area color &{3158064}&\r\n\tround corners &{1}&\r\n";
    fixture.Write(project);
    frmSmallSplash splash;
    auto page = splash.Form_Load({"Playdeck", project}, "/nowhere/PrjFiles/");
    ASSERT_TRUE(page);
    // A missing exit button only brings a message; unlike a missing file it does not end the
    // start.
    EXPECT_EQ(prompt.Texts(),
        QStringList({"There is no \"exit button\" on the front page.  You can exit by pressing ESC."}));
    EXPECT_TRUE(page->FillBackArea());
    page->show();
    QApplication::processEvents();
    EXPECT_TRUE(page->windowState() & Qt::WindowMaximized);
    // Centring comes after the events are handled, because it depends on the size the maximised
    // window has been given.
    page->CentrePage();
    EXPECT_EQ(page->pctFP()->geometry().center().x(), page->rect().center().x());
    EXPECT_FALSE(page->pctFP()->mask().isEmpty()); // rounded corners on the picture
    Grab(*page, "menu-page-filling-the-screen");
}

} // namespace

namespace {

// Writes the real start's published folder (playdeck/app/tests/data): run
// with --gtest_also_run_disabled_tests and CV_FIXTURE_DIR set.
TEST(RealStartFixture, DISABLED_Write)
{
    const QString folder = qEnvironmentVariable("CV_FIXTURE_DIR");
    // Stops before anything is written; with an empty name the path would become "/Published/" at
    // the root.
    ASSERT_FALSE(folder.isEmpty());
    PageFixture page;
    page.title = QStringLiteral("A Published Sample");
    page.size = QSize(360, 220);
    // Buttons 200 wide at x 80 leave 80 on either side of the 360-pixel page, and tops 45 apart
    // leave 11 between heights of 34. Function 8 on the last one is the exit button, without which
    // the start would show its message.
    page.buttons = {{0, 1, "", "", "See every picture", QRect(80, 70, 200, 34), "Entire Project"},
        {1, 5, "", "", "Music on or off", QRect(80, 115, 200, 34), "Music"},
        {2, 8, "", "", "Close the presentation", QRect(80, 160, 200, 34), "Exit"}};
    page.Write(folder + "/Published/");
}

} // namespace
