/*
 * Drives the error log with a fixed clock, a fake prompt and a temporary projects folder, then
 * reads back the files it wrote. An error goes to the user's log and, when a project is open, to
 * that project's log too. It then reaches the user as a prompt or an offer of the media update,
 * unless it is silent. The last two tests cover reporting from shared code and the choice of a
 * help page.
 */
#include "ErrorReport.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "FakeProcessLauncher.h"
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
    // The project folder must be set before GetFolder is asked for a path, since that path depends
    // on ProjectState. The whole record is saved first because tests change it freely.
    void SetUp() override
    {
        savedState = ProjectState;
        clock.SetNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
        // Counting stands in for the real offer, so a test can tell that it was made.
        OfferMediaUpdateHook() = [this] { ++offers; };
        const QString base = cv::testing::MakeTempDir();
        ProjectState.ProjectsFolder = base + "/";
        ProjectState.ProjectNumber = 3;
        QDir().mkpath(GetFolder(2, CurrentProject));
        QDir().mkpath(Module3::GetDataFolder(1));
        // Entries are appended, so a log left by an earlier test would spoil the exact comparison.
        QFile::remove(userLog());
    }
    void TearDown() override
    {
        ProjectState = savedState;
        OfferMediaUpdateHook() = nullptr;
    }
    static QString userLog() { return Module3::GetDataFolder(1) + "errorlog.txt"; }
    static QString projectLog() { return GetFolder(2, CurrentProject) + "errorlog.txt"; }

    ProjectStateRecord savedState;
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    int offers = 0;
};

TEST_F(ErrorLog, EntryIsByteExactInBothFiles)
{
    LogError(53, QStringLiteral("File not found"), QStringLiteral("Main"), QStringLiteral("LogNumber: 21"), false);
    // The short date format depends on the machine's locale, so the expected text is built the
    // same way instead of being written out.
    const QString date = QLocale::system().toString(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), QLocale::ShortFormat);
    const QByteArray expected =
        (date + "\r\nAn error occurred in Main.\r\n\r\n(53) File not found\r\n\r\nLogNumber: 21\r\n\r\n\r\n\r\n").toUtf8();
    EXPECT_EQ(cv::testing::ReadBytes(projectLog()), expected);
    EXPECT_EQ(cv::testing::ReadBytes(userLog()), expected);
    ASSERT_EQ(prompt.Requests().size(), 1);
    // The prompt carries the same body as the file, without the date line and the closing line
    // breaks.
    EXPECT_EQ(prompt.Requests()[0].text, "An error occurred in Main.\r\n\r\n(53) File not found\r\n\r\nLogNumber: 21");
    EXPECT_EQ(prompt.Requests()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);
    // A second entry is appended.
    LogError(5, QStringLiteral("x"), QString(), QString(), true);
    // With no procedure name the words "in ..." drop out, and with no details their line goes too.
    EXPECT_TRUE(cv::testing::ReadBytes(userLog()).endsWith("An error occurred.\r\n\r\n(5) x\r\n\r\n\r\n\r\n"));
}

TEST_F(ErrorLog, SilentMediaAndNoProject)
{
    // Silent suppresses only the prompt; the entry must still reach the file.
    LogError(-1, QStringLiteral("quiet"), QStringLiteral("P"), QString(), true);
    EXPECT_TRUE(prompt.Requests().isEmpty());
    EXPECT_FALSE(cv::testing::ReadBytes(projectLog()).isEmpty());

    // This code is not silent, yet it leads to the update offer in place of the error prompt.
    LogError(kMediaRuntimeMissing1, QStringLiteral("codec"), QStringLiteral("Play"), QString(), false);
    EXPECT_EQ(offers, 1);
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // Removed so that the text found below can only come from the next call.
    QFile::remove(userLog());
    // With no project open the entry goes to the user's log alone, and logging must not create a
    // project folder as a side effect.
    ProjectState.ProjectNumber = -1;
    LogError(7, QStringLiteral("Out of memory"), QStringLiteral("X"), QString(), true);
    EXPECT_FALSE(QDir(GetFolder(2, CurrentProject)).exists());
    EXPECT_TRUE(cv::testing::ReadBytes(userLog()).contains("(7) Out of memory"));
}

TEST_F(ErrorLog, SharedCodeReportsThroughIt)
{
    InstallErrorReporter();
    cv::ReportError(QStringLiteral("LoadFile"), 53, QStringLiteral("File not found"), QStringLiteral("filename: x"));
    // The reporter is shared by the process, so it is taken out again before the checks, which may
    // end the test early.
    cv::SetErrorReporter({});
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_TRUE(prompt.Requests()[0].text.startsWith("An error occurred in LoadFile."));
}

TEST_F(ErrorLog, HelpOpensTheTopicOrSaysThereIsNone)
{
    cv::FakeProcessLauncher launcher;
    const QString saved = HelpFile;
    HelpFile.clear();
    ShowHelp(40, kOwnHelpContext);
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, QStringLiteral("No help file is installed."));
    EXPECT_TRUE(launcher.Calls().isEmpty());

    const QString dir = cv::testing::MakeTempDir("help");
    cv::testing::WriteBytes(dir + "/index.html", "<html></html>");
    cv::testing::WriteBytes(dir + "/topic-40.html", "<html></html>");
    // A topic page beside the index wins when it exists: 40 finds topic-40.html, while 5 has no
    // page and falls back to the index.
    EXPECT_EQ(HelpPageFor(dir + "/index.html", 40), dir + "/topic-40.html");
    EXPECT_EQ(HelpPageFor(dir + "/index.html", 5), dir + "/index.html");

    // An ordinary user sees no help ids.
    ShowHelpID(40);
    // Still the one prompt from the missing help file, so this call added nothing.
    EXPECT_EQ(prompt.Requests().size(), 1);
    HelpFile = saved;
}

}  // namespace
