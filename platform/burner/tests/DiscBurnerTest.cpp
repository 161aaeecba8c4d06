/*
 * Checks disc projects, the images made from them and the burners that write them, using real
 * files and outside programs such as xorriso, isoinfo, udfinfo, ffmpeg and vcd-info as independent
 * readers and makers. A typical burner test creates the burner, attaches an Ends to it, picks a
 * device, fills a project, prepares, starts the job and then waits for its end. The order matters:
 * ends are collected only from the moment Ends is connected, and a job is refused when its prepare
 * failed. Tests that compare whole images hold the time still with a FakeClock.
 */
#include "DiscImageMaker.h"
#include "FakeClock.h"
#include "LibburnDiscBurner.h"
#include "SimulatedDiscBurner.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTimeZone>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace cv;
using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

// Runs a program for up to 60 seconds and returns its output and error streams as one text, so
// that a failed check can print the program's own complaint. Callers that need to know whether it
// succeeded pass exitCode.
QString RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAll());
}

// Makes tool output comparable whatever order the tool lists things in: the lines are trimmed and
// sorted, so an expected list has to be written in sorted order too.
QStringList Lines(const QString& text)
{
    QStringList out = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : out)
        l = l.trimmed();
    // Splitting skipped the empty lines, but a line of blanks becomes empty only through the
    // trimming above.
    out.removeAll(QString());
    out.sort();
    return out;
}

