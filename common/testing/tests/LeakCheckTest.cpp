// The leak check of the sanitized tests is on: a case that loses memory
// fails. The losing case is disabled, so the suite runs it only through
// the check below, in a process of its own.
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(LeakCheck, DISABLED_MemoryNoOneFreesFailsTheCase)
{
    // Lost on purpose: no pointer to it is left once this frame has gone.
    char* lost = static_cast<char*>(std::malloc(4096));
    std::memset(lost, 'x', 4096);
    lost = nullptr;
    SUCCEED();
}

TEST(LeakCheck, ACaseThatLosesMemoryFailsAndSaysWhere)
{
    if (!kSanitized)
        GTEST_SKIP() << "the leak check is part of the sanitized build";
    QProcess self;
    self.setProcessChannelMode(QProcess::SeparateChannels);
    self.start(QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=LeakCheck.DISABLED_MemoryNoOneFreesFailsTheCase"});
    ASSERT_TRUE(self.waitForFinished(cv::testing::kStepLimitMs));
    const QString errors = QString::fromLocal8Bit(self.readAllStandardError());
    const QString output = QString::fromLocal8Bit(self.readAllStandardOutput());
    // The case itself passed; the check at exit fails the run.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_NE(self.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains("ERROR: LeakSanitizer: detected memory leaks")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("4096 byte(s) leaked in 1 allocation(s)")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("LeakCheckTest.cpp")) << errors.toStdString();
}

TEST(LeakCheck, AProgramStartedByHandLeavesOutOnlyTheOutsideLeaksOfItsOwnList)
{
    if (!kSanitized)
        GTEST_SKIP() << "the leak check is part of the sanitized build";
    // None of the options the tests give: what the program carries decides.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LSAN_OPTIONS"));
    env.remove(QStringLiteral("ASAN_OPTIONS"));
    const struct {
        const char* what;
        bool reported;
    } cases[] = {{"own", true}, {"outside", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(CV_LEAK_PROBE), {QString::fromLatin1(c.what)});
        ASSERT_TRUE(probe.waitForFinished(cv::testing::kStepLimitMs));
        const QString errors = QString::fromLocal8Bit(probe.readAllStandardError());
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(probe.exitCode() != 0, c.reported) << errors.toStdString();
        EXPECT_EQ(errors.contains("ERROR: LeakSanitizer: detected memory leaks"), c.reported) << errors.toStdString();
    }
}

} // namespace
