/*
 * Checks the project lock against other processes. A forked child that holds a plain flock plays
 * the foreign program, and a QProcess child shows that the lock does not pass into started
 * programs. Take locks a file, creating it if needed, and gives up the file held before;
 * IsHeldElsewhere asks about a path without needing a lock object.
 */
#include "ProjectLock.h"
#include "FileSystem.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using cv::ProjectLock;

namespace {

// A child process that locks the file with a bare flock, as any other
// program of the system would, and holds it until it is killed.
class ForeignHolder {
public:
    // Returns only after the child has reported over the pipe, so locked is settled before the
    // test goes on. The child opens the file itself, which gives it a lock of its own that
    // conflicts with one held by the parent.
    explicit ForeignHolder(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0666);
            // LOCK_NB makes a refused lock answer n at once; a blocking call would leave the
            // parent waiting on the pipe.
            const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
            (void)::write(ready[1], &ok, 1);
            // The child must not leave this loop, or it would go on to run the rest of the test as
            // a second copy.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 'n';
        locked = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~ForeignHolder() { Kill(); }
    void Kill()
    {
        // After a first Kill the pid is -1, and passing that to kill would signal every process
        // the user may signal. Waiting for the child below ensures that its handles are closed and
        // its lock is gone on return.
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    bool locked = false;

private:
    pid_t m_pid = -1;
};

TEST(ProjectLock, AnotherProgramsLockIsSeenAndRespected)
{
    const QString file = cv::testing::MakeTempDir() + "/lock.dat";
    EXPECT_FALSE(ProjectLock::IsHeldElsewhere(file)); // missing
    ForeignHolder other(file);
    ASSERT_TRUE(other.locked);
    EXPECT_TRUE(ProjectLock::IsHeldElsewhere(file));
    ProjectLock mine;
    EXPECT_EQ(mine.Take(file), ProjectLock::TakeResult::HeldElsewhere);
    EXPECT_FALSE(mine.IsHeld());

    // A holder that died holds nothing.
    other.Kill();
    EXPECT_FALSE(ProjectLock::IsHeldElsewhere(file));
    EXPECT_EQ(mine.Take(file), ProjectLock::TakeResult::Taken);
    EXPECT_TRUE(mine.IsHeld());
    EXPECT_TRUE(ProjectLock::IsHeldElsewhere(file)); // for everyone else
    ForeignHolder late(file);
    EXPECT_FALSE(late.locked);
    // (A forked child shares the parent's handles until it ends.)
    late.Kill();
    mine.Release();
    EXPECT_FALSE(ProjectLock::IsHeldElsewhere(file));
}

TEST(ProjectLock, TakingKeepsTheContentAndMarksTheTime)
{
    const QString dir = cv::testing::MakeTempDir();
    const QString file = dir + "/LOCK.DAT";
    cv::testing::WriteBytes(file, "kept");
    // Both file times are set far back, so a recent time found after Take can only come from Take.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), old, 0);

    ProjectLock lock;
    // Found in other capitals; never truncated.
    ASSERT_EQ(lock.Take(dir + "/lock.dat"), ProjectLock::TakeResult::Taken);
    EXPECT_EQ(lock.Path(), file);
    EXPECT_EQ(cv::testing::ReadBytes(file), QByteArray("kept"));
    EXPECT_GT(QFileInfo(file).lastModified().toSecsSinceEpoch(), 1000000000 + 3600);

    // A missing file is created empty; a missing folder fails.
    ProjectLock second;
    ASSERT_EQ(second.Take(dir + "/other.dat"), ProjectLock::TakeResult::Taken);
    EXPECT_EQ(cv::testing::ReadBytes(dir + "/other.dat"), QByteArray());
    int number = 0;
    EXPECT_EQ(second.Take(dir + "/no such folder/lock.dat", &number), ProjectLock::TakeResult::Failed);
    EXPECT_EQ(number, 76);
    // Taking another file gave up the first.
    EXPECT_FALSE(ProjectLock::IsHeldElsewhere(dir + "/other.dat"));
}

TEST(ProjectLock, ChildProgramsDoNotInheritIt)
{
    const QString file = cv::testing::MakeTempDir() + "/lock.dat";
    ProjectLock lock;
    ASSERT_EQ(lock.Take(file), ProjectLock::TakeResult::Taken);
    QProcess child;
    // A flock belongs to the open file, which a child shares if it inherits the handle. The
    // sleeping child could then keep the file locked after the parent has closed its own handle.
    child.start(QStringLiteral("sleep"), {QStringLiteral("5")});
    ASSERT_TRUE(child.waitForStarted(5000));
    lock.Release();
    EXPECT_FALSE(ProjectLock::IsHeldElsewhere(file));
    child.kill();
    child.waitForFinished(5000);
}

} // namespace