// A small source tree: a start script, a picture, two project folders.
// Written last file first, the files get their inode numbers the other way
// round: the same project staged anew.
struct Sources {
    QString dir = MakeTempDir(QStringLiteral("src"));
    explicit Sources(bool lastFirst = false)
    {
        // The writes are kept as a list of steps so that the same four files can be made in either
        // order. With lastFirst, i = 0 runs steps[3], which writes b.txt, and i = 3 writes
        // autorun.sh.
        const std::function<void()> steps[] = {
            [this] {
                WriteBytes(dir + QStringLiteral("/autorun.sh"), "#!/bin/sh\necho hi\n");
                QFile::setPermissions(dir + QStringLiteral("/autorun.sh"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            },
            [this] { WriteBytes(dir + QStringLiteral("/Family Picture.jpg"), QByteArray(5000, 'j')); },
            [this] { WriteBytes(dir + QStringLiteral("/a.txt"), "first"); },
            [this] { WriteBytes(dir + QStringLiteral("/b.txt"), "second"); },
        };
        for (int i = 0; i < 4; ++i)
            steps[lastFirst ? 3 - i : i]();
    }
    // Gives the full path of a file in the tree. The file need not exist, which the tests of
    // missing sources use.
    QString operator()(const char* name) const { return dir + QLatin1Char('/') + QLatin1String(name); }
};

// Fills the burner with the project most tests share: autorun.sh at the root, the picture and
// a.txt in Files/A, b.txt in Files/B. Folders come before their contents because adding to a
// missing parent is an error. A failed ASSERT returns from this helper only, so the calling test
// goes on.
void FillDataProject(DiscBurner& burner, const Sources& s)
{
    burner.ResetProject();
    burner.SetProjectType(ProjectData);
    burner.Options().volumeLabel = QStringLiteral("CORVANTA");
    burner.CreateDir(QStringLiteral("Files"), QStringLiteral("\\"));
    ASSERT_EQ(burner.GetLastError(), 0);
    burner.CreateDir(QStringLiteral("A"), QStringLiteral("\\Files\\"));
    burner.CreateDir(QStringLiteral("B"), QStringLiteral("\\Files\\"));
    burner.AddFile(s("autorun.sh"), QStringLiteral("\\"), QStringLiteral("autorun.sh"), 0, 0);
    // An empty name takes the source file's own name, so this entry becomes "Family Picture.jpg".
    burner.AddFile(s("Family Picture.jpg"), QStringLiteral("\\Files\\A"), QString(), 0, 0);
    burner.AddFile(s("a.txt"), QStringLiteral("\\Files\\A"), QStringLiteral("a.txt"), 0, 0);
    burner.AddFile(s("b.txt"), QStringLiteral("\\Files\\B"), QStringLiteral("b.txt"), 0, 0);
    ASSERT_EQ(burner.GetLastError(), 0);
}

// The burner's ends, in order. A job may end before its caller gets back to
// waiting, and the worker sends from its own thread, so the ends are queued
// to this thread from the burner's construction on and taken one at a time.
class Ends {
public:
    // Has to be built before the first job starts, as signals sent earlier are lost. The lambdas
    // run in the thread that owns m_here, so the members need no lock.
    explicit Ends(DiscBurner& burner)
    {
        QObject::connect(&burner, &DiscBurner::BurnDoneEvent, &m_here,
                         [this](const QString& error) { m_done.append(error); }, Qt::QueuedConnection);
        QObject::connect(&burner, &DiscBurner::ScanDone, &m_here, [this] { ++m_scans; }, Qt::QueuedConnection);
    }
    // The text of the next job's end ("" on success).
    QString Done(int timeoutMs = 60000)
    {
        if (!WaitFor([this] { return !m_done.isEmpty(); }, timeoutMs))
            return QStringLiteral("<no end>");
        return m_done.takeFirst();
    }
    // Waits for the next movie examination's end.
    bool Scanned(int timeoutMs = 60000)
    {
        if (!WaitFor([this] { return m_scans > 0; }, timeoutMs))
            return false;
        // Takes one examination off the count, so one that ended before this call is still found
        // and none is counted twice.
        --m_scans;
        return true;
    }

private:
    // Handles events until the condition holds or the time is up. The queued signals are delivered
    // by this very loop, so a plain sleep would never see them. A timeout is recorded as a test
    // failure here, besides the value the caller returns.
    template <typename Ready>
    static bool WaitFor(Ready ready, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (!ready() && t.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        EXPECT_TRUE(ready()) << "no end within " << timeoutMs << " ms";
        return ready();
    }

    QObject m_here;
    QStringList m_done;
    int m_scans = 0;
};

} // namespace

// Checks which names and parent paths a project takes, and that a refused entry leaves no trace in
// the folder list or in the byte count.
TEST(DiscProject, PathsAreCheckedAndFoldersMustExist)
{
    Sources s;
    DiscProject p;
    p.Reset(ProjectData);
    // The rows build on each other: "A" is taken because the first row made "Files". A parent must
    // begin with a backslash, which is why "Files\" is a bad path, while "\Missing\" is well
    // formed and merely has no folder.
    struct Case {
        const char* name;
        const char* parent;
        int rc;
    } cases[] = {
        {"Files", "\\", BurnerOk},          {"Files", "\\", BurnerOk}, // twice is once
        {"A", "\\Files\\", BurnerOk},       {"A", "\\Missing\\", BurnerNoParent},
        {"..", "\\", BurnerBadPath},        {"x/y", "\\", BurnerBadPath},
        {"", "\\", BurnerBadPath},          {"C", "Files\\", BurnerBadPath},
        {"D", "\\Files\\..\\", BurnerBadPath},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.CreateDir(QString::fromLatin1(c.name), QString::fromLatin1(c.parent)), c.rc) << c.name << c.parent;
    // Making "Files" twice gave one entry, and none of the refused names is listed. The project
    // lists its paths with forward slashes and without a leading one.
    EXPECT_EQ(p.Folders(), (QStringList{QStringLiteral("Files"), QStringLiteral("Files/A")}));
    EXPECT_EQ(p.AddFile(s("a.txt"), QStringLiteral("\\Nowhere"), QString(), false), BurnerNoParent);
    EXPECT_EQ(p.AddFile(s("gone.txt"), QStringLiteral("\\"), QString(), false), BurnerSourceMissing);
    // A parent path is taken with or without a closing backslash, as this line and the next show.
    EXPECT_EQ(p.AddFile(s("a.txt"), QStringLiteral("\\Files\\A\\"), QString(), false), BurnerOk);
    EXPECT_EQ(p.AddFile(s("b.txt"), QStringLiteral("\\Files\\A"), QStringLiteral("A.TXT"), false), BurnerAlreadyExists);
    // Only a.txt was taken, and its text "first" is 5 bytes. The refused b.txt would have added 6.
    EXPECT_EQ(p.ContentBytes(), 5);
}

// A name is one entry per folder whatever its capitals, across files and
// folders alike, and the same name may stand in another folder.
TEST(DiscProject, CaseTwinsAreRefusedAcrossFilesAndFolders)
{
    Sources s;
    DiscProject p;
    p.Reset(ProjectData);
    ASSERT_EQ(p.CreateDir(QStringLiteral("Files"), QStringLiteral("\\")), BurnerOk);
    ASSERT_EQ(p.CreateDir(QStringLiteral("Ärger"), QStringLiteral("\\Files")), BurnerOk);
    ASSERT_EQ(p.AddFile(s("a.txt"), QStringLiteral("\\Files"), QStringLiteral("Straße.txt"), false), BurnerOk);
    // Order matters here as well, since accepted rows stay in the project. Capitals are folded
    // letter by letter: "STRAßE.TXT" meets "Straße.txt", but "STRASSE.txt" is a name of its own
    // because ß is not widened to ss. "FILES" is free inside \Files, while "files" is taken at the
    // root.
    struct Case {
        bool folder;
        const char* where;
        const char* name;
        int rc;
    } cases[] = {
        {false, "\\Files", "ärger", BurnerAlreadyExists},  {true, "\\Files", "ÄRGER", BurnerAlreadyExists},
        {true, "\\Files", "STRASSE.txt", BurnerOk},       {true, "\\Files", "STRAßE.TXT", BurnerAlreadyExists},
        {false, "\\Files", "FILES", BurnerOk},             {false, "\\", "files", BurnerAlreadyExists},
        {false, "\\Files\\Ärger", "straße.txt", BurnerOk}, {false, "\\Files\\Ärger", "Straße.TXT", BurnerAlreadyExists},
    };
    for (const Case& c : cases) {
        // The table holds letters outside ASCII, so the names are read as UTF-8; reading them as
        // Latin-1 would split each such letter in two.
        const QString name = QString::fromUtf8(c.name);
        const QString where = QString::fromUtf8(c.where);
        EXPECT_EQ(c.folder ? p.CreateDir(name, where) : p.AddFile(s("b.txt"), where, name, false), c.rc)
            << c.where << " " << c.name;
    }
    // Three files: "Straße.txt" from the setup, "FILES" in \Files and "straße.txt" in
    // \Files\Ärger. "STRASSE.txt" was made as a folder and does not count.
    EXPECT_EQ(p.Files().size(), 3);
    p.Reset(ProjectData);
    EXPECT_EQ(p.CreateDir(QStringLiteral("files"), QStringLiteral("\\")), BurnerOk) << "a reset forgets every name";
}

// Writes one image and reads it back with two independent tools, once for each thing it must hold:
// the file tree, the Joliet names, the volume label and size, and the file modes.
TEST(DiscImage, IsoHoldsTheProjectWithJolietRockRidgeAndModes)
{
    // An image carries time stamps, so the clock stands still for the comparison of two images at
    // the end.
    FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    Sources s;
    SimulatedDiscBurner burner;
    Ends ends(burner);
    FillDataProject(burner, s);
    const QString out = MakeTempDir(QStringLiteral("iso"));
    const QString iso = out + QStringLiteral("/image.iso");
    burner.PrepareToWriteImage();
    ASSERT_EQ(burner.GetLastError(), 0);
    QSignalSpy progress(&burner, &DiscBurner::ProcessEvent);
    burner.WriteImage(iso);
    ASSERT_EQ(burner.GetLastError(), 0);
    ASSERT_EQ(ends.Done(), QString());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.back().front().toFloat(), 100.0f);

    // In sorted order, where capitals come before small letters: "Files" before "autorun.sh" and
    // "Family Picture.jpg" before "a.txt".
    const QStringList expected{QStringLiteral("'/Files/A/Family Picture.jpg'"), QStringLiteral("'/Files/A/a.txt'"),
                               QStringLiteral("'/Files/B/b.txt'"), QStringLiteral("'/autorun.sh'")};
    // The tool's messages arrive in the same text as its listing. Only lines that begin with a
    // quoted absolute path are kept.
    EXPECT_EQ(Lines(RunTool(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-find"),
                                                     QStringLiteral("/"), QStringLiteral("-type"), QStringLiteral("f")}))
                  .filter(QRegularExpression(QStringLiteral("^'/"))),
              expected);
    const QString joliet = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-i"), iso, QStringLiteral("-l"), QStringLiteral("-J")});
    EXPECT_TRUE(joliet.contains(QStringLiteral("Family Picture.jpg"))) << joliet.toStdString();
    EXPECT_TRUE(joliet.contains(QStringLiteral("Directory listing of /Files/B/")));
    const QString pvd = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-i"), iso, QStringLiteral("-d")});
    EXPECT_TRUE(pvd.contains(QStringLiteral("Volume id: CORVANTA"))) << pvd.toStdString();
    // The whole image: the volume's size is the file's.
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Volume size is: (\\d+)")).match(pvd);
    ASSERT_TRUE(size.hasMatch());
    // The volume descriptor counts blocks of 2048 bytes. An image cut short or padded past its
    // volume would not match the size of the file.
    EXPECT_EQ(size.captured(1).toLongLong() * 2048, QFileInfo(iso).size());
    // The mode must be the one Sources gave the script: all rights for the owner, read and execute
    // for the group and for others.
    const QString modes = RunTool(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-lsl"), QStringLiteral("/autorun.sh")});
    EXPECT_TRUE(modes.contains(QStringLiteral("-rwxr-xr-x"))) << modes.toStdString();

    // The same project at the same time is the same image.
    const QString again = out + QStringLiteral("/again.iso");
    burner.PrepareToWriteImage();
    burner.WriteImage(again);
    ASSERT_EQ(ends.Done(), QString());
    EXPECT_EQ(ReadBytes(iso), ReadBytes(again));
}

// Repeats the image in a new burner from a new source folder whose files were written in reverse
// order. Only contents, names, modes and the fixed time are the same, so a byte that depends on a
// source path or on inode order shows up as a difference.
TEST(DiscImage, TheSameProjectStagedAnewGivesTheSameBytes)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    const QString out = MakeTempDir(QStringLiteral("iso"));
    QByteArray images[2];
    for (int run = 0; run < 2; ++run) {
        // Each run its own burner and its own copy of the files, so neither
        // memory nor the disk's numbering is shared.
        Sources s(run == 1);
        SimulatedDiscBurner burner;
        Ends ends(burner);
        FillDataProject(burner, s);
        const QString iso = out + QStringLiteral("/run%1.iso").arg(run);
        burner.PrepareToWriteImage();
        burner.WriteImage(iso);
        ASSERT_EQ(ends.Done(), QString());
        images[run] = ReadBytes(iso);
    }
    ASSERT_FALSE(images[0].isEmpty());
    // Compared as a bool, because EXPECT_EQ would print both images in full when they differ.
    EXPECT_TRUE(images[0] == images[1]) << "the images differ";
}

