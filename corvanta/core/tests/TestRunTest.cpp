/*
 * Tests TestProject(), which starts the player on the open project, and the watch that brings the
 * window back afterwards. A successful run launches the player without waiting, writes the marker
 * open.dat, sets TestRunning and starts the watch; a failed one must leave none of these behind.
 * The launcher is a fake that records requests, and time moves only when a test advances the
 * fixture's clock.
 */
#include "FakeProcessLauncher.h"
#include "ProjectFixture.h"
#include "mdlRaredoTestRun.h"

#include <QFileInfo>
#include <QLocale>

using namespace mdlRaredo;

namespace {

class TestRun : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        TestRunning = false;
        MakeProject(4, QStringLiteral("Trip"));
        ProjectState.ProjectNumber = 4;
        player = Module3::GetDataFolder(2) + "prjfiles/Playdeck";
    }
    void TearDown() override
    {
        TestRunning = false;
        // Worked out from player, so a test that points it at a folder in other capitals removes
        // that folder and not the usual one.
        QDir(QFileInfo(player).absolutePath()).removeRecursively();
        ProjectFixture::TearDown();
    }
    void InstallPlayer() { cv::testing::WriteBytes(player, "#!/bin/sh\n"); }
    QString marker() const { return ProjectFolder(4) + "open.dat"; }

    cv::FakeProcessLauncher launcher;
    QString player;
};

TEST_F(TestRun, PlayerGetsTheProjectFolderAsItsOnlyArgument)
{
    InstallPlayer();
    // Without a space in the path, the check that the folder arrives as a single argument would
    // prove little.
    ASSERT_TRUE(ProjectState.ProjectsFolder.contains(' '));
    TestProject();

    ASSERT_EQ(launcher.Calls().size(), 1);
    const cv::ProcessRequest& r = launcher.Calls()[0].request;
    EXPECT_EQ(r.program, player);
    EXPECT_EQ(r.arguments, QStringList {ProjectFolder(4)});
    EXPECT_FALSE(launcher.Calls()[0].waited);
    EXPECT_EQ(cv::testing::ReadBytes(marker()),
        (QLocale::system().toString(clock.Now(), QLocale::ShortFormat) + "\r\n").toUtf8());
    EXPECT_TRUE(TestRunning);
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_EQ(window.calls, QStringList {QStringLiteral("StartTestWatch")});
}

TEST_F(TestRun, PlayerFoundInOtherCapitals)
{
    // Has to be changed before InstallPlayer(), which writes to this path. The launched program
    // must have the capitals found on disk.
    player = Module3::GetDataFolder(2) + "PrjFiles/Playdeck";
    InstallPlayer();
    TestProject();
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, player);
}

TEST_F(TestRun, MissingPlayerIsReportedAndNothingWaits)
{
    TestProject();
    EXPECT_TRUE(launcher.Calls().isEmpty());
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Texts()[0], Module3::GetDataFolder(2) + "prjfiles/Playdeck could not be found");
    EXPECT_EQ(prompt.Requests()[0].title, QStringLiteral("Corvanta"));
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_FALSE(TestRunning);
    EXPECT_TRUE(window.calls.isEmpty());
}

// The launcher is asked once and says no. No marker and no watch may remain, or the window would
// wait for a run that never began.
TEST_F(TestRun, PlayerThatDoesNotStartIsReportedAndNothingWaits)
{
    InstallPlayer();
    launcher.SetStarts(false);
    TestProject();
    EXPECT_EQ(launcher.Calls().size(), 1);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Texts()[0], "Playdeck could not be started:\r\n" + player);
    EXPECT_FALSE(QFileInfo::exists(marker()));
    EXPECT_FALSE(TestRunning);
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(TestRun, WindowComesBackWhenTheTestRunEnds)
{
    InstallPlayer();
    // Ended by the window's return to its normal state...
    TestProject();
    // Three intervals pass with TestRunning set and the marker in place, so the watch has to keep
    // going.
    clock.Advance(TestRunWatch::kIntervalMs * 3);
    EXPECT_TRUE(window.watch.Active());
    EXPECT_EQ(window.restoredCount, 0);
    TestRunning = false;
    clock.Advance(TestRunWatch::kIntervalMs);
    EXPECT_FALSE(window.watch.Active());
    EXPECT_EQ(window.restoredCount, 1);

    // ...or by the marker's removal; a second run writes it again.
    TestProject();
    EXPECT_EQ(launcher.Calls().size(), 2);
    EXPECT_TRUE(QFileInfo::exists(marker()));
    clock.Advance(TestRunWatch::kIntervalMs);
    // Still 1 from the first run: TestRunning is set again and the marker exists, so neither way
    // of ending applies yet.
    EXPECT_EQ(window.restoredCount, 1);
    QFile::remove(marker());
    clock.Advance(TestRunWatch::kIntervalMs);
    EXPECT_EQ(window.restoredCount, 2);
    EXPECT_FALSE(window.watch.Active());
}

} // namespace
