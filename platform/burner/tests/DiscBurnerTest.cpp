#include "DiscImageMaker.h"
#include "FakeClock.h"
#include "LibburnDiscBurner.h"
#include "SimulatedDiscBurner.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTimeZone>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::MakeTempDir;
using cv::testing::ReadBytes;
using cv::testing::WriteBytes;

namespace {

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

QStringList Lines(const QString& text)
{
    QStringList out = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : out)
        l = l.trimmed();
    out.removeAll(QString());
    out.sort();
    return out;
}

// A small source tree: a start script, a picture, two project folders.
struct Sources {
    QString dir = MakeTempDir(QStringLiteral("src"));
    Sources()
    {
        WriteBytes(dir + QStringLiteral("/autorun.sh"), "#!/bin/sh\necho hi\n");
        QFile::setPermissions(dir + QStringLiteral("/autorun.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        WriteBytes(dir + QStringLiteral("/Family Picture.jpg"), QByteArray(5000, 'j'));
        WriteBytes(dir + QStringLiteral("/a.txt"), "first");
        WriteBytes(dir + QStringLiteral("/b.txt"), "second");
    }
    QString operator()(const char* name) const { return dir + QLatin1Char('/') + QLatin1String(name); }
};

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
    burner.AddFile(s("Family Picture.jpg"), QStringLiteral("\\Files\\A"), QString(), 0, 0);
    burner.AddFile(s("a.txt"), QStringLiteral("\\Files\\A"), QStringLiteral("a.txt"), 0, 0);
    burner.AddFile(s("b.txt"), QStringLiteral("\\Files\\B"), QStringLiteral("b.txt"), 0, 0);
    ASSERT_EQ(burner.GetLastError(), 0);
}

QString WaitDone(DiscBurner& burner, int timeoutMs = 60000)
{
    QSignalSpy done(&burner, &DiscBurner::BurnDoneEvent);
    EXPECT_TRUE(done.wait(timeoutMs));
    return done.isEmpty() ? QStringLiteral("<no end>") : done.front().front().toString();
}

} // namespace

TEST(DiscProject, PathsAreCheckedAndFoldersMustExist)
{
    Sources s;
    DiscProject p;
    p.Reset(ProjectData);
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
    EXPECT_EQ(p.Folders(), (QStringList{QStringLiteral("Files"), QStringLiteral("Files/A")}));
    EXPECT_EQ(p.AddFile(s("a.txt"), QStringLiteral("\\Nowhere"), QString(), false), BurnerNoParent);
    EXPECT_EQ(p.AddFile(s("gone.txt"), QStringLiteral("\\"), QString(), false), BurnerSourceMissing);
    EXPECT_EQ(p.AddFile(s("a.txt"), QStringLiteral("\\Files\\A\\"), QString(), false), BurnerOk);
    EXPECT_EQ(p.AddFile(s("b.txt"), QStringLiteral("\\Files\\A"), QStringLiteral("A.TXT"), false), BurnerAlreadyExists);
    EXPECT_EQ(p.ContentBytes(), 5);
}