// Covers the two moments at which a source can vanish: before the prepare, which then names the
// file, and after it, when the running job has to fail.
TEST(DiscImage, AFileGoneAfterAddingFailsWithoutAnImage)
{
    Sources s;
    SimulatedDiscBurner burner;
    Ends ends(burner);
    FillDataProject(burner, s);
    QFile::remove(s("b.txt"));
    burner.PrepareToWriteImage();
    EXPECT_EQ(burner.GetLastError(), BurnerSourceMissing);
    EXPECT_TRUE(burner.ErrorText(burner.GetLastError()).contains(s("b.txt")));
    // Gone between the prepare and the write: the image is never left.
    WriteBytes(s("b.txt"), "x");
    burner.PrepareToWriteImage();
    QFile::remove(s("b.txt"));
    const QString iso = MakeTempDir(QStringLiteral("iso")) + QStringLiteral("/x.iso");
    burner.WriteImage(iso);
    // The wording is left open here. The "<no end>" of a timeout is not empty either, but WaitFor
    // has already failed the test in that case.
    EXPECT_FALSE(ends.Done().isEmpty());
    EXPECT_FALSE(QFile::exists(iso));
    // Neither the finished name nor the ".part" name beside it may be left behind.
    EXPECT_FALSE(QFile::exists(iso + QStringLiteral(".part")));
}

