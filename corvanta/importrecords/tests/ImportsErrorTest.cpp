/*
 * Checks text cleaning and the importers' error reporter: the layout of a message, the log file
 * named after the program, and when a box appears. The logging tests set the program file name,
 * and one also sets the title and installs the reporter. These belong to the whole process, so
 * they are put back at the end of the test.
 */
#include "AppInfo.h"
#include "ErrorReport.h"
#include "FakeClock.h"
#include "FakePrompt.h"
#include "ImportHandOff.h"
#include "Module3.h"
#include "TestEnvironment.h"
#include "mdlImportsError.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using cv::testing::ReadBytes;

namespace {

TEST(StripControlChars, ReplacesControlCharactersButTabsAndLineBreaks)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QString::fromUtf16(u"a\tb\0c", 5), QStringLiteral("a\tb - c")},
        {"  x  ", "x"},
        {"line one\r\nline two", "line one\r\nline two"},
        {QString::fromUtf16(u"\x01title\x0C", 7), "- title -"}, // the blanks at both ends go
        {"\t x \t", "\t x \t"}, // only blanks are trimmed
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mdlImportsError::StripControlChars(c.in), c.out) << c.in.toStdString();
}

TEST(ImportsLogError, MessageLayout)
{
    // An empty procedure name drops the "in ..." part, and an empty extra text drops the last
    // paragraph together with its empty line.
    EXPECT_EQ(
        mdlImportsError::ErrorMessage(53, "File not found", "", ""), "An error occurred.\r\n\r\n(53) File not found");
    EXPECT_EQ(mdlImportsError::ErrorMessage(70, "Permission denied", "ImportItem", "LogNumber: 4"),
        "An error occurred in ImportItem.\r\n\r\n(70) Permission denied\r\n\r\nLogNumber: 4");
}

TEST(ImportsLogError, LogsPerProgramAndShowsUnlessSilent)
{
    cv::importers::SetProgramFileName("Pull Folder");
    App::SetTitle("Folder Import");
    QDir().mkpath(Module3::GetDataFolder(1));
    const QString log = Module3::GetDataFolder(1) + "Pull Folder.errors.txt";
    // A log left by an earlier run would upset the count of entries below.
    QFile::remove(log);
    EXPECT_EQ(mdlImportsError::ErrorLogPath(), log);

    cv::FakeClock clock;
    cv::FakePrompt prompt;
    mdlImportsError::InstallErrorReporter();
    // One error goes through the installed reporter and the next directly to LogError with silent
    // set, so two entries but a single box are expected.
    cv::ReportError("Next", 61, "Disk full");
    mdlImportsError::LogError(5, "Invalid procedure call or argument", "GatherFiles", "", true);
    cv::SetErrorReporter({});

    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "An error occurred in Next.\r\n\r\n(61) Disk full");
    EXPECT_EQ(prompt.Requests()[0].title, "Folder Import");
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Exclamation);

    const QString text = QString::fromUtf8(ReadBytes(log));
    // An entry is closed by its own line end and three empty lines, which makes four CR LF in a
    // row. The message itself has at most two together, so the split falls between entries.
    const QStringList entries = text.split("\r\n\r\n\r\n\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].endsWith("\r\nAn error occurred in Next.\r\n\r\n(61) Disk full"));
    EXPECT_TRUE(entries[1].contains("(5) Invalid procedure call or argument"));
    EXPECT_TRUE(text.endsWith("\r\n\r\n\r\n\r\n"));
    cv::importers::SetProgramFileName("");
    App::SetTitle("Corvanta");
}

TEST(ImportsLogError, AMissingLogFolderStillShowsTheBox)
{
    // The name leads into a directory that does not exist, so the log cannot be opened. That must
    // not keep the message from the user.
    cv::importers::SetProgramFileName("no-such-dir/Pull Folder");
    cv::FakePrompt prompt;
    mdlImportsError::LogError(53, "File not found", "LoadFile", "filename: x", false);
    EXPECT_EQ(prompt.Requests().size(), 1);
    cv::importers::SetProgramFileName("");
}

} // namespace