TEST(DiscImage, IsoHoldsTheProjectWithJolietRockRidgeAndModes)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    Sources s;
    SimulatedDiscBurner burner;
    FillDataProject(burner, s);
    const QString out = MakeTempDir(QStringLiteral("iso"));
    const QString iso = out + QStringLiteral("/image.iso");
    burner.PrepareToWriteImage();
    ASSERT_EQ(burner.GetLastError(), 0);
    QSignalSpy progress(&burner, &DiscBurner::ProcessEvent);
    burner.WriteImage(iso);
    ASSERT_EQ(burner.GetLastError(), 0);
    ASSERT_EQ(WaitDone(burner), QString());
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.back().front().toFloat(), 100.0f);

    const QStringList expected{QStringLiteral("'/Files/A/Family Picture.jpg'"), QStringLiteral("'/Files/A/a.txt'"),
                               QStringLiteral("'/Files/B/b.txt'"), QStringLiteral("'/autorun.sh'")};
    EXPECT_EQ(Lines(RunTool(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-find"),
                                                     QStringLiteral("/"), QStringLiteral("-type"), QStringLiteral("f")}))
                  .filter(QRegularExpression(QStringLiteral("^'/"))),
              expected);
    const QString joliet = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-i"), iso, QStringLiteral("-l"), QStringLiteral("-J")});
    EXPECT_TRUE(joliet.contains(QStringLiteral("Family Picture.jpg"))) << joliet.toStdString();
    EXPECT_TRUE(joliet.contains(QStringLiteral("Directory listing of /Files/B/")));
    const QString pvd = RunTool(QStringLiteral("isoinfo"), {QStringLiteral("-i"), iso, QStringLiteral("-d")});
    EXPECT_TRUE(pvd.contains(QStringLiteral("Volume id: CORVANTA"))) << pvd.toStdString();
    const QString modes = RunTool(QStringLiteral("xorriso"), {QStringLiteral("-indev"), iso, QStringLiteral("-lsl"), QStringLiteral("/autorun.sh")});
    EXPECT_TRUE(modes.contains(QStringLiteral("-rwxr-xr-x"))) << modes.toStdString();

    // The same project at the same time is the same image.
    const QString again = out + QStringLiteral("/again.iso");
    burner.PrepareToWriteImage();
    burner.WriteImage(again);
    ASSERT_EQ(WaitDone(burner), QString());
    EXPECT_EQ(ReadBytes(iso), ReadBytes(again));
}

TEST(DiscImage, AFileGoneAfterAddingFailsWithoutAnImage)
{
    Sources s;
    SimulatedDiscBurner burner;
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
    EXPECT_FALSE(WaitDone(burner).isEmpty());
    EXPECT_FALSE(QFile::exists(iso));
    EXPECT_FALSE(QFile::exists(iso + QStringLiteral(".part")));
}

TEST(SimulatedBurner, DevicesMediaAndABurnThatMatchesTheImage)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    Sources s;
    SimulatedDiscBurner burner;
    const QString images = MakeTempDir(QStringLiteral("media"));
    burner.SetImageFolder(images);
    burner.AddDevice({QStringLiteral("E"), QStringLiteral(" SIMUL "), QStringLiteral("DVD Writer"),
                      CapWriteCdR | CapWriteDvdR, {{8, 11080}, {16, 22160}}});
    burner.AddDevice({QStringLiteral("F"), QStringLiteral("READER"), QStringLiteral("DVD-ROM"), 0, {}});
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("DVD-R"), 4.7e9, 0, 4.7e9});
    ASSERT_EQ(burner.DeviceCount(), 2);
    EXPECT_EQ(burner.DeviceName(0).left(1), QStringLiteral("E"));
    burner.SetDevice(QStringLiteral("f"));
    EXPECT_EQ(burner.Device(), QStringLiteral("F"));
    EXPECT_EQ(burner.GetDeviceCapabilities(), 0);
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumNotReady);
    burner.SetDevice(QStringLiteral("Q"));
    EXPECT_EQ(burner.Device(), QString());
    burner.SetDevice(QStringLiteral("E"));
    EXPECT_EQ(burner.GetMediumInfoType(), QStringLiteral("DVD-R"));
    EXPECT_EQ(burner.GetSpeedNo(), 2);
    EXPECT_EQ(burner.GetMaxBurnSpeed(), 22160);

    FillDataProject(burner, s);
    const QString iso = MakeTempDir(QStringLiteral("iso")) + QStringLiteral("/image.iso");
    burner.PrepareToWriteImage();
    burner.WriteImage(iso);
    ASSERT_EQ(WaitDone(burner), QString());

    burner.PrepareToBurn();
    ASSERT_EQ(burner.GetLastError(), 0);
    QSignalSpy finalize(&burner, &DiscBurner::FinalizeEvent);
    burner.Burn();
    ASSERT_EQ(burner.GetLastError(), 0);
    ASSERT_EQ(WaitDone(burner), QString());
    EXPECT_EQ(finalize.size(), 1);
    EXPECT_EQ(ReadBytes(burner.ImagePath(QStringLiteral("E"))), ReadBytes(iso));
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumClosed);
    EXPECT_EQ(burner.GetMediumInfoFreeSize(), 0);
    EXPECT_EQ(burner.BurnCount(), 1);
}

