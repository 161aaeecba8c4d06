#include "ProjectFixture.h"
#include "ProjectLock.h"
#include "mdlRaredoProject.h"

#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

using namespace mdlRaredo;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Another program that holds a lock file until it is told to end.
class Holder {
public:
    // Waits for the first line of the helper, so that the lock has been tried before the test goes
    // on. If the helper does not start or answer in time, word stays empty and the check on it
    // fails.
    explicit Holder(const QString& lockFile)
    {
        m_process.start(QStringLiteral(CV_LOCK_HOLDER), {lockFile});
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000))
            word = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~Holder() { End(); }
    void End()
    {
        // The destructor comes here again after an explicit End or Kill and has nothing left to
        // do.
        if (m_process.state() == QProcess::NotRunning)
            return;
        // The end of its input is the helper's signal to finish by itself.
        m_process.closeWriteChannel();
        m_process.waitForFinished(5000);
    }
    // Ends the helper with no chance to clean up, as a crash would.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // The helper's answer: "locked" when it got the lock, "busy" when another program had it.
    QString word;

private:
    QProcess m_process;
};

QDateTime ModifiedTime(const QString& path)
{
    return QFileInfo(path).lastModified();
}

class LockAndSize : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        MakeProject(3, QStringLiteral("Mine"));
        MakeProject(5, QStringLiteral("Theirs"));
        lockFile = ProjectFolder(5) + "lock.dat";
        whoFile = ProjectFolder(5) + "whoHasLock.dat";
    }
    QString lockFile;
    QString whoFile;
};

