/*
 * Tests when the update checker is due and what happens when it is started. IsDue is checked
 * directly with a table of times; the other tests use a temporary program folder and a fake clock
 * that drives AutoUpdateTimer, or call Freshen as the menu would. The outcome is read from the
 * launcher's calls, the prompts and the "Last Update Timestamp" setting. That stamp links one tick
 * to the next, so several tests check whether an attempt stored it.
 */
#include "UpdateCheckLaunch.h"
#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FileSystem.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "mdlKNVL.h"
#include "mdlSettings.h"

#include <QProcess>

#include <gtest/gtest.h>

using UpdateCheckLaunch::IsDue;

namespace {

// Local time on a whole minute, which lets the boundaries in the table be counted by hand.
QDateTime At(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

struct DueCase {
    int howOften;
    QDateTime last;
    QDateTime now;
    bool due;
};

TEST(UpdateCheckSchedule, CountsBoundariesOfItsPeriod)
{
    // Boundaries are counted, not elapsed time. From 10:59 to 10:00 the next day is 23 hours and 1
    // minute, but 24 full hours are struck, 11:00 through 10:00, so a daily check is due. The
    // other way round, 13 December 0:01 to 19 December 23:59 is almost seven days with just six
    // midnights, so a weekly one is not.
    const DueCase cases[] = {
        {0, At(2001, 1, 1, 0, 0), At(2026, 12, 15, 9, 0), false}, // never
        {2, At(2026, 12, 14, 23, 10), At(2026, 12, 15, 10, 5), false}, // 11 hour boundaries
        {2, At(2026, 12, 14, 10, 59), At(2026, 12, 15, 10, 0), true}, // 24 hour boundaries
        {3, At(2026, 12, 13, 23, 59), At(2026, 12, 20, 0, 1), true}, // Sunday to Sunday: 7 midnights
        {3, At(2026, 12, 13, 0, 1), At(2026, 12, 19, 23, 59), false},
        {1, At(2026, 12, 15, 9, 1), At(2026, 12, 15, 10, 0), false}, // 59 minute boundaries
        {1, At(2026, 12, 15, 9, 0), At(2026, 12, 15, 10, 0), true},
        {2, At(2026, 12, 16, 10, 0), At(2026, 12, 15, 10, 0), true}, // a stamp in the future waits the same way
        {3, At(2026, 12, 16, 10, 0), At(2026, 12, 15, 10, 0), false},
        {7, At(2026, 12, 15, 10, 0), At(2026, 12, 15, 10, 0), true}, // any other value does not wait
    };
    for (const DueCase& c : cases)
        EXPECT_EQ(IsDue(c.howOften, c.last, c.now), c.due)
            << c.howOften << " " << c.last.toString().toStdString() << " -> " << c.now.toString().toStdString();
}

class UpdateCheckLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cv::SetSettingsStore(nullptr);
        cv::fs::MakeFolders(data);
        // The lock lies in the data folder from Module3, not in this test's temporary folder, so
        // one left by another test is cleared first.
        cv::fs::RemoveFile(lock);
        // The checker has to exist or Freshen reports it as not found; its content does not
        // matter, as the launcher is a fake.
        cv::testing::WriteBytes(program + "Freshen", "#!/bin/sh\n");
        // Timed checks need an address that is not empty, so the default setup has one.
        cv::testing::WriteBytes(program + "install.ini", "[Update]\nUpdateBase=https://updates.example.org/u/\n");
    }
    void TearDown() override { cv::SetSettingsStore(nullptr); }

    QString program = cv::testing::MakeTempDir(QStringLiteral("program")) + "/";
    QString data = Module3::GetDataFolder(1);
    QString lock = data + "updating.lck";
    cv::FakeClock clock {At(2026, 12, 15, 9, 30)};
    cv::FakePrompt prompt;
    cv::FakeProcessLauncher launcher;
};