TEST(SimulatedBurner, FailuresFullDiscsAndAbort)
{
    Sources s;
    SimulatedDiscBurner burner;
    burner.SetImageFolder(MakeTempDir(QStringLiteral("media")));
    burner.AddDevice({QStringLiteral("E"), QStringLiteral("SIMUL"), QStringLiteral("W"), CapWriteDvdR, {}});
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("CD-R"), 20000, 0, 20000});
    burner.SetDevice(QStringLiteral("E"));
    FillDataProject(burner, s);

    burner.PrepareToBurn();
    burner.Burn();
    EXPECT_TRUE(WaitDone(burner).startsWith(QStringLiteral("The disc is full")));
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumBlank);

    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("DVD-R"), 4.7e9, 0, 4.7e9});
    burner.FailNextBurn(QStringLiteral("Write error"));
    burner.PrepareToBurn();
    burner.Burn();
    EXPECT_EQ(WaitDone(burner), QStringLiteral("Write error"));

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
    EXPECT_LT(t.elapsed(), 100);
    EXPECT_TRUE(burner.Busy());
    burner.PrepareToBurn();
    EXPECT_EQ(burner.GetLastError(), BurnerBusy);
    burner.Abort();
    EXPECT_EQ(WaitDone(burner), QStringLiteral("The burn was stopped."));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(burner.BurnCount(), 0);
}

TEST(SimulatedBurner, MediumChangesArriveAfterTheCallDelayWithoutBlocking)
{
    SimulatedDiscBurner burner;
    burner.AddDevice({QStringLiteral("E"), QStringLiteral("SIMUL"), QStringLiteral("W"), CapWriteDvdR, {}});
    burner.SetDevice(QStringLiteral("E"));
    burner.SetCallDelayMs(300);
    QElapsedTimer t;
    t.start();
    burner.SetMedium(QStringLiteral("E"), {MediumBlank, QStringLiteral("DVD+RW"), 4.7e9, 0, 4.7e9});
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumNotReady);
    EXPECT_LT(t.elapsed(), 100);
    while (burner.GetMediumInfoStatus() != MediumBlank && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumBlank);
    EXPECT_GE(t.elapsed(), 290);
}

TEST(LibburnBurner, AFileDriveGetsTheSameBytesAsTheIsoFile)
{
    FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    Sources s;
    const QString out = MakeTempDir(QStringLiteral("stdio"));
    const QString iso = out + QStringLiteral("/image.iso");
    const QString disc = out + QStringLiteral("/drive.img");
    LibburnDiscBurner burner(false);
    EXPECT_EQ(LibburnDiscBurner::ShortMediumType(QStringLiteral("DVD-R sequential recording"), 0x11), QStringLiteral("DVD-R"));
    EXPECT_EQ(LibburnDiscBurner::ShortMediumType(QStringLiteral("DVD-RW restricted overwrite"), 0x13), QStringLiteral("DVD-RW"));
    EXPECT_EQ(LibburnDiscBurner::ShortMediumType(QStringLiteral("CD-R"), 0x09), QStringLiteral("CD-R"));
    const QString letter = burner.AddPseudoDrive(disc);
    ASSERT_EQ(letter, QStringLiteral("E"));
    ASSERT_EQ(burner.DeviceCount(), 1);
    burner.SetDevice(letter);
    EXPECT_NE(burner.GetDeviceCapabilities() & CapWriteDvdR, 0);
    burner.WaitForDriveThread();
    EXPECT_EQ(burner.GetMediumInfoStatus(), MediumBlank);
    EXPECT_TRUE(burner.GetMediumInfoType().contains(QStringLiteral("RW")));
    EXPECT_GT(burner.GetMediumInfoFreeSize(), 1e6);

    FillDataProject(burner, s);
    burner.PrepareToWriteImage();
    burner.WriteImage(iso);
    ASSERT_EQ(WaitDone(burner), QString());
    burner.PrepareToBurn();
    ASSERT_EQ(burner.GetLastError(), 0);
    QElapsedTimer t;
    t.start();
    burner.Burn();
    EXPECT_LT(t.elapsed(), 100);
    ASSERT_EQ(burner.GetLastError(), 0);
    ASSERT_EQ(WaitDone(burner), QString());
    const QByteArray image = ReadBytes(iso);
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(ReadBytes(disc).left(image.size()), image);
    EXPECT_EQ(ReadBytes(disc).size(), image.size());
}