// A size the caller read already is taken as it stands; the file itself is
// looked at when the image is written, and one gone by then (or become a
// folder) fails the image by its name.
TEST(DiscImage, AFileAddedWithItsSizeIsLookedAtWhenWritten)
{
    Sources s;
    const QString iso = MakeTempDir(QStringLiteral("iso")) + QStringLiteral("/x.iso");
    for (const char* change : {"none", "gone", "folder"}) {
        SCOPED_TRACE(change);
        DiscProject project;
        project.Reset(ProjectData);
        WriteBytes(s("c.txt"), "third");
        // The last argument is the size in bytes. "first" and "third" are both 5 bytes long, which
        // gives the 10 checked below.
        ASSERT_EQ(project.AddFile(s("a.txt"), QStringLiteral("\\"), QString(), false, 5), BurnerOk);
        ASSERT_EQ(project.AddFile(s("c.txt"), QStringLiteral("\\"), QString(), false, 5), BurnerOk);
        EXPECT_EQ(project.Files().back().name, QStringLiteral("c.txt"));
        EXPECT_EQ(project.ContentBytes(), 10);
        // The "folder" round removes the file too, since a folder can't be made while a file holds
        // the name.
        if (QLatin1String(change) != QLatin1String("none"))
            QFile::remove(s("c.txt"));
        if (QLatin1String(change) == QLatin1String("folder"))
            QDir().mkpath(s("c.txt"));
        ImageJob job;
        job.volumeLabel = QStringLiteral("CORVANTA");
        const QString error = WriteIsoImage(project, job, iso);
        if (QLatin1String(change) == QLatin1String("none")) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_TRUE(Lines(RunTool(QStringLiteral("isoinfo"), {"-J", "-f", "-i", iso})).contains("/c.txt"));
        } else {
            // A folder in place of the file is reported in the same words as a file that is gone.
            EXPECT_EQ(error, QStringLiteral("The file %1 is missing.").arg(s("c.txt")));
            EXPECT_FALSE(QFile::exists(iso + QStringLiteral(".part")));
        }
        // Clears the folder of the last round; a plain file or a missing path is left as it is.
        QDir(s("c.txt")).removeRecursively();
        QFile::remove(iso);
    }
}

// Goes through choosing a device and reading its medium, then burns a project and compares the
// disc with an image file made from the same project.
TEST(SimulatedBurner, DevicesMediaAndABurnThatMatchesTheImage)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    Sources s;
    SimulatedDiscBurner burner;
    Ends ends(burner);
    const QString images = MakeTempDir(QStringLiteral("media"));
    burner.SetImageFolder(images);
    burner.AddDevice({QStringLiteral("E"), QStringLiteral(" SIMUL "), QStringLiteral("DVD Writer"),
                      CapWriteCdR | CapWriteDvdR, {{8, 11080}, {16, 22160}}});
    burner.AddDevice({QStringLiteral("F"), QStringLiteral("READER"), QStringLiteral("DVD-ROM"), 0, {}});
    // Only E gets a medium, so F reports "not ready" below. F was also added without write
    // capabilities or speeds.
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("DVD-R"), 4.7e9, 0, 4.7e9});
    ASSERT_EQ(burner.DeviceCount(), 2);
    EXPECT_EQ(burner.DeviceName(0).left(1), QStringLiteral("E"));
    // Drive letters are matched whatever their capitals and reported as they were added. A letter
    // that belongs to no device, as Q below, leaves no device chosen.
    burner.SetDevice(QStringLiteral("f"));
    EXPECT_EQ(burner.Device(), QStringLiteral("F"));
    EXPECT_EQ(burner.GetDeviceCapabilities(), 0);
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumNotReady);
    burner.SetDevice(QStringLiteral("Q"));
    EXPECT_EQ(burner.Device(), QString());
    burner.SetDevice(QStringLiteral("E"));
    EXPECT_EQ(burner.GetMediumInfoType(), QStringLiteral("DVD-R"));
    EXPECT_EQ(burner.GetSpeedNo(), 2);
    // The result is the larger second number of the two speed entries, 22160, and not the 16 it is
    // paired with.
    EXPECT_EQ(burner.GetMaxBurnSpeed(), 22160);

    FillDataProject(burner, s);
    const QString iso = MakeTempDir(QStringLiteral("iso")) + QStringLiteral("/image.iso");
    // The image file is made first, from the same project and under the same fixed time, so the
    // burned disc can be compared with it byte by byte.
    burner.PrepareToWriteImage();
    burner.WriteImage(iso);
    ASSERT_EQ(ends.Done(), QString());

    burner.PrepareToBurn();
    ASSERT_EQ(burner.GetLastError(), 0);
    QSignalSpy finalize(&burner, &DiscBurner::FinalizeEvent);
    burner.Burn();
    ASSERT_EQ(burner.GetLastError(), 0);
    ASSERT_EQ(ends.Done(), QString());
    EXPECT_EQ(finalize.size(), 1);
    EXPECT_EQ(ReadBytes(burner.ImagePath(QStringLiteral("E"))), ReadBytes(iso));
    // A finished burn uses up the medium: it turns from blank to closed and has no free space
    // left, although the image is far smaller than the disc.
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumClosed);
    EXPECT_EQ(burner.GetMediumInfoFreeSize(), 0);
    EXPECT_EQ(burner.BurnCount(), 1);
}

