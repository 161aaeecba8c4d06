// The built program, started as a user would start it.
#include "FreshHomeProcess.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

#include <sys/stat.h>

namespace {

// CV_BIN_DIR is a string literal set by the build, so the path is joined at compile time and
// points at the freshly built program.
const QString kProgram = QStringLiteral(CV_BIN_DIR "/Corvanta");

// One private home folder per test, with the paths the program uses below it. The mark goes into
// the environment of the processes started, and their children inherit it, so the destructor can
// find and end them even if a failed ASSERT left the test early.
struct Home {
    Home() { root = cv::testing::MakeTempDir("home"); }
    // Whatever a start left running ends with the test.
    ~Home() { cv::testing::EndMarkedProcesses(mark); }
    QString Data() const { return root + "/.local/share/Corvanta/"; }
    QString Local() const { return root + "/.local/state/Corvanta/"; }
    QString Ini() const { return root + "/.config/Corvanta/Corvanta.ini"; }

    // With smoke set the program ends by itself, which RunSmoke relies on. Without it the program
    // stays open, as the hand-over test needs.
    QProcessEnvironment Environment(bool smoke) const
    {
        QProcessEnvironment env = cv::testing::FreshHomeEnvironment(root);
        if (smoke)
            env.insert("CV_SMOKE_TEST", "1");
        env.insert(cv::testing::kTestMark, mark);
        return env;
    }
    QString root;
    QString mark = cv::testing::NewTestMark();
};

// The starting values describe a failed run, so a program that never started cannot pass for one
// that ended with code 0.
struct Ended {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

// Starts the program unattended and waits for it to end by itself.
Ended RunSmoke(const Home& home, const QStringList& arguments, const QString& grabFolder = QString())
{
    QProcess p;
    QProcessEnvironment env = home.Environment(true);
    if (!grabFolder.isEmpty())
        env.insert("CV_GRAB_DIR", grabFolder);
    p.setProcessEnvironment(env);
    p.start(kProgram, arguments);
    Ended e;
    // Starting and finishing have a limit each, so a hanging program costs at most about two
    // limits before it is killed.
    e.finished = p.waitForStarted(cv::testing::kStepLimitMs) && p.waitForFinished(cv::testing::kStepLimitMs);
    if (!e.finished)
        p.kill(), p.waitForFinished(cv::testing::kStepLimitMs);
    // After a crash or a kill exitCode carries no meaning, so -1 stands in and the checks for 0
    // fail.
    e.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return e;
}

// Looks every 20 ms and gives up once more than ms milliseconds have passed. True means that the
// file exists, not that its content is complete.
bool WaitFor(const QString& path, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path)) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Size and time alone could miss a file that was replaced by an equal one; the inode number shows
// that too. The defaulted comparison covers all three fields.
struct FileState {
    qint64 size;
    qint64 mtimeNs;
    quint64 inode;
    bool operator==(const FileState&) const = default;
};

// The keys are paths relative to root, such as "/.config/Corvanta/Corvanta.ini". lstat describes a
// link itself, not its target, and the time is kept in nanoseconds so that two writes within one
// second still differ.
QMap<QString, FileState> Files(const QString& root)
{
    QMap<QString, FileState> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st { };
        ::lstat(QFile::encodeName(path).constData(), &st);
        files.insert(path.mid(root.size()),
            {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)});
    }
    return files;
}

TEST(CorvantaProgram, FirstStartSetsUpTheAccountAndASecondChangesNothing)
{
    Home home;
    // A folder of this run's own: two runs at once must not share one.
    const QString grabs = cv::testing::MakeTempDir("grabs");
    const Ended first = RunSmoke(home, {}, grabs);
    ASSERT_TRUE(first.finished) << first.errors.toStdString();
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();

    for (const QString& folder : QStringList {home.Data() + "Projects/KVP00000", home.Data() + "Temp",
             home.Local() + "prjFiles", home.Local() + "Readers", home.Local() + "Images/Backgrounds",
             home.Local() + "Templates", home.Local() + "Sounds/Chimes", home.Local() + "JumpStarts"})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(home.Data() + "Projects/KVP99999/Files/Folders.knvl").isFile());
    EXPECT_TRUE(QFileInfo(home.Data() + "Projects/KVP99999/project.knvl").isFile());
    // It reached its windows: both were pictured.
    EXPECT_FALSE(QImage(grabs + "/splash.png").isNull());
    EXPECT_FALSE(QImage(grabs + "/main.png").isNull());
    // Kept for the comparison after the second start, which writes this file anew but must give it
    // the same content.
    const QByteArray installed = cv::testing::ReadBytes(home.Data() + "currentpgm.knvl");
    EXPECT_FALSE(installed.isEmpty());
    const QString ini = QString::fromUtf8(cv::testing::ReadBytes(home.Ini()));
    EXPECT_TRUE(ini.contains("MachineID=")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("LastOpenProject=-1")) << ini.toStdString();

    QMap<QString, FileState> before = Files(home.root);
    const Ended second = RunSmoke(home, {});
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    QMap<QString, FileState> after = Files(home.root);
    // The names are compared before the three rewritten files are taken out, so a file that was
    // added or lost is noticed even among those.
    EXPECT_EQ(after.keys(), before.keys());
    // Every start writes these three; nothing else is written again.
    for (const char* rewritten : {"/.local/share/Corvanta/args.txt", "/.local/share/Corvanta/currentpgm.knvl",
             "/.config/Corvanta/Corvanta.ini"}) {
        before.remove(rewritten);
        after.remove(rewritten);
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(cv::testing::ReadBytes(home.Data() + "currentpgm.knvl"), installed);
    // The text after "MachineID=" is cut to 32 characters before the comparison, so that later
    // parts of the settings may differ while the identifier has to stay the same.
    EXPECT_EQ(QString::fromUtf8(cv::testing::ReadBytes(home.Ini())).section("MachineID=", 1).left(32),
        ini.section("MachineID=", 1).left(32));
}

