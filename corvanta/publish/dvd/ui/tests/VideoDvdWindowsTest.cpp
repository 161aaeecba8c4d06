/*
 * Drives the Video DVD windows the way a user would and checks what they show, return and write.
 * The single-window tests replace the clock, so a window's job starts only when the test advances
 * time, and is over when that call returns. The VideoDvdBurn tests go through frmMain's burn
 * button with real movies and a burn window that is recorded or simulated; there the modal windows
 * block the click, so a QTimer plays the user where one is needed. A FakeClock has to exist before
 * the windows, because their constructors take timers from the current clock.
 */
#include "DvdImager.h"
#include "DvdMenuMovie.h"
#include "FakeBurnWindow.h"
#include "SimulatedDiscBurner.h"
#include "frmBurn.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "GrabPng.h"
#include "Grid.h"
#include "MainWindowPeers.h"
#include "Module3.h"
#include "MovieWriter.h"
#include "PictureBox.h"
#include "ProcessRunner.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "VideoDvdFixtures.h"
#include "VideoDvdPeers.h"
#include "frmMain.h"
#include "frmPrepareDVD.h"
#include "frmPrepareDVDMenu.h"
#include "frmPrepareMovie.h"
#include "frmSelectDVDMovie.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoStartup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace VideoDvdFixtures;

namespace {

// Makes a one-byte file and its folders; the chooser tests need only names, since the kind shown
// follows from the file name.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

// Writes a real movie of one flat colour, since the burn tests run the real authoring on it.
// Returns false when the writer can't create or close the file.
bool WriteDvdMovie(const QString& path, int seconds)
{
    QDir().mkpath(QFileInfo(path).path());
    auto writer = cv::CreateFfmpegMovieWriter();
    cv::MovieFormat f = cv::MovieFormat::For(cv::MovieKind::Dvd, 720, 480, true);
    f.ac3Audio = true;
    if (!writer->Create(path, f))
        return false;
    QImage frame(720, 480, QImage::Format_RGB32);
    frame.fill(Qt::darkCyan);
    // Each frame moves the writer's time on; for 2 seconds the loop ends at 2000 ms or just after.
    while (writer->VideoTimeMs() < seconds * 1000)
        writer->WriteFrame(frame);
    return writer->Close();
}

// Only Qt's events are processed and the fake clock stands still, so the grabbed picture shows the
// progress the test has set and the job has not begun.
void ShowAndGrab(QWidget& w, const QString& name)
{
    w.show();
    QApplication::processEvents();
    cv::testing::GrabPng(&w, name);
}

} // namespace