// One burner goes through a row of failures, each starting from the state the last one left. Every
// end must be taken before the next job, as Done() returns the oldest one.
TEST(SimulatedBurner, FailuresFullDiscsAndAbort)
{
    Sources s;
    SimulatedDiscBurner burner;
    Ends ends(burner);
    burner.SetImageFolder(MakeTempDir(QStringLiteral("media")));
    burner.AddDevice({QStringLiteral("E"), QStringLiteral("SIMUL"), QStringLiteral("W"), CapWriteDvdR, {}});
    // Far too small on purpose. The files are only 5029 bytes, but an ISO 9660 image begins with
    // 32768 bytes of system area, so no image fits into 20000.
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("CD-R"), 20000, 0, 20000});
    burner.SetDevice(QStringLiteral("E"));
    FillDataProject(burner, s);

    burner.PrepareToBurn();
    burner.Burn();
    EXPECT_TRUE(ends.Done().startsWith(QStringLiteral("The disc is full")));
    // A disc found too small is not used up and still counts as blank.
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumBlank);

    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("DVD-R"), 4.7e9, 0, 4.7e9});
    burner.FailNextBurn(QStringLiteral("Write error"));
    burner.PrepareToBurn();
    burner.Burn();
    EXPECT_EQ(ends.Done(), QStringLiteral("Write error"));

    // A failed prepare leaves nothing to burn, so the Burn() after it is refused with
    // BurnerNotPrepared.
    burner.FailNextPrepare(BurnerDriveFailed);
    burner.PrepareToBurn();
    EXPECT_EQ(burner.GetLastError(), BurnerDriveFailed);
    burner.Burn();
    EXPECT_EQ(burner.GetLastError(), BurnerNotPrepared);

    burner.SetCallDelayMs(3000);
    burner.PrepareToBurn();
    QElapsedTimer t;
    t.start();
    burner.Burn();
    // The call returns without waiting for the drive's 3 s.
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(burner.Busy());
    // Preparing while a job runs is refused, and the running job must not be disturbed by it: it
    // still gives its own end below.
    burner.PrepareToBurn();
    EXPECT_EQ(burner.GetLastError(), BurnerBusy);
    burner.Abort();
    // Ends are taken in order, so this also shows that neither the refused Burn() nor the refused
    // prepare sent an end of its own.
    EXPECT_EQ(ends.Done(), QStringLiteral("The burn was stopped."));
    // The time runs from just before Burn(). Less than 2900 ms shows that the stop cut the 3000 ms
    // delay short and did not wait it out.
    EXPECT_LT(t.elapsed(), 2900);
    // Full, failed, refused and stopped burns all leave the count alone.
    EXPECT_EQ(burner.BurnCount(), 0);
}

// A new medium must not be seen at once, and neither setting nor asking may hold up the caller.
TEST(SimulatedBurner, MediumChangesArriveAfterTheCallDelayWithoutBlocking)
{
    SimulatedDiscBurner burner;
    burner.AddDevice({QStringLiteral("E"), QStringLiteral("SIMUL"), QStringLiteral("W"), CapWriteDvdR, {}});
    burner.SetDevice(QStringLiteral("E"));
    burner.SetCallDelayMs(3000);
    QElapsedTimer t;
    t.start();
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("DVD+RW"), 4.7e9, 0, 4.7e9});
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumNotReady);
    EXPECT_LT(t.elapsed(), 1000);
    // The change is delivered through the event loop, so the loop has to run while the status is
    // polled. After 15 seconds it gives up, and the check below reports the failure.
    while (burner.GetMediumInfoStatus() != MediumBlank && t.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumBlank);
    // Qt lets a coarse timer be off by 5 percent, which makes 2850 ms out of 3000, so 2500 leaves
    // room and still proves the wait.
    EXPECT_GE(t.elapsed(), 2500); // a coarse timer may fire a little early
}

