/*
 * Runs shell scripts through the current runner, with files as standard input and output and a
 * handler that gets text lines as they come, and then checks a scripted fake. The handler's return
 * value decides whether the run goes on: false ends it, as does a stop flag that is true, and the
 * outcome is then not finished.
 */
#include "FakeProcessRunner.h"
#include "ProcessRunner.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace cv;

TEST(ProcessRunner, FilesAsStandardInputAndOutputAndLinesAsTheyCome)
{
    const QString dir = cv::testing::MakeTempDir(QStringLiteral("run"));
    cv::testing::WriteBytes(dir + QStringLiteral("/in.txt"), "one\ntwo\n");
    RunRequest r;
    r.process.program = QStringLiteral("sh");
    // tr writes the capitals to the output file, while printf writes to standard error. Its
    // carriage return ends a line just as the newline does, so the handler gets half and done
    // separately.
    r.process.arguments = {QStringLiteral("-c"), QStringLiteral("tr a-z A-Z; printf 'half\\rdone\\n' >&2; exit 3")};
    r.inputFile = dir + QStringLiteral("/in.txt");
    r.outputFile = dir + QStringLiteral("/out.txt");
    QStringList lines;
    const ProcessOutcome o = CurrentProcessRunner().Run(r, [&](const QString& l) {
        lines << l;
        return true;
    });
    EXPECT_TRUE(o.started);
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(o.exitCode, 3);
    EXPECT_EQ(cv::testing::ReadBytes(dir + QStringLiteral("/out.txt")), "ONE\nTWO\n");
    EXPECT_EQ(lines, (QStringList{QStringLiteral("half"), QStringLiteral("done")}));
}

TEST(ProcessRunner, KilledByTheHandlerOrByStop)
{
    RunRequest r;
    r.process.program = QStringLiteral("sh");
    r.process.arguments = {QStringLiteral("-c"), QStringLiteral("echo started; sleep 30")};
    QElapsedTimer t;
    t.start();
    ProcessOutcome o = CurrentProcessRunner().Run(r, [](const QString&) { return false; });
    EXPECT_TRUE(o.started);
    EXPECT_FALSE(o.finished);
    std::atomic<bool> stop{true};
    o = CurrentProcessRunner().Run(r, {}, &stop);
    EXPECT_FALSE(o.finished);
    // The script sleeps for 30 s, so staying under 20 s for both runs shows that neither waited
    // for it.
    EXPECT_LT(t.elapsed(), 20000);
    r.process.program = QStringLiteral("/nonexistent/program");
    EXPECT_FALSE(CurrentProcessRunner().Run(r, {}).started);
}

TEST(ProcessRunner, TheFakeScriptsLinesAndRecordsRuns)
{
    FakeProcessRunner fake;
    fake.SetLines({QStringLiteral("a"), QStringLiteral("b")});
    fake.SetOutcome({true, true, 7, {}, {}});
    RunRequest r;
    r.process.program = QStringLiteral("tool");
    QStringList seen;
    EXPECT_EQ(CurrentProcessRunner().Run(r, [&](const QString& l) { seen << l; return true; }).exitCode, 7);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(CurrentProcessRunner().Run(r, [](const QString&) { return false; }).finished);
    // The run that the handler ended is recorded too.
    ASSERT_EQ(fake.Runs().size(), 2);
    EXPECT_EQ(fake.Runs().front().process.program, QStringLiteral("tool"));
}