TEST(PrepareMovieWindow, SaysTheKindAndPreparesTheItem)
{
    const QString home = cv::testing::MakeTempDir("prepmovie");
    const QString files = home + QStringLiteral("/Files/");
    ASSERT_TRUE(MakeAvi(files + QStringLiteral("FILES00000002/Trip.avi"), 1.0, 0.5));
    cv::FakeClock clock;
    frmPrepareMovie window;
    window.MovieFile = files + QStringLiteral("FILES00000002/Trip.avi");
    window.MoviePrepareType = QStringLiteral("vcd");
    window.FolderPath = files;
    window.CurrentFolderPath = QStringLiteral("FILES00000002");
    window.Form_Load();
    EXPECT_EQ(window.lblWait->text(), QStringLiteral("Please Wait...Preparing video to be able to be burned to vcd"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Prepare Movie"));
    EXPECT_EQ(window.cmdExit->text(), QStringLiteral("&Cancel"));
    window.progressPercent = 40;
    window.pctProgress_Paint();
    ShowAndGrab(window, QStringLiteral("frmPrepareMovie"));
    // Starts the conversion, which is finished when Advance returns.
    clock.Advance(20);
    EXPECT_TRUE(window.Prepared());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QFile::exists(files + QStringLiteral("FILES00000002/SlideShowMovies/Trip.avi.vcd.mpg")));
}

TEST(SelectDvdMovieWindow, OnlyDvdRowsCanBeChosenAndTheButtonsMovieIsPreselected)
{
    const QString files = cv::testing::MakeTempDir("select") + QStringLiteral("/Files/");
    // Three items: one with only a Video CD movie, one with a DVD movie and one with none. FILESX
    // does not count as an item folder, hence three rows below.
    Touch(files + QStringLiteral("FILES00000001/Summer.cslid"));
    Touch(files + QStringLiteral("FILES00000001/SlideShowMovies/Summer.cslid.vcd.mpg"));
    Touch(files + QStringLiteral("FILES00000002/Trip.avi"));
    Touch(files + QStringLiteral("FILES00000002/SlideShowMovies/Trip.avi.dvd.mpg"));
    Touch(files + QStringLiteral("FILES00000003/Winter.cslid"));
    Touch(files + QStringLiteral("FILESX/Other.cslid"));
    cv::FakeClock clock;
    frmSelectDVDMovie window;
    window.filesFolder = files;
    window.FileChosen = QStringLiteral("FILES00000002\\Trip.avi");
    EXPECT_FALSE(window.cmdOK->isEnabled());
    window.show();
    // Past the window's 10 ms one-shot timer, so the list is loaded.
    clock.Advance(20);
    ASSERT_EQ(window.grid->RowCount(), 3);
    // Rows count from 1 here but from 0 in item(), so the chosen Trip.avi is row 2 and item(1, 0).
    EXPECT_EQ(window.grid->CurRow(), 2);
    EXPECT_TRUE(window.cmdOK->isEnabled());
    EXPECT_EQ(window.lblInstructions->text(), DvdMovieSelection::kDefaultText);
    EXPECT_EQ(window.grid->item(0, 0)->foreground().color(), QColor(150, 150, 150));
    EXPECT_EQ(window.grid->item(1, 0)->foreground().color(), QColor(Qt::black));
    cv::testing::GrabPng(&window, QStringLiteral("frmSelectDVDMovie"));
    window.grid->SetCurCell(1, 1);
    EXPECT_FALSE(window.cmdOK->isEnabled());
    window.grid->SetCurCell(3, 1);
    EXPECT_FALSE(window.cmdOK->isEnabled());
    window.grid->SetCurCell(2, 1);
    window.cmdOK->click();
    EXPECT_FALSE(window.cancelPressed);
    EXPECT_EQ(window.FileChosen, QStringLiteral("FILES00000002\\Trip.avi"));
    // No title is stored for the item, so its file name stands in.
    EXPECT_EQ(window.TitleChosen, QStringLiteral("Trip.avi"));
    EXPECT_FALSE(window.isVisible());

    frmSelectDVDMovie other;
    other.filesFolder = files;
    other.show();
    clock.Advance(20);
    other.cmdCancel->click();
    EXPECT_TRUE(other.cancelPressed);
}

TEST(SelectDvdMovieWindow, TheInstructionsSayWhatToMakeFirst)
{
    const QString files = cv::testing::MakeTempDir("select2") + QStringLiteral("/Files/");
    QDir().mkpath(files);
    cv::FakeClock clock;
    {
        frmSelectDVDMovie window;
        window.filesFolder = files;
        window.show();
        clock.Advance(20);
        EXPECT_EQ(window.lblInstructions->text(), DvdMovieSelection::kNoSlideshowsText);
        EXPECT_FALSE(window.cmdOK->isEnabled());
    }
    // An item now exists, but with a Super Video CD movie only, so the text changes from no
    // slideshows to no DVD movies.
    Touch(files + QStringLiteral("FILES00000001/Summer.cslid"));
    Touch(files + QStringLiteral("FILES00000001/SlideShowMovies/Summer.cslid.svcd.mpg"));
    frmSelectDVDMovie window;
    window.filesFolder = files;
    window.show();
    clock.Advance(20);
    EXPECT_EQ(window.lblInstructions->text(), DvdMovieSelection::kNoDvdMoviesText);
    EXPECT_EQ(window.grid->CellText(1, 2), QStringLiteral("Super Video CD"));
}

TEST(PrepareDvdMenuWindow, WritesTheMenuFilesIntoTheMovieFolder)
{
    const QString folder = cv::testing::MakeTempDir("menu") + QStringLiteral("/DVDMenu/Movie/");
    cv::FakeClock clock;
    frmPrepareDVDMenu window;
    window.movieFolder = folder;
    window.handOff.page = QImage(720, 480, QImage::Format_RGB32);
    window.handOff.page.fill(QColor(70, 30, 20));
    window.handOff.buttons = {{0, QRect(50, 60, 100, 40), QStringLiteral("FILES00000003\\Summer.cslid"), 1}};
    EXPECT_EQ(window.windowTitle(), QStringLiteral("DVD Menu"));
    EXPECT_EQ(window.lblWait->text(), QStringLiteral("Please wait...Creating DVD Menu"));
    window.progressPercent = 65;
    window.pctProgress_Paint();
    ShowAndGrab(window, QStringLiteral("frmPrepareDVDMenu"));
    clock.Advance(20);
    EXPECT_TRUE(window.Prepared());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("DVDMenu.mpg")));
    // Takes the second line. Splitting at the line feed leaves the carriage return, so the line
    // ending is checked too. The key gains the SlideShowMovies folder and the .DVD.mpg ending.
    EXPECT_EQ(QString::fromUtf8(ReadAll(folder + QStringLiteral("ButtonInfo.knvl"))).section(QLatin1Char('\n'), 1, 1),
        QStringLiteral("\tfilename &{FILES00000003\\SlideShowMovies\\Summer.cslid.DVD.mpg}&\r"));
}