// Does with the libburn burner and a file as its drive what the simulated burner is tested for:
// the bytes on the drive must be those of the image file.
TEST(LibburnBurner, AFileDriveGetsTheSameBytesAsTheIsoFile)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    Sources s;
    const QString out = MakeTempDir(QStringLiteral("stdio"));
    const QString iso = out + QStringLiteral("/image.iso");
    const QString disc = out + QStringLiteral("/drive.img");
    LibburnDiscBurner burner(false);
    Ends ends(burner);
    // The short type keeps the disc's family and drops the recording mode behind it. A name that
    // is short already comes back unchanged.
    EXPECT_EQ(LibburnDiscBurner::ShortMediumType(QStringLiteral("DVD-R sequential recording"), 0x11), QStringLiteral("DVD-R"));
    EXPECT_EQ(LibburnDiscBurner::ShortMediumType(QStringLiteral("DVD-RW restricted overwrite"), 0x13), QStringLiteral("DVD-RW"));
    EXPECT_EQ(LibburnDiscBurner::ShortMediumType(QStringLiteral("CD-R"), 0x09), QStringLiteral("CD-R"));
    const QString letter = burner.AddPseudoDrive(disc);
    ASSERT_EQ(letter, QStringLiteral("E"));
    ASSERT_EQ(burner.DeviceCount(), 1);
    burner.SetDevice(letter);
    // Capabilities are bit flags, so the one asked for is masked out and others may be set.
    EXPECT_NE(burner.GetDeviceCapabilities() & CapWriteDvdR, 0);
    // The medium is asked about only after the drive's thread has finished its work.
    burner.WaitForDriveThread();
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumBlank);
    EXPECT_TRUE(burner.GetMediumInfoType().contains(QStringLiteral("RW")));
    EXPECT_GT(burner.GetMediumInfoFreeSize(), 1e6);

    FillDataProject(burner, s);
    burner.PrepareToWriteImage();
    burner.WriteImage(iso);
    ASSERT_EQ(ends.Done(), QString());
    burner.PrepareToBurn();
    ASSERT_EQ(burner.GetLastError(), 0);
    QElapsedTimer t;
    t.start();
    burner.Burn();
    // Burn() only starts the job; the writing goes on behind it and its end comes through Ends.
    EXPECT_LT(t.elapsed(), 1000);
    ASSERT_EQ(burner.GetLastError(), 0);
    ASSERT_EQ(ends.Done(), QString());
    const QByteArray image = ReadBytes(iso);
    ASSERT_FALSE(image.isEmpty());
    // Contents and length are checked apart, so a failure tells wrong data from extra bytes behind
    // a correct image. Together they mean the two files are equal.
    EXPECT_EQ(ReadBytes(disc).left(image.size()), image);
    EXPECT_EQ(ReadBytes(disc).size(), image.size());
}

namespace {

// A short movie made by ffmpeg for the given target ("ntsc-vcd", "ntsc-dvd"),
// with its sound at another rate when one is given.
QString MakeMovie(const QString& folder, const QString& target, int seconds, int audioRate = 0)
{
    // Target and rate are part of the name, so variants made in one folder don't overwrite each
    // other: "movie-ntsc-vcd0.mpg" beside "movie-ntsc-vcd48000.mpg".
    const QString path = folder + QStringLiteral("/movie-") + target + QString::number(audioRate) + QStringLiteral(".mpg");
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=352x240:rate=30000/1001"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440"),
                     QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-target"), target};
    // Stands behind -target, so it replaces the sound rate the target has set, such as 44100 Hz
    // for a Video CD.
    if (audioRate > 0)
        args << QStringLiteral("-ar") << QString::number(audioRate);
    args << path;
    int rc = -1;
    const QString log = RunTool(QStringLiteral("ffmpeg"), args, &rc);
    // EXPECT and not ASSERT, because a function that returns a value can't use ASSERT. The path is
    // returned even when ffmpeg failed.
    EXPECT_EQ(rc, 0) << log.toStdString();
    return path;
}

// Waits for the examination that adding a movie started, then prepares the burn. Returns the
// refusal, or an empty text when the burner is ready for Burn(). Callers can still read the code
// of the prepare from GetLastError().
QString WaitScan(DiscBurner& burner, Ends& ends)
{
    EXPECT_TRUE(ends.Scanned());
    burner.PrepareToBurn();
    return burner.GetLastError() == 0 ? QString() : burner.ErrorText(burner.GetLastError());
}

} // namespace

// Takes a real movie through examination, burn and reading by vcd-info, then gives the same burner
// a file that is no movie.
TEST(SimulatedBurner, AVideoCdIsMadeByVcdimagerAndRead)
{
    const QString work = MakeTempDir(QStringLiteral("vcd"));
    const QString movie = MakeMovie(work, QStringLiteral("ntsc-vcd"), 10);
    SimulatedDiscBurner burner;
    Ends ends(burner);
    burner.SetImageFolder(work);
    burner.AddDevice({QStringLiteral("E"), QStringLiteral("SIMUL"), QStringLiteral("W"), CapWriteCdR, {}});
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("CD-R"), 7.3e8, 0, 7.3e8});
    burner.SetDevice(QStringLiteral("E"));
    burner.ResetProject();
    burner.SetProjectType(ProjectVideoCd);
    // Connected before the movie is added, so that no progress report of the examination is
    // missed.
    QSignalSpy scanned(&burner, &DiscBurner::ScanProgress);
    burner.AddFile(movie, QStringLiteral("\\"), QString(), 1, 0);
    // Adding succeeds before the movie is judged. A refusal shows only in the prepare that
    // WaitScan makes after the examination.
    ASSERT_EQ(burner.GetLastError(), 0);
    ASSERT_EQ(WaitScan(burner, ends), QString());
    EXPECT_FALSE(scanned.isEmpty());
    burner.Burn();
    ASSERT_EQ(ends.Done(), QString());
    int rc = -1;
    // vcd-info reads the disc through the cue sheet, which has the image's path with another
    // ending.
    const QString info = RunTool(QStringLiteral("vcd-info"),
                                 {QStringLiteral("--cue-file=") + burner.ImagePath(QStringLiteral("E"), QStringLiteral(".cue"))}, &rc);
    EXPECT_EQ(rc, 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("VCD"))) << info.toStdString();

    // A file that is no Video CD movie: vcdimager's refusal is the error.
    const QString bad = work + QStringLiteral("/notamovie.mpg");
    WriteBytes(bad, QByteArray(100000, 'x'));
    burner.ResetProject();
    burner.SetProjectType(ProjectVideoCd);
    burner.AddFile(bad, QStringLiteral("\\"), QString(), 1, 0);
    const QString refusal = WaitScan(burner, ends);
    EXPECT_FALSE(refusal.isEmpty());
    // This is the code left by the prepare inside WaitScan.
    EXPECT_EQ(burner.GetLastError(), BurnerImageFailed);
}

