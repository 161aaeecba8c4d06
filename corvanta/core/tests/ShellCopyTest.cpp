/*
 * Copies real files in a temporary folder with ShellCopy and looks at three things: the files on
 * disk, what the progress window was told, and which questions were asked. The fixture installs a
 * factory through which ShellCopy gets a RecordingProgress, and that object writes into the
 * fixture's log. FakePrompt supplies the answers, which must be queued before the copy starts.
 * ShellCopy returns true when it ran to its end, even if a file was kept on request, and false
 * when it was cancelled or had nothing it could copy.
 */
#include "ErrorReport.h"
#include "FakePrompt.h"
#include "RaisedError.h"
#include "TestEnvironment.h"
#include "mdlRaredoShellCopy.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mdlRaredo;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Keeps what the progress window was told; cancels before file cancelAt.
class RecordingProgress final : public ShellCopyProgress {
public:
    // Lives outside the progress object, which ShellCopy owns and which may be gone when the test
    // looks. The -1 in files and bytes shows that Begin was never called; in cancelAt it matches
    // no count, so nothing is cancelled.
    struct Log {
        qint64 files = -1;
        qint64 bytes = -1;
        QStringList steps;
        QList<qint64> done;
        bool ended = false;
        int cancelAt = -1;
    };
    explicit RecordingProgress(Log& log) : m_log(log) { }
    void Begin(qint64 files, qint64 bytes) override
    {
        m_log.files = files;
        m_log.bytes = bytes;
    }
    bool Step(const QString& from, const QString& to, qint64 done) override
    {
        // The number of steps so far is the index of the file about to be copied. With cancelAt 1
        // the first file passes (0 is not 1) and the second is refused, before it enters the log.
        if (m_log.steps.size() == m_log.cancelAt)
            return false;
        m_log.steps.append(QFileInfo(from).fileName() + " -> " + QFileInfo(to).fileName());
        m_log.done.append(done);
        return true;
    }
    void End() override { m_log.ended = true; }

private:
    Log& m_log;
};

class ShellCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = cv::testing::MakeTempDir();
        WriteBytes(dir + "/src/a.txt", "aaa");
        // The capital B is deliberate: by character code it would sort before "a", so it shows
        // whether case is ignored in order and patterns.
        WriteBytes(dir + "/src/B.txt", "bb");
        WriteBytes(dir + "/src/sub/c.txt", "c");
        WriteBytes(dir + "/src/.hidden", "h");
        QDir().mkpath(dir + "/src/empty");
        // The lambda captures the fixture, so TearDown has to take the factory away before log is
        // destroyed.
        SetShellCopyProgressFactory([this] { return std::make_unique<RecordingProgress>(log); });
    }
    void TearDown() override { SetShellCopyProgressFactory(nullptr); }

    QString dir;
    RecordingProgress::Log log;
    cv::FakePrompt prompt;
};

TEST_F(ShellCopyTest, PatternCopiesEverythingIntoANewFolder)
{
    // The pattern names the contents of src, so the files land directly in copy and not in
    // copy/src.
    ASSERT_TRUE(ShellCopy(dir + "/src/*", dir + "/copy"));
    EXPECT_EQ(ReadBytes(dir + "/copy/a.txt"), QByteArray("aaa"));
    EXPECT_EQ(ReadBytes(dir + "/copy/B.txt"), QByteArray("bb"));
    EXPECT_EQ(ReadBytes(dir + "/copy/sub/c.txt"), QByteArray("c"));
    EXPECT_EQ(ReadBytes(dir + "/copy/.hidden"), QByteArray("h"));
    EXPECT_TRUE(QFileInfo(dir + "/copy/empty").isDir());
    // Four files with 3 + 2 + 1 + 1 = 7 bytes. The empty folder is copied but does not count.
    EXPECT_EQ(log.files, 4);
    EXPECT_EQ(log.bytes, 7);
    EXPECT_EQ(log.steps.size(), 4);
    EXPECT_EQ(log.done.first(), 0);
    EXPECT_TRUE(log.ended);
    EXPECT_TRUE(prompt.Requests().isEmpty());

    // Backslashes and a pattern that picks some.
    ASSERT_TRUE(ShellCopy(dir + "\\src\\*.TXT", dir + "/only-text"));
    // Sorted without regard to case to get a.txt before B.txt. The pattern *.TXT found both, so
    // case does not matter there either.
    EXPECT_EQ(QDir(dir + "/only-text").entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
        (QStringList {"a.txt", "B.txt"}));
}

