/*
 * Checks how programs hand files to one another and how a running instance is detected. The first
 * tests cover the joining of arguments into one line and the rule that a hand-off file must be a
 * regular file of the user's own. The lock tests run inside a FreshAccount, which points the lock
 * and data folders to an empty place and restores the environment afterwards.
 */
#include "HandOffFiles.h"
#include "FreshAccount.h"
#include "InstanceLock.h"
#include "Module3.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An argument gets quotes when it holds a blank or tab or is empty. No arguments give an empty
// line, but one empty argument gives a pair of quotes, so the two stay distinct.
TEST(HandOffFiles, CommandLineQuotesWhatWouldSplit)
{
    const std::pair<QStringList, QString> cases[] = {
        {{}, ""},
        {{"/home/ann/a.jpg"}, "/home/ann/a.jpg"},
        {{"/home/ann/a.jpg", "/home/ann/My Pictures/b.jpg"}, "/home/ann/a.jpg \"/home/ann/My Pictures/b.jpg\""},
        {{"FROMBRINMOOR", "/x/tab\there.fdb"}, "FROMBRINMOOR \"/x/tab\there.fdb\""},
        {{"", "x"}, "\"\" x"},
        {{"OpenUpWide"}, "OpenUpWide"},
    };
    for (const auto& [arguments, line] : cases)
        EXPECT_EQ(cv::JoinCommandLine(arguments), line);
}

class OwnFiles : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the tests do not share this folder.
    QString folder = cv::testing::MakeTempDir("handoff") + "/";
};

TEST_F(OwnFiles, OnlyTheUsersOwnRegularFilesAreRead)
{
    cv::testing::WriteBytes(folder + "sendTo.dat", "/home/ann/a.jpg\r\n");
    EXPECT_TRUE(cv::IsOwnHandOffFile(folder + "sendTo.dat"));
    EXPECT_EQ(cv::ReadHandOffFile(folder + "sendTo.dat"), QStringLiteral("/home/ann/a.jpg\r\n"));

    // The link leads to the file accepted above, so the refusal is due to the link itself.
    ASSERT_TRUE(QFile::link(folder + "sendTo.dat", folder + "link.dat"));
    EXPECT_FALSE(cv::IsOwnHandOffFile(folder + "link.dat"));
    EXPECT_FALSE(cv::ReadHandOffFile(folder + "link.dat"));

    EXPECT_FALSE(cv::IsOwnHandOffFile(folder + "missing.dat"));
    EXPECT_FALSE(cv::IsOwnHandOffFile(folder));
    // Opening a pipe for reading normally waits for a writer, and none comes here; the reader must
    // turn it down without hanging.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "pipe.dat").constData(), 0600), 0);
    EXPECT_FALSE(cv::ReadHandOffFile(folder + "pipe.dat"));
}

TEST_F(OwnFiles, SomeoneElsesFileIsIgnored)
{
    // Changing a file's owner is reserved to root, so other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file away needs root";
    cv::testing::WriteBytes(folder + "Import.Brinmoor", "/tmp/planted.fdb\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(folder + "Import.Brinmoor").constData(), 65534, 65534), 0);
    EXPECT_FALSE(cv::IsOwnHandOffFile(folder + "Import.Brinmoor"));
    EXPECT_FALSE(cv::ReadHandOffFile(folder + "Import.Brinmoor"));
}

// AnotherInstanceRuns also takes the lock when it is free, so asking first makes that object the
// holder. Two objects exclude each other even within one process, and a different name has a lock
// of its own.
TEST(InstanceLockTest, OneHolderAtATime)
{
    FreshAccount account;
    cv::InstanceLock first(QStringLiteral("Corvanta"));
    cv::InstanceLock second(QStringLiteral("Corvanta"));
    cv::InstanceLock other(QStringLiteral("Playdeck"));

    EXPECT_FALSE(first.AnotherInstanceRuns());
    EXPECT_TRUE(first.Held());
    EXPECT_FALSE(first.AnotherInstanceRuns()); // its own lock is no other instance
    EXPECT_TRUE(second.AnotherInstanceRuns());
    EXPECT_FALSE(second.Held());
    EXPECT_FALSE(other.AnotherInstanceRuns());

    first.Release();
    EXPECT_FALSE(second.AnotherInstanceRuns());
    EXPECT_TRUE(second.Held());
    EXPECT_EQ(first.Path(), account.root + "/run/Corvanta.instance.lock");
}

TEST(InstanceLockTest, RuntimeFolderOnlyWhenPrivate)
{
    FreshAccount account;
    const QString run = account.root + "/run/";
    EXPECT_EQ(cv::InstanceLock::LockFolder(), run);

    ::chmod(QFile::encodeName(run).constData(), 0755);
    EXPECT_EQ(cv::InstanceLock::LockFolder(), Module3::GetDataFolder(1));

    // An empty or relative value falls back to the data folder as well.
    qputenv("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(cv::InstanceLock::LockFolder(), Module3::GetDataFolder(1));
    qputenv("XDG_RUNTIME_DIR", "relative/run");
    EXPECT_EQ(cv::InstanceLock::LockFolder(), Module3::GetDataFolder(1));
}

TEST(InstanceLockTest, UnusableLockFileLetsTheStartGoOn)
{
    FreshAccount account;
    qputenv("XDG_RUNTIME_DIR", "");
    // The data folder does not exist yet, so there is nowhere to lock.
    cv::InstanceLock lock(QStringLiteral("Corvanta"));
    // False here does not mean that the lock was taken; Held tells the two cases apart.
    EXPECT_FALSE(lock.AnotherInstanceRuns());
    EXPECT_FALSE(lock.Held());
}

} // namespace
