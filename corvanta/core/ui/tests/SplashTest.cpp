/*
 * Exercises frmSplash in its two modes: a start-up splash that does first-run work and closes
 * itself, and an about box that waits for the user. The global mdlRaredo::SplashAtStartUp picks
 * the mode, so each test sets it, and whatever else the load depends on, before constructing the
 * form. Loading happens in the constructor, some work waits until the window is shown or the fake
 * clock advances, and the rest is done on closing. Results are read from the widgets, the fake
 * services, the prompt log and files under temporary folders. The fixture clears the process-wide
 * start-up state around each test.
 */
#include "../../tests/FreshAccount.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "FakeStartupServices.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "frmSplash.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoAutoRunFiles.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoStartup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Saves a picture of the widget under a fixed folder, replacing an earlier one of the same name.
// The result of save is not checked, so a failed write does not fail the test.
QString Grab(QWidget* w, const QString& name)
{
    const QString dir = QStringLiteral("/tmp/corvanta-grabs");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    w->grab().save(path);
    return path;
}

class Splash : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlRaredo::ResetStartupForTesting();
        mdlRaredo::SetCommandLine(QString());
        cv::SetSettingsStore(store);
        // The trailing slash matters: tests append relative names such as "run.dll" straight to
        // this string.
        program = cv::testing::MakeTempDir("program") + "/";
        services.programFolder = program;
        QDir().mkpath(Module3::GetDataFolder(1));
        QDir().mkpath(Module3::GetDataFolder(2));
    }
    void TearDown() override
    {
        // The start-up state, command line and settings store are global to the process, so they
        // are reset here as well, or the next test in the same run would inherit them.
        mdlRaredo::ResetStartupForTesting();
        mdlRaredo::SetCommandLine(QString());
        cv::SetSettingsStore(nullptr);
    }

    // Shows the window and moves time on in 10 ms steps until it closes or
    // limitMs have passed; the milliseconds from load to unload, or -1.
    qint64 RunUntilClosed(frmSplash& splash, qint64 limitMs)
    {
        splash.show();
        // The limit is measured on the fake clock, so waiting 10000 ms costs about a thousand
        // steps rather than ten real seconds. UnloadedAtMs stays negative while the form is still
        // loaded, which gives the -1.
        while (splash.isVisible() && clock.MonotonicMs() - splash.LoadedAtMs() < limitMs)
            clock.Advance(10);
        return splash.UnloadedAtMs() < 0 ? -1 : splash.UnloadedAtMs() - splash.LoadedAtMs();
    }

    // Members are built in this order before SetUp runs and destroyed in reverse after TearDown,
    // so the account and the fakes are in place before any form loads and outlive it.
    FreshAccount account;
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    mdlRaredo::FakeStartupServices services;
    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
    QString program;
};