TEST(PrepareDvdWindow, ShowsTheImagersStepAsItComes)
{
    cv::FakeClock clock;
    frmPrepareDVD window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Prepare DVD"));
    EXPECT_EQ(window.lblWait->text(), QStringLiteral("Please wait...Preparing DVD"));
    window.progressPercent = VideoDvdAuthoring::StepPercent(0, 50, 2, 3);
    window.progressText = VideoDvdAuthoring::StepText(2);
    window.show();
    // Past the 20 ms tick that copies progressText to the label.
    clock.Advance(25);
    EXPECT_EQ(window.lblWait->text(), QStringLiteral("Please wait...Preparing DVD (Step 2)"));
    cv::testing::GrabPng(&window, QStringLiteral("frmPrepareDVD"));
    window.hide();
}

// The main window's Video DVD burn, with the real authoring and a recording
// burn window, over a project with a two-button menu.
class VideoDvdBurn : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlRaredo::ResetStartupForTesting();
        cv::SetSettingsStore(store);
        root = cv::testing::MakeTempDir("vdvd");
        // GetFolder builds the project's path from ProjectState, so these are set before it is
        // asked, and the project lands under the temporary root.
        ProjectState.ProjectsFolder = root + QStringLiteral("/Projects/");
        ProjectState.ProjectNumber = 7;
        ProjectState.ProjectTitle = QStringLiteral("The Reed Family");
        project = mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject);
        const QString movies = project + QStringLiteral("Files/FILES00000001/SlideShowMovies/");
        ASSERT_TRUE(WriteDvdMovie(movies + QStringLiteral("one.cslid.dvd.mpg"), 1));
        ASSERT_TRUE(WriteDvdMovie(movies + QStringLiteral("two.cslid.dvd.mpg"), 2));
        menu = project + QStringLiteral("DVDMenu/Movie/");
        ASSERT_TRUE(WriteDvdMovie(menu + QStringLiteral("DVDMenu.mpg"), 1));
        QFile list(menu + QStringLiteral("ButtonInfo.knvl"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // The list is written directly, so these tests don't depend on the DVD Menu window. Each
        // key names an item whose DVD movie was made above.
        list.write(DvdMenuMovie::GenerateButtonInfo(
            {{1, QRect(100, 100, 200, 100), QStringLiteral("FILES00000001\\one.cslid"), 1},
                {2, QRect(400, 100, 200, 100), QStringLiteral("FILES00000001\\two.cslid"), 2}})
                       .toUtf8());
        list.close();
        SetBurnWindowPeer(&burn);
        InstallVideoDvdWindows(nullptr);
        stamp = Module3::GetDataFolder(1) + QStringLiteral("DVDBurned.stamp");
    }
    void TearDown() override
    {
        RemoveVideoDvdWindows();
        // The peer points at the member burn, so it is cleared before the fixture is destroyed.
        SetBurnWindowPeer(nullptr);
        cv::SetSettingsStore(nullptr);
        mdlRaredo::ResetStartupForTesting();
    }

    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
    cv::FakePrompt prompt;
    FakeBurnWindow burn;
    QString root, project, menu, stamp;
};