TEST_F(ShellCopyTest, SingleSourceIntoAFolderOrUnderANewName)
{
    QDir().mkpath(dir + "/target");
    // The target is an existing folder, so the file goes into it under its own name.
    ASSERT_TRUE(ShellCopy(dir + "/src/a.txt", dir + "/target"));
    EXPECT_EQ(ReadBytes(dir + "/target/a.txt"), QByteArray("aaa"));
    // Here the target does not exist: its last part becomes the new file name, and the missing
    // folder above it is made.
    ASSERT_TRUE(ShellCopy(dir + "/src/a.txt", dir + "/elsewhere/renamed.txt"));
    EXPECT_EQ(ReadBytes(dir + "/elsewhere/renamed.txt"), QByteArray("aaa"));
    // A folder copied to a new name becomes that name; c.txt is not put one level deeper under
    // "sub".
    ASSERT_TRUE(ShellCopy(dir + "/src/sub", dir + "/sub-copy"));
    EXPECT_EQ(ReadBytes(dir + "/sub-copy/c.txt"), QByteArray("c"));
}

TEST_F(ShellCopyTest, ReplacingAsksFirst)
{
    WriteBytes(dir + "/target/a.txt", "old a");
    WriteBytes(dir + "/target/B.txt", "old b");
    // Files come in name order without regard to case: No keeps a.txt, Yes
    // replaces B.txt.
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    // Still true although a.txt was kept: No skips one file and the copy goes on.
    ASSERT_TRUE(ShellCopy(dir + "/src/*.txt", dir + "/target"));
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests()[0].text,
        QStringLiteral("This folder already contains a file named 'a.txt'.\r\n\r\n"
                       "Would you like to replace the existing file?"));
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNoCancel);
    EXPECT_EQ(ReadBytes(dir + "/target/a.txt"), QByteArray("old a"));
    EXPECT_EQ(ReadBytes(dir + "/target/B.txt"), QByteArray("bb"));

    // Cancel ends the copy.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Cancel);
    EXPECT_FALSE(ShellCopy(dir + "/src/*.txt", dir + "/target"));
    // Both names exist in the target, but after Cancel the second question is not asked.
    EXPECT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(ReadBytes(dir + "/target/a.txt"), QByteArray("old a"));
}

TEST_F(ShellCopyTest, CancelStopsBetweenFiles)
{
    log.cancelAt = 1;
    EXPECT_FALSE(ShellCopy(dir + "/src/*.txt", dir + "/target"));
    // What was copied before the cancel stays; nothing is taken back.
    EXPECT_EQ(QDir(dir + "/target").entryList(QDir::Files), QStringList {"a.txt"});
    EXPECT_TRUE(log.ended);
}

TEST_F(ShellCopyTest, WhatCannotBeCopied)
{
    // In turn: a missing file, a pattern without a match, a file onto itself, a folder into its
    // own subfolder and an empty source. Each is refused with false, and none may leave a target
    // folder behind.
    EXPECT_FALSE(ShellCopy(dir + "/src/none.txt", dir + "/target"));
    EXPECT_FALSE(ShellCopy(dir + "/src/*.doc", dir + "/target"));
    EXPECT_FALSE(ShellCopy(dir + "/src/a.txt", dir + "/src/a.txt"));
    EXPECT_FALSE(ShellCopy(dir + "/src", dir + "/src/sub"));
    EXPECT_FALSE(ShellCopy(QString(), dir + "/target"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/target"));
    EXPECT_EQ(ReadBytes(dir + "/src/a.txt"), QByteArray("aaa"));

    // A folder in the way of a file is an error for the caller.
    QDir().mkpath(dir + "/blocked/a.txt");
    // A folder named a.txt stands where the file should go. This is raised as an error and not
    // returned as false, so callers have to be ready for both.
    try {
        ShellCopy(dir + "/src/a.txt", dir + "/blocked");
        ADD_FAILURE() << "no error raised";
    } catch (const cv::RaisedError& e) {
        EXPECT_EQ(e.number(), cv::ErrFileAlreadyExists);
    }
}

} // namespace