// vcdimager makes an image of these and only warns; a player would show no
// picture or play no sound, so the examination refuses them.
TEST(SimulatedBurner, AMovieOfTheWrongStreamOrSoundRateIsNoVideoCdMovie)
{
    const QString work = MakeTempDir(QStringLiteral("vcdcheck"));
    struct Case {
        int type;
        const char* target;
        int audioRate;
        const char* refusal; // empty: taken
    } cases[] = {
        {ProjectVideoCd, "ntsc-vcd", 0, ""},
        {ProjectVideoCd, "ntsc-svcd", 0, "The movie is not a Video CD movie: this VCD type should not contain MPEG2 streams."},
        {ProjectVideoCd, "ntsc-vcd", 48000,
         "The movie is not a Video CD movie: audio stream #0 has sampling frequency 48000 Hz (should be 44100 Hz)."},
        {ProjectSuperVideoCd, "ntsc-svcd", 0, ""},
        {ProjectSuperVideoCd, "ntsc-vcd", 0,
         "The movie is not a Super Video CD movie: this VCD type should not contain MPEG1 streams."},
    };
    SimulatedDiscBurner burner;
    Ends ends(burner);
    burner.AddDevice({QStringLiteral("E"), QStringLiteral("SIMUL"), QStringLiteral("W"), CapWriteCdR, {}});
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("CD-R"), 7.3e8, 0, 7.3e8});
    burner.SetDevice(QStringLiteral("E"));
    for (const Case& c : cases) {
        const QString movie = MakeMovie(work, QString::fromLatin1(c.target), 2, c.audioRate);
        burner.ResetProject();
        burner.SetProjectType(c.type);
        burner.AddFile(movie, QStringLiteral("\\"), QString(), 1, 0);
        ASSERT_EQ(burner.GetLastError(), 0);
        const QString refusal = WaitScan(burner, ends);
        // Looks at the first character: an empty text ends at once and means that the movie must
        // be taken.
        if (*c.refusal) {
            // The full message is the burner's general sentence followed by the reason for this
            // movie.
            EXPECT_EQ(refusal, QStringLiteral("The disc image could not be made. ") + QString::fromLatin1(c.refusal))
                << c.target << " " << c.audioRate;
            EXPECT_EQ(burner.GetLastError(), BurnerImageFailed);
        } else {
            EXPECT_EQ(refusal, QString()) << c.target;
        }
    }
}

// Builds a small DVD-Video folder with real tools, burns it as a UDF project and reads the result
// with both a UDF and an ISO 9660 reader.
TEST(SimulatedBurner, AVideoDvdFolderBecomesAUdfDisc)
{
    const QString work = MakeTempDir(QStringLiteral("dvd"));
    const QString movie = MakeMovie(work, QStringLiteral("ntsc-dvd"), 2);
    const QString dvd = work + QStringLiteral("/DVD");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // dvdauthor takes the video standard from this variable, so it is set for the child process
    // only.
    env.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("NTSC"));
    // Two runs, in this order: the first adds the movie as a title, the second writes the disc's
    // table of contents, VIDEO_TS.IFO, over the titles already there.
    for (const QStringList& args : {QStringList{QStringLiteral("-o"), dvd, QStringLiteral("-t"), movie},
                                    QStringList{QStringLiteral("-o"), dvd, QStringLiteral("-T")}}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("dvdauthor"), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    SimulatedDiscBurner burner;
    Ends ends(burner);
    burner.SetImageFolder(work);
    burner.AddDevice({QStringLiteral("E"), QStringLiteral("SIMUL"), QStringLiteral("W"), CapWriteDvdR, {}});
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("DVD+R"), 4.7e9, 0, 4.7e9});
    burner.SetDevice(QStringLiteral("E"));
    burner.ResetProject();
    burner.SetProjectType(ProjectUdfIso);
    burner.Options().volumeLabel = QStringLiteral("CORVANTA");
    // The added folder keeps its own name below the given parent, so the project holds VIDEO_TS at
    // its root.
    burner.AddFolder(dvd + QStringLiteral("/VIDEO_TS"), QStringLiteral("\\"), QStringLiteral("*.*"), 63, 0, 2);
    ASSERT_EQ(burner.GetLastError(), 0);
    EXPECT_EQ(burner.Project().Folders(), QStringList{QStringLiteral("VIDEO_TS")});
    // Only a lower bound, as the number of files is dvdauthor's choice.
    EXPECT_GE(burner.Project().Files().size(), 3);
    burner.PrepareToBurn();
    burner.Burn();
    ASSERT_EQ(ends.Done(), QString());
    int rc = -1;
    const QString udf = RunTool(QStringLiteral("udfinfo"), {burner.ImagePath(QStringLiteral("E"))}, &rc);
    EXPECT_EQ(rc, 0) << udf.toStdString();
    EXPECT_TRUE(udf.contains(QStringLiteral("CORVANTA"))) << udf.toStdString();
    // The same image is read a second time as ISO 9660, which shows that one disc serves both file
    // systems.
    const QString listing = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-i"), burner.ImagePath(QStringLiteral("E")),
                                                               QStringLiteral("-f")});
    EXPECT_TRUE(listing.contains(QStringLiteral("/VIDEO_TS/VIDEO_TS.IFO"))) << listing.toStdString();
}