// A program that runs until it is stopped, so that Cancel comes in the build.
class RunsUntilStopped final : public cv::ProcessRunner {
public:
    // Registers itself for its lifetime, so declaring one in a test replaces the program runner
    // until the test ends.
    RunsUntilStopped() { cv::SetProcessRunner(this); }
    ~RunsUntilStopped() override { cv::SetProcessRunner(nullptr); }
    cv::ProcessOutcome Run(const cv::RunRequest&, const cv::LineHandler&, const std::atomic<bool>* stop) override
    {
        // Tells the test that the build has begun; atomic, so it can be read from a thread other
        // than the one in Run.
        running = true;
        // Gives up after 4000 waits of 5 ms, about 20 seconds, so a lost Cancel ends the test
        // instead of hanging it.
        for (int i = 0; i < 4000 && !(stop && *stop); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return {true, false, -1, {}, {}};
    }
    std::atomic<bool> running {false};
};

TEST_F(VideoDvdBurn, AStaleDiscIsAuthoredThenBurnedAndAnUnchangedOneOnlyBurned)
{
    frmMain main;
    main.cmdBurnDVD_Click();
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(burn.shows.size(), 1);
    EXPECT_EQ(burn.shows[0].whatToBurn, 4);
    EXPECT_TRUE(QFile::exists(mdlRaredo::GetFolder(mdlRaredo::DvdBurnTempFolderKind, CurrentProject)
        + QStringLiteral("DVD/VIDEO_TS/VIDEO_TS.IFO")));
    ASSERT_TRUE(QFile::exists(stamp));
    // Kept to show that the second click does not author again: a rewritten stamp file would get a
    // newer time.
    const QDateTime stamped = QFileInfo(stamp).lastModified();

    main.cmdBurnDVD_Click();
    EXPECT_EQ(burn.shows.size(), 2);
    EXPECT_EQ(QFileInfo(stamp).lastModified(), stamped);
}

TEST_F(VideoDvdBurn, CancelInTheBuildLeavesNoStampAndBurnsNothing)
{
    RunsUntilStopped runner;
    QTimer cancel;
    // cmdBurnDVD_Click does not return while the wait window is up, so Cancel has to come from a
    // timer running in the window's event loop.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // Waits for the build itself; an earlier Cancel would test another path.
        if (!runner.running)
            return;
        // The window is a local of AuthorVideoDvd, so the test has to look for it among the open
        // ones.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dvd = qobject_cast<frmPrepareDVD*>(w); dvd && dvd->isVisible())
                dvd->cmdExit->click();
    });
    cancel.start(20);
    frmMain main;
    main.cmdBurnDVD_Click();
    // AuthorVideoDvd returns false for a cancel, and the Cancelled outcome shows no message.
    EXPECT_TRUE(burn.shows.isEmpty());
    EXPECT_FALSE(QFile::exists(stamp));
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(VideoDvdBurn, OnTheSimulatorTheAuthoredFolderIsBurnedAsAVideoDvd)
{
    cv::FakeClock clock {QDateTime(QDate(2026, 3, 1), QTime(12, 0))};
    cv::SimulatedDiscBurner burner;
    burner.SetImageFolder(root);
    burner.AddDevice({QStringLiteral("E"), QStringLiteral(" SIMUL "), QStringLiteral("DVD Writer"),
        cv::CapWriteCdR | cv::CapWriteDvdR, {{16, 22160}}});
    burner.SetMedium(QStringLiteral("E"), {cv::MediumBlank, QStringLiteral("DVD+R"), 4.7e9, 0, 4.7e9});
    burner.SetDevice(QStringLiteral("E"));
    frmBurn window(burner);
    SetBurnWindowPeer(&window);
    // The user: waits for the disc to be ready, burns, closes when done.
    bool clicked = false;
    QString finished;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // The fake clock stands still on its own, so each timeout moves it on by 10; without this
        // the windows' timers would not fire.
        clock.Advance(10);
        if (!window.isVisible())
            return;
        // clicked keeps the button from being pressed again while the burn runs or after it.
        if (!clicked && window.cmdBurn->isEnabled()) {
            clicked = true;
            window.cmdBurn->click();
        } else if (clicked && window.lblStatus2->isVisible() && finished.isEmpty()) {
            finished = window.lblStatus2->text();
            cv::testing::GrabPng(&window, QStringLiteral("videodvd-burned"));
            window.hide();
        }
    });
    user.start(5);
    frmMain main;
    main.cmdBurnDVD_Click();
    user.stop();
    EXPECT_EQ(window.WhatToBurn, 4);
    EXPECT_EQ(finished, QStringLiteral("Burn finished!  You may burn another or just close the window."));
    EXPECT_EQ(burner.BurnCount(), 1);
    // VIDEO_TS sits at the top of the disc, without the DVD folder that holds it in the work
    // folder.
    EXPECT_EQ(burner.Project().Folders(), QStringList {QStringLiteral("VIDEO_TS")});
    EXPECT_TRUE(QFile::exists(stamp));
    // window is a local and goes before TearDown runs, so the peer is cleared here.
    SetBurnWindowPeer(nullptr);
}