TEST_F(UpdateCheckLaunchTest, FirstTickWithoutStampLaunchesSilently)
{
    UpdateCheckLaunch::AutoUpdateTimer timer([] { return 2; }, program);
    timer.Start();
    // The first tick comes a full minute after Start, not at once. The clock began at 9:30, hence
    // the stamp of 9:31 below.
    clock.Advance(59999);
    EXPECT_TRUE(launcher.Calls().isEmpty());
    clock.Advance(1);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_EQ(launcher.Calls()[0].request.program, program + "Freshen");
    EXPECT_EQ(launcher.Calls()[0].request.arguments, QStringList {"silent"});
    EXPECT_TRUE(launcher.Calls()[0].request.minimized);
    EXPECT_EQ(mdlSettings::GetStringSetting("Last Update Timestamp", ""),
        QString::number(mdlKNVL::DateToSeconds(At(2026, 12, 15, 9, 31))));
    // The stamp holds the next ticks back for a day.
    clock.Advance(60 * 60000);
    // Sixty more ticks bring the clock to 10:31. One hour boundary has passed of the 24 that a
    // daily check needs.
    EXPECT_EQ(launcher.Calls().size(), 1);
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(UpdateCheckLaunchTest, NeverMeansNoTimedLaunchButTheMenuStillStarts)
{
    // There is no stamp, so any setting but 0 would be due at the first tick.
    UpdateCheckLaunch::AutoUpdateTimer timer([] { return 0; }, program);
    timer.Start();
    clock.Advance(10 * 60000);
    EXPECT_TRUE(launcher.Calls().isEmpty());
    UpdateCheckLaunch::Freshen(false, program);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_TRUE(launcher.Calls()[0].request.arguments.isEmpty());
    EXPECT_FALSE(launcher.Calls()[0].request.minimized);
}

TEST_F(UpdateCheckLaunchTest, WithoutAnUpdateAddressNoTimedCheckRuns)
{
    cv::testing::WriteBytes(program + "install.ini", "[Update]\nUpdateBase=\n");
    UpdateCheckLaunch::AutoUpdateTimer timer([] { return 2; }, program);
    timer.Start();
    // Without a stamp the daily check is due throughout these three days; the empty address alone
    // holds it back, and without a message.
    clock.Advance(3 * 24 * 60 * 60000LL);
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_TRUE(prompt.Requests().isEmpty());
    // Asked for, the checker starts and says why it cannot look.
    UpdateCheckLaunch::Freshen(false, program);
    ASSERT_EQ(launcher.Calls().size(), 1);
    EXPECT_TRUE(launcher.Calls()[0].request.arguments.isEmpty());
}

TEST_F(UpdateCheckLaunchTest, MissingCheckerIsToldOncePerPeriod)
{
    cv::fs::RemoveFile(program + "Freshen");
    UpdateCheckLaunch::AutoUpdateTimer timer([] { return 1; }, program);
    timer.Start();
    clock.Advance(30 * 60000);
    // The stamp is stored although nothing could be started; otherwise this message would return
    // every minute. It is shown for a timed check too. First told at 9:31, it is 59 minute
    // boundaries old at 10:30 and 60 at 10:31, when the second one appears.
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "Freshen could not be found.");
    EXPECT_EQ(prompt.Requests()[0].title, "Auto Update");
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
    clock.Advance(30 * 60000);
    EXPECT_EQ(prompt.Requests().size(), 1);
    clock.Advance(60000);
    EXPECT_EQ(prompt.Requests().size(), 2); // an hour after the first
    EXPECT_TRUE(launcher.Calls().isEmpty());
}

TEST_F(UpdateCheckLaunchTest, HeldLockMeansACheckRuns)
{
    cv::testing::WriteBytes(lock, "");
    // A known value, so that an attempt refused because of the lock would be caught if it changed
    // the stamp.
    mdlSettings::SaveStringSetting("Last Update Timestamp", "12345");
    {
        // The inner block ends the hold, while the file itself stays behind for the second half of
        // the test.
        cv::testing::HeldLock held(lock);
        UpdateCheckLaunch::Freshen(false, program);
        UpdateCheckLaunch::Freshen(true, program);
    }
    ASSERT_EQ(prompt.Requests().size(), 1); // the silent one says nothing
    EXPECT_EQ(prompt.Requests()[0].text, "Update check already in progress.");
    EXPECT_EQ(prompt.Requests()[0].title, "Auto Update");
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_EQ(mdlSettings::GetStringSetting("Last Update Timestamp", ""), "12345");
    EXPECT_TRUE(cv::fs::IsFile(lock));

    // Left over by a checker that ended: deleted, and the check starts.
    cv::fs::SetReadOnly(lock, true);
    UpdateCheckLaunch::Freshen(false, program);
    EXPECT_FALSE(cv::fs::IsFile(lock));
    EXPECT_EQ(launcher.Calls().size(), 1);
}

TEST_F(UpdateCheckLaunchTest, LockHeldByARunningCheckerProcess)
{
    QProcess holder;
    holder.start(QStringLiteral(CV_LOCK_HOLDER), {lock});
    ASSERT_TRUE(holder.waitForStarted(5000) && holder.waitForReadyRead(5000));
    // The holder prints this line once it has the lock. Waiting for it keeps Freshen from running
    // too early and finding the file free.
    ASSERT_EQ(QString::fromUtf8(holder.readLine()).trimmed(), "locked");
    UpdateCheckLaunch::Freshen(false, program);
    // The holder's input is closed only after Freshen has returned, so that the lock is held
    // during the call.
    holder.closeWriteChannel();
    holder.waitForFinished(5000);

    EXPECT_EQ(prompt.Texts(), QStringList {"Update check already in progress."});
    EXPECT_TRUE(launcher.Calls().isEmpty());
    EXPECT_TRUE(mdlSettings::GetStringSetting("Last Update Timestamp", "").isEmpty());
}

TEST_F(UpdateCheckLaunchTest, FailedStartIsToldOnlyWhenAsked)
{
    launcher.SetStarts(false);
    UpdateCheckLaunch::Freshen(true, program);
    // A silent start that fails says nothing, unlike a missing checker, which is reported even for
    // a timed check.
    EXPECT_TRUE(prompt.Requests().isEmpty());
    UpdateCheckLaunch::Freshen(false, program);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "Could not launch auto update process.");
}

TEST_F(UpdateCheckLaunchTest, StampThatIsNoNumberCountsAs2001)
{
    mdlSettings::SaveStringSetting("Last Update Timestamp", "soon");
    // The fallback lies so far back that a damaged stamp makes the next hourly, daily or weekly
    // check due instead of blocking it.
    EXPECT_EQ(UpdateCheckLaunch::LastLaunch(), At(2001, 1, 1, 0, 0));
}

} // namespace