// Values below 2 read as one minute. From an hour on, a remainder of up to 2 minutes is dropped
// and 118 already counts as 2 hours, while 117 still reads 1 hour, 57 minutes. From 3 hours on the
// minutes are left out, so 200 gives 3 hours. Days begin at 2880 minutes and are cut, not rounded:
// 10000 / 1440 is 6.9 and gives 6. The closing bracket belongs to the sentence of the warning.
TEST(LockAge, TextsForEveryRange)
{
    const struct {
        qint64 minutes;
        const char* text;
    } cases[] = {
        {-5, "1 minute ago.)"},
        {0, "1 minute ago.)"},
        {1, "1 minute ago.)"},
        {2, "2 minutes ago.)"},
        {59, "59 minutes ago.)"},
        {60, "1 hour ago.)"},
        {61, "1 hour ago.)"},
        {62, "1 hour ago.)"},
        {63, "1 hour, 3 minutes ago.)"},
        {117, "1 hour, 57 minutes ago.)"},
        {118, "2 hours ago.)"},
        {122, "2 hours ago.)"},
        {123, "2 hours, 3 minutes ago.)"},
        {177, "2 hours, 57 minutes ago.)"},
        {178, "2 hours ago.)"},
        {200, "3 hours ago.)"},
        {1399, "23 hours ago.)"},
        {1400, "23 hours ago.)"},
        {2879, "47 hours ago.)"},
        {2880, "2 days ago.)"},
        {10000, "6 days ago.)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LockAgeText(c.minutes), QString::fromLatin1(c.text)) << c.minutes;
}

TEST_F(LockAndSize, AnotherProgramsLockWarnsWithItsAge)
{
    Holder holder(lockFile);
    ASSERT_EQ(holder.word, QStringLiteral("locked"));
    WriteBytes(whoFile, "someone else\r\n");
    const QDateTime taken = ModifiedTime(lockFile);
    const struct {
        int minutes;
        const char* age;
    } cases[] = {{61, "1 hour ago.)"}, {117, "1 hour, 57 minutes ago.)"}, {178, "2 hours ago.)"}};
    for (const auto& c : cases) {
        // The clock is set from the lock file's own time, so the ages do not depend on how long
        // the test takes.
        clock.SetNow(taken.addSecs(c.minutes * 60));
        prompt.Reset();
        prompt.QueueAnswer(cv::PromptAnswer::No);
        // True means that the user chose to stay out; the Yes at the end of the test gives false.
        EXPECT_TRUE(CheckProjectLock(5));
        ASSERT_EQ(prompt.Requests().size(), 1);
        const cv::PromptRequest& r = prompt.Requests()[0];
        EXPECT_EQ(r.text,
            QStringLiteral("It appears that someone else is already working in the project you're trying "
                           "to open.\r\n(They opened it ")
                + QString::fromLatin1(c.age)
                + QStringLiteral("\r\n\r\nWARNING: If two people are working in the same project at once, "
                                 "things could get messed up!\r\n\r\nContinue anyway?"));
        EXPECT_EQ(r.title, QStringLiteral("WARNING"));
        EXPECT_EQ(r.icon, cv::PromptIcon::Exclamation);
        EXPECT_EQ(r.buttons, cv::PromptButtons::YesNo);
        // The default is No, so a hasty Enter does not open the project.
        EXPECT_EQ(cv::DefaultAnswer(r), cv::PromptAnswer::No);
    }
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_FALSE(CheckProjectLock(5));
}

TEST_F(LockAndSize, NoWarningForOurOwnMachineOrAFreeLock)
{
    {
        Holder holder(lockFile);
        ASSERT_EQ(holder.word, QStringLiteral("locked"));
        // 4711 is what this machine writes about itself in these tests, so a lock with that name
        // raises no question even while the holder runs.
        WriteBytes(whoFile, "4711\r\n");
        EXPECT_FALSE(CheckProjectLock(5));
        // A holder that ended by itself leaves the file, but no lock.
        WriteBytes(whoFile, "someone else\r\n");
        holder.End();
        EXPECT_FALSE(CheckProjectLock(5));
    }
    {
        // A holder that was killed, too.
        Holder holder(lockFile);
        ASSERT_EQ(holder.word, QStringLiteral("locked"));
        holder.Kill();
        EXPECT_FALSE(CheckProjectLock(5));
    }
    // No lock file at all.
    QFile::remove(lockFile);
    EXPECT_FALSE(CheckProjectLock(5));
    // One check covers the four calls above: none of them may have asked anything.
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(LockAndSize, OpeningAProjectInUse)
{
    // With project 3 open, a refused change has a state to fall back to: its number, title and
    // lock must all survive.
    ASSERT_TRUE(SetProject(3));
    Holder holder(lockFile);
    ASSERT_EQ(holder.word, QStringLiteral("locked"));
    WriteBytes(whoFile, "someone else\r\n");

    // No: the project stays closed.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    EXPECT_FALSE(SetProject(5));
    EXPECT_EQ(ProjectState.ProjectNumber, 3);
    EXPECT_EQ(window.title, QStringLiteral("Mine"));
    EXPECT_TRUE(ProjectLockHeld());

    // Yes: it opens, and the user hears that it has no lock. The file still
    // names the holder.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_TRUE(SetProject(5));
    EXPECT_EQ(ProjectState.ProjectNumber, 5);
    EXPECT_FALSE(ProjectLockHeld());
    // The first request is the warning, the second the notice that no lock could be taken.
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Texts()[1],
        QStringLiteral("This project is already open in another program, so Corvanta could "
                       "not lock it for you.  Others who open this project now will not be "
                       "warned that you are working in it."));
    EXPECT_EQ(ReadBytes(whoFile), QByteArray("someone else\r\n"));
    // The project opened before is free again.
    EXPECT_FALSE(cv::ProjectLock::IsHeldElsewhere(ProjectFolder(3) + "lock.dat"));
}

TEST_F(LockAndSize, AnotherDesktopLoginOfThisUserIsAskedAboutAsAnotherMachine)
{
    // The lock taken in the login on display :1 names that login.
    qputenv("DISPLAY", ":1");
    ASSERT_TRUE(SetProject(5));
    // The second line names the display of the login. It is what tells two logins on one machine
    // apart.
    EXPECT_EQ(ReadBytes(whoFile), QByteArray("4711\r\n:1\r\n"));
    const struct {
        const char* display;
        bool asked;
    } openers[] = {{":1", false}, {":0", true}, {"", true}};
    // The lock is held by this very process, and just DISPLAY changes. The same display is not
    // asked about; another one or none is.
    for (const auto& o : openers) {
        qputenv("DISPLAY", o.display);
        prompt.Reset();
        prompt.QueueAnswer(cv::PromptAnswer::No);
        EXPECT_EQ(CheckProjectLock(5), o.asked) << o.display;
        ASSERT_EQ(prompt.Requests().size(), o.asked ? 1 : 0) << o.display;
        if (o.asked) {
            EXPECT_TRUE(prompt.Texts()[0].startsWith(QStringLiteral("It appears that someone else")));
            EXPECT_EQ(cv::DefaultAnswer(prompt.Requests()[0]), cv::PromptAnswer::No);
        }
    }
    // True gives the lock back, so that the helper below can take it. The who file keeps naming
    // :1, which the next part relies on.
    WriteProjectLock(true);
    ProjectState.ProjectNumber = -1;

    // Another program of the login on :1 holds it; this login (:0) answers
    // No and stays where it was.
    qputenv("DISPLAY", ":0");
    ASSERT_TRUE(SetProject(3));
    Holder holder(lockFile);
    ASSERT_EQ(holder.word, QStringLiteral("locked"));
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    EXPECT_FALSE(SetProject(5));
    EXPECT_EQ(ProjectState.ProjectNumber, 3);
    EXPECT_TRUE(ProjectLockHeld());
    EXPECT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(ReadBytes(whoFile), QByteArray("4711\r\n:1\r\n"));
}

TEST_F(LockAndSize, TakenLockStopsOtherProgramsAndIsGivenBack)
{
    ASSERT_TRUE(SetProject(5));
    EXPECT_EQ(ReadBytes(lockFile), QByteArray());
    EXPECT_EQ(ReadBytes(whoFile), QByteArray("4711\r\n"));
    // The temporary Holder ends with this statement. The same holds for the one below that does
    // get the lock, so WriteProjectLock(false) can take it again.
    EXPECT_EQ(Holder(lockFile).word, QStringLiteral("busy"));

    WriteProjectLock(true);
    EXPECT_FALSE(ProjectLockHeld());
    // Giving the lock back leaves the name in place; a stale name does no harm, as the lock itself
    // decides.
    EXPECT_EQ(ReadBytes(whoFile), QByteArray("4711\r\n"));
    EXPECT_EQ(Holder(lockFile).word, QStringLiteral("locked"));

    // Taking it again also clears a read-only lock file first.
    ::chmod(QFile::encodeName(lockFile).constData(), 0444);
    WriteProjectLock(false);
    EXPECT_TRUE(ProjectLockHeld());
    EXPECT_TRUE(QFileInfo(lockFile).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

// Leftover temporary files are removed when a project is opened with its lock, in subfolders too.
// Without the lock they must stay, because the program that has it may be about to rename one into
// place.
TEST_F(LockAndSize, SavesCutOffLeaveNoTemporariesOnceTheProjectIsOpenedAgain)
{
    const QString folder = ProjectFolder(5);
    const QStringList temporaries {".Items.knvl.tmp-3w5e11264sgsf", "Files/FILES00000001/.clara.jpg.tmp-1x"};
    for (const QString& name : temporaries)
        WriteBytes(folder + name, QByteArray(1000, 't'));
    WriteBytes(folder + "Files/FILES00000001/clara.jpg", "jpg");
    // The fixture's clock is moved a minute past the real time, so the files just written lie in
    // the past.
    clock.SetNow(QDateTime::currentDateTime().addSecs(60));

    // Another program is in the project: it may be saving.
    {
        Holder holder(lockFile);
        ASSERT_EQ(holder.word, QStringLiteral("locked"));
        WriteBytes(whoFile, "someone else\r\n");
        // Yes opens the project without its lock.
        prompt.QueueAnswer(cv::PromptAnswer::Yes);
        ASSERT_TRUE(SetProject(5));
        for (const QString& name : temporaries)
            EXPECT_TRUE(QFileInfo::exists(folder + name)) << name.toStdString();
    }
    // The holder has ended by now. Going to project 3 and back opens project 5 anew, this time
    // with its lock.
    ASSERT_TRUE(SetProject(3));
    ASSERT_TRUE(SetProject(5));
    for (const QString& name : temporaries)
        EXPECT_FALSE(QFileInfo::exists(folder + name)) << name.toStdString();
    // The finished file beside the temporary one must be left alone.
    EXPECT_EQ(ReadBytes(folder + "Files/FILES00000001/clara.jpg"), QByteArray("jpg"));
}

TEST_F(LockAndSize, NoCurrentProjectNoLock)
{
    // With -1 there is no current project, and a request for the lock must take none.
    ProjectState.ProjectNumber = -1;
    WriteProjectLock(false);
    EXPECT_FALSE(ProjectLockHeld());
}

TEST_F(LockAndSize, SizeFileHoldsTheByteCount)
{
    ProjectState.ProjectNumber = 7;
    const QString folder = ProjectFolder(7);
    // The two files add up to exactly 1048576 bytes across a subfolder and the project folder, so
    // a skipped folder or a rounded sum would show.
    WriteBytes(folder + "Files/FILES00000001/big.bin", QByteArray(1048576 - 100, 'x'));
    WriteBytes(folder + "project.knvl", QByteArray(100, 'y'));
    int redraws = 0;
    SetCDBarHook() = [&](bool red) {
        EXPECT_FALSE(red);
        ++redraws;
    };
    VerifySpaceAvailable();
    // The hook refers to a local of this test, so it must be cleared before the test ends.
    SetCDBarHook() = nullptr;
    EXPECT_EQ(ProjectState.ProjectSizeBytes, 1048576.0);
    EXPECT_EQ(ReadBytes(folder + "size.dat"), QByteArray("1048576\r\n"));
    EXPECT_EQ(redraws, 1);

    // Too large for 32 bits: the count must be written in full digits, with no exponent, although
    // it is kept as a floating-point number.
    ProjectState.ProjectSizeBytes = 12345678901.0;
    ::chmod(QFile::encodeName(folder + "size.dat").constData(), 0444);
    // The size file is read-only at this point and must still be replaced, without a message.
    WriteSizeFile();
    EXPECT_EQ(ReadBytes(folder + "size.dat"), QByteArray("12345678901\r\n"));
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

} // namespace