// The caption the burn window shows is what the image holds: either UDF
// type gives a disc that both a UDF and an ISO 9660 reader read.
TEST(DiscImage, TheFileSystemCaptionSaysWhatTheImageHolds)
{
    Sources s;
    for (const int type : {int(ProjectUdf), int(ProjectUdfIso)}) {
        DiscProject p;
        p.Reset(type);
        ASSERT_EQ(p.AddFile(s("a.txt"), QStringLiteral("\\"), QString(), false), BurnerOk);
        const QString out = MakeTempDir(QStringLiteral("udfkind")) + QStringLiteral("/disc.iso");
        ImageJob job;
        job.volumeLabel = QStringLiteral("CORVANTA");
        ASSERT_EQ(WriteUdfImage(p, job, out), QString());
        int udfRc = -1;
        const QString udf = RunTool(QStringLiteral("udfinfo"), {out}, &udfRc);
        int isoRc = -1;
        const QString iso = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-i"), out, QStringLiteral("-f")}, &isoRc);
        // Both tools must succeed and the ISO 9660 side must list the file. Capitals are ignored
        // because plain ISO 9660 names are in upper case.
        const bool bridge = udfRc == 0 && isoRc == 0 && iso.contains(QStringLiteral("A.TXT"), Qt::CaseInsensitive);
        EXPECT_EQ(FileSystemCaption(type), bridge ? QStringLiteral("UDF/ISO") : QStringLiteral("UDF"))
            << type << udf.toStdString() << iso.toStdString();
    }
    // A plain data project has no file system caption at all.
    EXPECT_EQ(FileSystemCaption(ProjectData), QString());
}

// The names reach genisoimage as UTF-8 bytes whatever the locale; a C
// locale must not turn them into something else on the disc.
TEST(DiscImage, UdfNamesOutsideAsciiSurviveACLocale)
{
    // All these letters exist in ISO 8859-1, which the checks below rely on when they compare the
    // name as one byte per character.
    const QString name = QStringLiteral("Gr\u00f6\u00dfe \u00f1and\u00fa.txt");
    const QString src = MakeTempDir(QStringLiteral("udfnames"));
    WriteBytes(src + QLatin1Char('/') + name, "hi");
    DiscProject p;
    p.Reset(ProjectUdf);
    ASSERT_EQ(p.AddFile(src + QLatin1Char('/') + name, QStringLiteral("\\"), QString(), false), BurnerOk);
    const QString out = MakeTempDir(QStringLiteral("udfnames")) + QStringLiteral("/disc.iso");
    // Child processes inherit the environment, so the locale set here reaches the tool that makes
    // the image.
    const QByteArray locale = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    ImageJob job;
    const QString error = WriteUdfImage(p, job, out);
    // Put back before the error is checked: a failed ASSERT leaves the test at once, and the C
    // locale would stay in force for the tests after it.
    qputenv("LC_ALL", locale);
    ASSERT_EQ(error, QString());
    // isoinfo shows the Joliet names in ISO 8859-1.
    QProcess isoinfo;
    isoinfo.start(QStringLiteral("isoinfo"), {QStringLiteral("-i"), out, QStringLiteral("-J"), QStringLiteral("-f")});
    ASSERT_TRUE(isoinfo.waitForFinished(60000));
    EXPECT_EQ(QString::fromLatin1(isoinfo.readAllStandardOutput()).trimmed(), QLatin1Char('/') + name);
    // The UDF file identifier: 8-bit OSTA characters after their mark.
    const QByteArray image = ReadBytes(out);
    EXPECT_TRUE(image.contains(QByteArray(QByteArray(1, 8) + name.toLatin1()))) << "no UDF name in ISO 8859-1";
}

TEST(DiscImage, AStoppedUdfMakeKillsTheToolAndLeavesNoImage)
{
    Sources s;
    DiscProject p;
    p.Reset(ProjectUdfIso);
    ASSERT_EQ(p.AddFile(s("a.txt"), QStringLiteral("\\"), QString(), false), BurnerOk);
    const QString out = MakeTempDir(QStringLiteral("udf")) + QStringLiteral("/disc.iso");
    // The flag is set before the call, so the make has to stop however fast the tool is.
    std::atomic<bool> stop{true};
    ImageJob job;
    // The job holds a pointer to the flag, so clearing `stop` below is enough to use the same job
    // again.
    job.aborted = &stop;
    EXPECT_EQ(WriteUdfImage(p, job, out), QStringLiteral("Stopped by the user."));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral(".part")));
    stop = false;
    // A second make with the same project and path must succeed, so the stopped one left nothing
    // behind that stands in its way.
    EXPECT_EQ(WriteUdfImage(p, job, out), QString());
    EXPECT_TRUE(QFile::exists(out));
}