TEST_F(Splash, StartUpClosesFourSecondsAfterLoad)
{
    mdlRaredo::SplashAtStartUp = true;
    frmSplash splash;
    EXPECT_TRUE(splash.cmdOK->isHidden());
    const qint64 shown = RunUntilClosed(splash, 10000);
    // The 250 ms above the nominal four seconds leaves room for the 10 ms steps and the form's own
    // timer granularity.
    EXPECT_GE(shown, 4000);
    EXPECT_LE(shown, 4250);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_FALSE(mdlKNVL::IsFormLoaded("frmSplash"));
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(Splash, DeveloperWordClosesItAfterAboutOneSecond)
{
    // Each row is a command line with its allowed range in milliseconds. The word alone shortens
    // the wait to one second; adding /STARTUPMESSAGES brings back the four seconds, and so does
    // lower case, because the match is case-sensitive.
    const std::tuple<QString, qint64, qint64> cases[]
        = {{"OpenUpWide", 1000, 1250}, {"OpenUpWide /STARTUPMESSAGES", 4000, 4250}, {"openupwide", 4000, 4250}};
    for (const auto& [line, from, to] : cases) {
        mdlRaredo::SetCommandLine(line);
        mdlRaredo::SplashAtStartUp = true;
        frmSplash splash;
        const qint64 shown = RunUntilClosed(splash, 10000);
        EXPECT_GE(shown, from) << line.toStdString();
        EXPECT_LE(shown, to) << line.toStdString();
    }
}

TEST_F(Splash, FirstRunCopiesTheSampleProjectAndTheNewFoldersWithProgress)
{
    WriteBytes(program + "Sample Project/project.knvl", "title &{Sample Project}&\r\n");
    WriteBytes(program + "Sample Project/Files/FILES00000001/a.jpg", "a");
    WriteBytes(program + "Images/Backgrounds/Linen.jpg", "linen");
    WriteBytes(program + "Templates/t.fim", "template");
    WriteBytes(program + "run.dll", "run");
    mdlRaredo::ProjectsFolderCreated = true;
    // Only folders named here are copied. Templates exists in the program folder too but is left
    // out, so the check below can prove that the list is obeyed.
    mdlRaredo::FirstRunFolders() = {"Images"};
    mdlRaredo::AutoRunFilesList = "~!~run.dll~!~";
    QDir().mkpath(Module3::GetDataFolder(2) + "prjFiles");
    mdlRaredo::SplashAtStartUp = true;

    frmSplash splash;
    splash.show();
    // 20 ms is enough for the copying to run yet far short of the four-second close, so the window
    // is still open for the progress checks and the picture.
    clock.Advance(20);

    const QString data = Module3::GetDataFolder(1);
    const QString local = Module3::GetDataFolder(2);
    EXPECT_EQ(ReadBytes(data + "Projects/KVP99999/Files/FILES00000001/a.jpg"), "a");
    EXPECT_EQ(ReadBytes(local + "Images/Backgrounds/Linen.jpg"), "linen");
    EXPECT_FALSE(QFileInfo::exists(local + "Templates"));
    EXPECT_TRUE(splash.shpFontProgress->isVisible());
    // The last progress reported is 1.0, so the bar must fill its container's whole width.
    EXPECT_EQ(splash.shpFontProgress->width(), splash.pctFontProgress->width());
    EXPECT_EQ(services.fontProgress, QList<double>({0.5, 1.0}));
    // Run-time files are put in place when it closes.
    EXPECT_FALSE(QFileInfo::exists(local + "prjFiles/run.dll"));
    Grab(&splash, "splash_startup");
    RunUntilClosed(splash, 10000);
    EXPECT_EQ(ReadBytes(local + "prjFiles/run.dll"), "run");
}

TEST_F(Splash, AboutBoxWaitsForOkAndLeavesTheVolumeAlone)
{
    WriteBytes(program + "Sample Project/project.knvl", "p");
    // Stored, device and current volume all differ (1000, 500, 700), so any of them being copied
    // to another would show up in the checks below.
    store->write("Corvanta", "Corvanta", "LastVolumeSet", "1000");
    services.deviceVolume = 500;
    mdlRaredo::CurrentVolume = 700;
    mdlRaredo::ProjectsFolderCreated = true; // even on a first run it copies nothing
    mdlRaredo::SplashAtStartUp = false;

    frmSplash about;
    // -1 means the box was still open after 10000 ms, more than twice the time in which a start-up
    // splash closes.
    EXPECT_EQ(RunUntilClosed(about, 10000), -1);
    EXPECT_TRUE(about.isVisible());
    EXPECT_TRUE(about.cmdOK->isVisible());
    EXPECT_EQ(about.lblVersion->text().left(8), "VERSION ");
    EXPECT_EQ(about.lblLink->text(), "www.corvanta.example");
    EXPECT_EQ(services.deviceVolume, 500);
    EXPECT_EQ(mdlRaredo::CurrentVolume, 700);
    EXPECT_FALSE(QFileInfo::exists(Module3::GetDataFolder(1) + "Projects/KVP99999"));
    Grab(&about, "splash_about");

    about.cmdOK->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST_F(Splash, StartUpSetsTheVolumeFromTheLastOneSet)
{
    store->write("Corvanta", "Corvanta", "LastVolumeSet", "1000");
    mdlRaredo::SplashAtStartUp = true;
    frmSplash splash;
    // Checked without showing the window: the volume is already set when the constructor returns.
    EXPECT_EQ(services.deviceVolume, 1000);
    EXPECT_EQ(mdlRaredo::CurrentVolume, 1000);
}

TEST_F(Splash, LoadFailureLeavesTheOkButtonForTheUser)
{
    services.failAt = "SetDeviceVolume";
    mdlRaredo::SplashAtStartUp = true;
    frmSplash splash;
    // An ASSERT, because the next line indexes the first request and must not run on an empty
    // list.
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.startsWith("An error occurred in Splash Load (4)."));
    // The failed load also cancels the automatic close: after 8000 ms, twice the normal time, the
    // window is still there and OK is the way out.
    EXPECT_EQ(RunUntilClosed(splash, 8000), -1);
    EXPECT_TRUE(splash.cmdOK->isVisible());
    splash.cmdOK->click();
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(Splash, EscapeClosesOnlyTheAboutBox)
{
    mdlRaredo::SplashAtStartUp = true;
    frmSplash splash;
    splash.show();
    // QDialog turns the Escape key into a call to reject, so calling it directly tests the same
    // path.
    splash.reject();
    EXPECT_TRUE(splash.isVisible());

    mdlRaredo::SplashAtStartUp = false;
    frmSplash about;
    about.show();
    about.reject();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(Splash, LargeFontScreenKeepsThePixelsAndRecentres)
{
    services.twipsPerPixelX = 12;
    mdlRaredo::SplashAtStartUp = true;
    frmSplash splash;
    // Taken before show, because the scaling is applied when the window is shown.
    const QPoint version = splash.lblVersion->pos();
    splash.show();
    // 12 twips per pixel against the usual 15 gives a factor of 0.8: 600 x 280 becomes 480 x 224.
    // Half of the new width, 240, is what centring subtracts below.
    EXPECT_EQ(splash.size(), QSize(480, 224));
    EXPECT_EQ(splash.lblVersion->pos(), QPoint(qRound(version.x() * 0.8), qRound(version.y() * 0.8)));
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    EXPECT_EQ(splash.x(), screenWidth / 2 - 240);

    services.twipsPerPixelX = 15;
    frmSplash normal;
    normal.show();
    EXPECT_EQ(normal.size(), QSize(600, 280));
}

TEST_F(Splash, LinkIsUnderlinedWhileTheMouseIsOverIt)
{
    mdlRaredo::SplashAtStartUp = false;
    frmSplash about;
    about.show();
    // sendEvent delivers synchronously, so the event can live on the stack and the font can be
    // checked straight after the call.
    auto move = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    move(about.lblLink);
    EXPECT_TRUE(about.lblLink->font().underline());
    move(about.lblVersion);
    EXPECT_FALSE(about.lblLink->font().underline());
    move(about.lblLink);
    // Leaving the link for the bare form must clear the underline just as moving onto another
    // label does.
    move(&about);
    EXPECT_FALSE(about.lblLink->font().underline());
    // Qt reports BitmapCursor for a cursor made from a picture, as opposed to one of its standard
    // shapes.
    EXPECT_EQ(about.lblLink->cursor().shape(), Qt::BitmapCursor);
}

} // namespace
