#include "ErrorReport.h"
#include "Module3.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

using namespace mdlRaredo;

namespace {

class ErrorLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedState = ProjectState;
        savedHooks = ErrorLogHooksInUse();
        ErrorLogHooksInUse().now = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
        ErrorLogHooksInUse().showError = [this](const QString& m) { shown << m; };
        ErrorLogHooksInUse().offerMediaUpdate = [this] { ++offers; };
        const QString base = cv::testing::MakeTempDir();
        ProjectState.ProjectsFolder = base + "/";
        ProjectState.ProjectNumber = 3;
        QDir().mkpath(GetFolder(2, CurrentProject));
        QDir().mkpath(Module3::GetDataFolder(1));
        QFile::remove(userLog());
    }
    void TearDown() override
    {
        ProjectState = savedState;
        ErrorLogHooksInUse() = savedHooks;
    }
    static QString userLog() { return Module3::GetDataFolder(1) + "errorlog.txt"; }
    static QString projectLog() { return GetFolder(2, CurrentProject) + "errorlog.txt"; }

    ProjectStateRecord savedState;
    ErrorLogHooks savedHooks;
    QStringList shown;
    int offers = 0;
};

TEST_F(ErrorLog, EntryIsByteExactInBothFiles)
{
    LogError(53, QStringLiteral("File not found"), QStringLiteral("Main"), QStringLiteral("LogNumber: 21"), false);
    const QString date = QLocale::system().toString(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), QLocale::ShortFormat);
    const QByteArray expected =
        (date + "\r\nAn error occurred in Main.\r\n\r\n(53) File not found\r\n\r\nLogNumber: 21\r\n\r\n\r\n\r\n").toUtf8();
    EXPECT_EQ(cv::testing::ReadBytes(projectLog()), expected);
    EXPECT_EQ(cv::testing::ReadBytes(userLog()), expected);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "An error occurred in Main.\r\n\r\n(53) File not found\r\n\r\nLogNumber: 21");
    // A second entry is appended.
    LogError(5, QStringLiteral("x"), QString(), QString(), true);
    EXPECT_TRUE(cv::testing::ReadBytes(userLog()).endsWith("An error occurred.\r\n\r\n(5) x\r\n\r\n\r\n\r\n"));
}

TEST_F(ErrorLog, SilentMediaAndNoProject)
{
    LogError(-1, QStringLiteral("quiet"), QStringLiteral("P"), QString(), true);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(cv::testing::ReadBytes(projectLog()).isEmpty());

    LogError(kMediaRuntimeMissing1, QStringLiteral("codec"), QStringLiteral("Play"), QString(), false);
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(shown.isEmpty());

    QFile::remove(userLog());
    ProjectState.ProjectNumber = -1;
    LogError(7, QStringLiteral("Out of memory"), QStringLiteral("X"), QString(), true);
    EXPECT_FALSE(QDir(GetFolder(2, CurrentProject)).exists());
    EXPECT_TRUE(cv::testing::ReadBytes(userLog()).contains("(7) Out of memory"));
}

TEST_F(ErrorLog, SharedCodeReportsThroughIt)
{
    InstallErrorReporter();
    cv::ReportError(QStringLiteral("LoadFile"), 53, QStringLiteral("File not found"), QStringLiteral("filename: x"));
    cv::SetErrorReporter({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("An error occurred in LoadFile."));
}

}  // namespace