TEST(CorvantaProgram, SecondStartHandsOverToTheRunningOne)
{
    Home home;
    QProcess running;
    running.setProcessEnvironment(home.Environment(false));
    running.start(kProgram, {});
    ASSERT_TRUE(running.waitForStarted(cv::testing::kStepLimitMs));
    // The record of the installed version is written after the instance lock
    // is taken.
    ASSERT_TRUE(WaitFor(home.Data() + "currentpgm.knvl", cv::testing::kStepLimitMs));
    // The main window notes its first load in the settings; after that the
    // running program writes none until it closes.
    QElapsedTimer loading;
    loading.start();
    // Polls the content, because the file can exist before this section is written. The assertion
    // below tells a found section from a wait that ran out.
    while (!cv::testing::ReadBytes(home.Ini()).contains("[FormsVisited]") && loading.elapsed() < cv::testing::kStepLimitMs)
        QThread::msleep(20);
    const QByteArray settings = cv::testing::ReadBytes(home.Ini());
    ASSERT_TRUE(settings.contains("[FormsVisited]")) << settings.toStdString();

    // The running one is held still while the hand-offs are looked at: its
    // timers take a Brinmoor request (and delete its file) as soon as they
    // see it, which on a busy machine can be before this test reads it.
    ASSERT_EQ(::kill(pid_t(running.processId()), SIGSTOP), 0);
    // The destructor wakes the stopped program when the scope is left, also when a failed ASSERT
    // returns early.
    struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume {pid_t(running.processId())};

    const Ended files = RunSmoke(home, {"/home/ann/a.jpg", "/home/ann/My Pictures/b.jpg"});
    EXPECT_EQ(files.exitCode, 0) << files.errors.toStdString();
    // The arguments become one line, separated by a blank and ended with CR LF. Only the path that
    // contains a blank is put in quotes.
    const QByteArray line = "/home/ann/a.jpg \"/home/ann/My Pictures/b.jpg\"\r\n";
    EXPECT_EQ(cv::testing::ReadBytes(home.Data() + "sendTo.dat"), line);
    EXPECT_EQ(cv::testing::ReadBytes(home.Data() + "sendToBak.dat"), line);
    EXPECT_EQ(cv::testing::ReadBytes(home.Data() + "args.txt"), line);
    // The second start must leave the settings to the running program, so the file has to match
    // byte for byte.
    EXPECT_EQ(cv::testing::ReadBytes(home.Ini()), settings);

    // Removed so that its absence after the next start shows that a start without arguments hands
    // nothing over.
    QFile::remove(home.Data() + "sendTo.dat");
    const Ended bare = RunSmoke(home, {});
    EXPECT_EQ(bare.exitCode, 0);
    EXPECT_TRUE(bare.errors.contains("Corvanta is already running.")) << bare.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.Data() + "sendTo.dat"));

    const Ended brinmoor = RunSmoke(home, {"FROMBRINMOOR", "/home/Ann/Reed Family.FDB"});
    EXPECT_EQ(brinmoor.exitCode, 0);
    // The word FROMBRINMOOR only selects the kind of request. The file holds the path alone,
    // without quotes although it contains a blank.
    EXPECT_EQ(cv::testing::ReadBytes(home.Data() + "Import.Brinmoor"), "/home/Ann/Reed Family.FDB\r\n");
    EXPECT_EQ(cv::testing::ReadBytes(home.Ini()), settings);

    ::kill(resume.pid, SIGCONT);
    EXPECT_EQ(running.state(), QProcess::Running);
    // The program is killed, not closed, so it cannot tidy up; the next start must still not take
    // it for a running instance.
    running.kill();
    running.waitForFinished(10000);

    // With the first one gone, a start is the running instance again.
    const Ended again = RunSmoke(home, {"/home/ann/c.jpg"});
    EXPECT_EQ(again.exitCode, 0);
    // A file name was given, but there is no other instance to hand it to, so no hand-over file
    // appears.
    EXPECT_FALSE(QFileInfo::exists(home.Data() + "sendTo.dat"));
}

} // namespace

namespace {

TEST(CorvantaProgram, ADamagedSettingsFileIsKeptBesideAndTheStartGoesOn)
{
    Home home;
    // A fixed seed makes the same 3000 bytes in each run, so a failure can be repeated. The seed
    // must not be zero, because the shifts and XORs below would then yield nothing but zeros.
    QByteArray junk(3000, '\0');
    quint32 x = 2463534242u;
    for (char& c : junk) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    cv::testing::WriteBytes(home.Ini(), junk);
    const Ended start = RunSmoke(home, {});
    ASSERT_TRUE(start.finished) << start.errors.toStdString();
    EXPECT_EQ(start.exitCode, 0) << start.errors.toStdString();
    EXPECT_FALSE(start.errors.contains("(75)")) << start.errors.toStdString();
    // The unreadable content is kept byte for byte under the added ending, while a new settings
    // file takes the old name.
    EXPECT_EQ(cv::testing::ReadBytes(home.Ini() + ".damaged"), junk);
    const QString ini = QString::fromUtf8(cv::testing::ReadBytes(home.Ini()));
    EXPECT_TRUE(ini.contains("MachineID=")) << ini.toStdString();
    EXPECT_TRUE(QFileInfo(home.Data() + "Projects/KVP99999/project.knvl").isFile());
}

}  // namespace
