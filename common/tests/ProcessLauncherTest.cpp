/*
 * Runs small system programs through the real launcher, then checks the fake that stands in for
 * it. The real runs cover argument passing, the working folder, exit codes, the time limit and
 * detached starts. The fake becomes the current launcher when it is constructed, so code that
 * calls CurrentProcessLauncher() reaches it without being handed a reference.
 */
#include "FakeProcessLauncher.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace cv;

namespace {

TEST(ProcessLauncher, ArgumentsReachTheProgramWhole)
{
    QtProcessLauncher launcher;
    // A shell would split or change these: a blank, quotes, an empty string, a variable and
    // command separators. printf repeats its format for each argument, so five arguments give five
    // bracketed lines and the empty one shows as [].
    const QStringList args {"-rf x", "a \"quoted\" name", "it's", "", "$HOME;ls|*"};
    const ProcessOutcome outcome
        = launcher.RunAndWait(ProcessRequest {"printf", QStringList {"[%s]\\n"} + args, QString(), false}, 10000);
    ASSERT_TRUE(outcome.started);
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.output, QByteArray("[-rf x]\n[a \"quoted\" name]\n[it's]\n[]\n[$HOME;ls|*]\n"));
}

TEST(ProcessLauncher, RunsInTheWorkingFolderAndReportsExitCodes)
{
    QtProcessLauncher launcher;
    const QString dir = cv::testing::MakeTempDir();
    ProcessOutcome outcome = launcher.RunAndWait(ProcessRequest {"pwd", {}, dir, false}, 10000);
    EXPECT_EQ(outcome.output.trimmed(), QFile::encodeName(dir));

    outcome = launcher.RunAndWait(ProcessRequest {"false", {}, QString(), false}, 10000);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 1);
}

TEST(ProcessLauncher, MissingProgramDoesNotStartAndSlowOneIsEndedAtTheLimit)
{
    QtProcessLauncher launcher;
    const QString missing = cv::testing::MakeTempDir() + "/no such program";
    EXPECT_FALSE(launcher.StartDetached(ProcessRequest {missing, {}, QString(), false}));
    EXPECT_FALSE(launcher.RunAndWait(ProcessRequest {missing, {}, QString(), false}, 1000).started);

    // A program ended at the 200 ms limit still reports started, which tells it apart from the
    // missing program above.
    const ProcessOutcome slow = launcher.RunAndWait(ProcessRequest {"sleep", {"20"}, QString(), false}, 200);
    EXPECT_TRUE(slow.started);
    EXPECT_FALSE(slow.finished);
}

TEST(ProcessLauncher, DetachedStartLeavesTheProgramRunningOnItsOwn)
{
    QtProcessLauncher launcher;
    const QString dir = cv::testing::MakeTempDir();
    ASSERT_TRUE(launcher.StartDetached(ProcessRequest {"touch", {"started"}, dir, true}));
    // A detached start does not wait for the program, so the file is polled for up to 200 times 10
    // ms, about two seconds.
    for (int i = 0; i < 200 && !QFile::exists(dir + "/started"); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(dir + "/started"));
}

TEST(ProcessLauncher, FakeRecordsEveryCallAndAnswersAsTold)
{
    FakeProcessLauncher fake;
    EXPECT_EQ(&CurrentProcessLauncher(), &fake);
    EXPECT_TRUE(CurrentProcessLauncher().StartDetached(ProcessRequest {"/opt/Freshen", {"silent"}, QString(), true}));
    fake.SetStarts(false);
    EXPECT_FALSE(
        CurrentProcessLauncher().StartDetached(ProcessRequest {"/opt/Playdeck", {"/p/My Project/"}, QString(), false}));
    fake.SetOutcome(ProcessOutcome {true, true, 3, "out", {}});
    EXPECT_EQ(CurrentProcessLauncher()
                  .RunAndWait(ProcessRequest {"dvdauthor", {"-x", "a.xml"}, QString(), false}, 5000)
                  .exitCode,
        3);

    ASSERT_EQ(fake.Calls().size(), 3);
    EXPECT_EQ(fake.Calls().at(0).request, (ProcessRequest {"/opt/Freshen", {"silent"}, QString(), true}));
    EXPECT_EQ(fake.Calls().at(1).request.arguments, QStringList {"/p/My Project/"});
    EXPECT_TRUE(fake.Calls().at(2).waited);
    EXPECT_EQ(fake.Calls().at(2).timeoutMs, 5000);
}

} // namespace