TEST(SelectDvdMovieWindow, ADoubleClickOnADvdRowChoosesItAndTheCloseBoxCancels)
{
    const QString files = cv::testing::MakeTempDir("select3") + QStringLiteral("/Files/");
    Touch(files + QStringLiteral("FILES00000001/Summer.cslid"));
    Touch(files + QStringLiteral("FILES00000001/SlideShowMovies/Summer.cslid.vcd.mpg"));
    Touch(files + QStringLiteral("FILES00000002/Trip.avi"));
    Touch(files + QStringLiteral("FILES00000002/SlideShowMovies/Trip.avi.dvd.mpg"));
    cv::FakeClock clock;
    frmSelectDVDMovie window;
    window.filesFolder = files;
    window.show();
    clock.Advance(20);
    // A grey row: nothing happens.
    window.grid->SetCurCell(1, 1);
    // The handler ignores the signal's cell, which counts from 0, and goes by the current row, so
    // SetCurCell has to come first.
    Q_EMIT window.grid->cellDoubleClicked(0, 0);
    EXPECT_TRUE(window.isVisible());
    window.grid->SetCurCell(2, 1);
    Q_EMIT window.grid->cellDoubleClicked(1, 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.cancelPressed);
    EXPECT_EQ(window.FileChosen, QStringLiteral("FILES00000002\\Trip.avi"));

    frmSelectDVDMovie other;
    other.filesFolder = files;
    other.show();
    clock.Advance(20);
    other.close();
    EXPECT_TRUE(other.cancelPressed);
}
