/*
 * Checks AltDvdWriter from the drive list through to the finished write. Most tests use a fixture
 * with a simulated burner and a replaced process runner, so growisofs output is replayed and no
 * program is started; the last test runs the real tools against a file-backed drive. A write
 * reports through signals, which the tests gather into lists of codes and percents while Until()
 * runs the event loop. The end of a write is recognised by the done counter, and the code lists
 * are compared after that.
 */
#include "AltDvdWriter.h"
#include "FakeProcessRunner.h"
#include "LibburnDiscBurner.h"
#include "SimulatedDiscBurner.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

using namespace cv;

namespace {

// An unreadable file gives an empty list, not a failure, so a caller should check the number of
// lines before relying on them.
QStringList Transcript(const QString& name)
{
    QFile f(QStringLiteral(CV_BURNER_TEST_DATA "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Processes events between checks because the queued signals and timers the conditions depend on
// are delivered only that way; a plain sleep would wait in vain. The condition is tested before
// the clock, so one that already holds returns at once.
bool Until(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// A growisofs that runs until it is stopped.
class EndlessRunner final : public ProcessRunner {
public:
    // The previous runner is read in the initializer, before this one is installed, so that the
    // destructor can put it back for later tests. The object has to outlive any write that uses
    // it.
    EndlessRunner() : m_previous(&CurrentProcessRunner()) { SetProcessRunner(this); }
    ~EndlessRunner() override { SetProcessRunner(m_previous); }
    ProcessOutcome Run(const RunRequest&, const LineHandler& onLine, const std::atomic<bool>* stop) override
    {
        onLine(QStringLiteral("/dev/sr0: \"Current Write Speed\" is 4.1x1352KBps."));
        onLine(QStringLiteral("   1048576/104857600 ( 1.0%) @0.0x, remaining 5:12"));
        started = true;
        // Ends only through the stop flag; a caller that passes none would be held here forever.
        // The flag is looked at every 2 ms.
        while (!(stop && stop->load()))
            QThread::msleep(2);
        killed = true;
        ProcessOutcome out;
        out.started = true;
        return out;
    }
    // Atomic because Run() sets these while the test's own thread polls them.
    std::atomic<bool> started {false};
    std::atomic<bool> killed {false};

private:
    ProcessRunner* m_previous;
};

class AltWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        work = cv::testing::MakeTempDir("altdvd");
        // The folder has to exist for a write to get as far as the process; without it the write
        // ends with 7710, as one test below shows.
        QDir().mkpath(work + "/DVDBurnTemp/DVD/VIDEO_TS");
        input = work + "/DVDBurnTemp/DVD/VIDEO_TS";
        burner.AddDevice({"E", " SIMUL ", "DVD Writer", CapWriteDvdR | CapWriteDvdPlusR, {}});
        burner.SetMedium("E", {MediumBlank, "DVD+R", 4.7e9, 0, 4.7e9});
        // Queued, so the lambda runs in the test thread's event loop whichever thread emits the
        // signal, and the lists need no lock. The codes come in the second argument, the percents
        // in the third.
        QObject::connect(
            &writer, &AltDvdWriter::Message, &writer,
            [this](int message, int w, int l) {
                if (message == AltDvdWriter::StatusMessage)
                    codes << w;
                else if (message == AltDvdWriter::ProgressMessage)
                    percents << l;
            },
            Qt::QueuedConnection);
        QObject::connect(&writer, &AltDvdWriter::WriteDone, &writer, [this] { ++done; });
    }

    // Starts a write and returns without waiting for its end. A failing ASSERT leaves only this
    // helper, not the test that called it, which would then time out in Until().
    void Write()
    {
        writer.Obj_Input(0, input);
        ASSERT_TRUE(writer.Write(0, "E: SIMUL DVD Writer", 1, "", "MOVIE", "MYPUB", "MYPre"));
    }

    QString work, input;
    // Declared ahead of the writer, which is built on it and is therefore destroyed first.
    SimulatedDiscBurner burner;
    AltDvdWriter writer {burner};
    QList<int> codes, percents;
    int done = 0;
};

} // namespace

TEST_F(AltWriter, ReplaysAGrowisofsWriteAsStatusAndProgress)
{
    // The medium is seen after the simulated drive's delay.
    burner.SetDevice("E");
    // The fixture leaves the call delay at 0, so the disc was stored during SetUp and this holds
    // at the first check.
    ASSERT_TRUE(Until([&] { return burner.GetMediumInfoType() == "DVD+R"; }));
    FakeProcessRunner runner;
    const QStringList transcript = Transcript("growisofs-dvdplusr.txt");
    // Guards against a missing or shortened data file, which would otherwise show up only as
    // puzzling differences in the codes further down.
    ASSERT_EQ(transcript.size(), 15);
    runner.SetLines(transcript);
    ASSERT_EQ(runner.Runs().size(), 0);
    Write();
    ASSERT_TRUE(Until([&] { return done == 1; }));
    ASSERT_EQ(runner.Runs().size(), 1);
    const RunRequest run = runner.Runs().front();
    EXPECT_EQ(run.process.program, "growisofs");
    // The target is "/dev/sr0" because E is the first simulated drive. The source is the parent of
    // the VIDEO_TS folder that was passed to Obj_Input, and the three volume texts follow their
    // options in the order given to Write.
    EXPECT_EQ(run.process.arguments,
        (QStringList {"-dvd-compat", "-Z", "/dev/sr0", "-dvd-video", "-V", "MOVIE", "-publisher", "MYPUB", "-p",
            "MYPre", work + "/DVDBurnTemp/DVD"}));
    // 7410 is the writing code for the fixture's DVD+R; another medium type would put a different
    // code in this place.
    EXPECT_EQ(codes, (QList<int> {7020, 7410, 7900, 9000}));
    EXPECT_EQ(percents, (QList<int> {1, 12, 25, 50, 75, 100, 100}));
    EXPECT_FALSE(writer.Writing());
}

// Looks at the two static translations first and then at three failing writes on one writer. The
// done counter runs on from 1 to 3, while the codes are cleared between the writes.
TEST_F(AltWriter, TheWritingPhaseFollowsTheMediumAndFailuresTheirNearestCode)
{
    EXPECT_EQ(AltDvdWriter::WritingCode("DVD+RW"), 7380);
    EXPECT_EQ(AltDvdWriter::WritingCode("DVD+R"), 7410);
    EXPECT_EQ(AltDvdWriter::WritingCode("DVD+R DL"), 7410);
    EXPECT_EQ(AltDvdWriter::WritingCode("DVD-R"), 7330);
    EXPECT_EQ(AltDvdWriter::WritingCode("DVD-RW"), 7330);
    // A code of 0 marks a line that is a failure but names no cause of its own. The second write
    // below ends with just such a line and reports 7045.
    const struct {
        const char* line;
        int code;
    } failures[] = {
        {":-( unable to open64(\"/dev/sr0\",O_RDONLY): No medium found", 7660},
        {":-( /dev/sr0: media is not recognized as recordable DVD: 9", 7600},
        {":-( /dev/sr0: 2295104 blocks are free, 2400000 to be written!", 7850},
        {":-( unable to open64(\"/dev/sr0\",O_RDONLY): Device or resource busy", 7043},
        {":-( /dev/sr0: unable to proceed with recording: unable to unmount", 7043},
        {":-[ FLUSH CACHE failed with SK=3h/ASC=0Ch/ACQ=00h]: Input/output error", 7315},
        {"genisoimage: Unable to make a DVD-Video image.", 7710},
        {":-[ WRITE@LBA=1a0h failed with SK=3h/ASC=0Ch/ACQ=00h]: Input/output error", 0},
    };
    for (const auto& f : failures) {
        const AltDvdWriter::LineMeaning m = AltDvdWriter::Interpret(f.line, 7330);
        EXPECT_TRUE(m.failure) << f.line;
        EXPECT_EQ(m.code, f.code) << f.line;
    }
    // A warning must not count as a failure, or an ordinary write would be reported as broken.
    EXPECT_FALSE(AltDvdWriter::Interpret("Warning: Creating ISO-9660:1999 (version 2) filesystem.", 7330).failure);
    EXPECT_EQ(AltDvdWriter::Interpret("/dev/sr0: restarting DVD+RW format...", 7380).code, 7350);

    // A failed write: the cause's code last, no "Completed !".
    burner.SetDevice("E");
    FakeProcessRunner runner;
    runner.SetLines({":-( /dev/sr0: media is not recognized as recordable DVD: 9"});
    runner.SetOutcome({true, true, 1, {}, {}});
    Write();
    ASSERT_TRUE(Until([&] { return done == 1; }));
    EXPECT_EQ(codes, (QList<int> {7020, 7600}));

    // A write that cannot say why: the nearest general failure.
    codes.clear();
    runner.SetLines({":-[ WRITE@LBA=1a0h failed with SK=3h/ASC=0Ch/ACQ=00h]: Input/output error"});
    Write();
    ASSERT_TRUE(Until([&] { return done == 2; }));
    EXPECT_EQ(codes, (QList<int> {7020, 7045}));

    // No VIDEO_TS folder: nothing is run.
    codes.clear();
    QDir(input).removeRecursively();
    Write();
    ASSERT_TRUE(Until([&] { return done == 3; }));
    EXPECT_EQ(codes, (QList<int> {7020, 7710}));
    // Still the two runs from before: the third write was accepted by Write() and reported its
    // end, but stopped at the missing folder without starting a process.
    EXPECT_EQ(runner.Runs().size(), 2);
}

TEST_F(AltWriter, AbortKillsTheWriteAndSaysSoLast)
{
    EndlessRunner runner;
    Write();
    // Waiting for the runner makes sure the abort meets a running process and not a write that has
    // yet to start one.
    ASSERT_TRUE(Until([&] { return runner.started.load(); }));
    EXPECT_TRUE(writer.Writing());
    // A second write is refused while one runs.
    EXPECT_FALSE(writer.Write(0, "E: SIMUL DVD Writer", 1, "", "MOVIE", "MYPUB", "MYPre"));
    writer.Abort();
    ASSERT_TRUE(Until([&] { return done == 1; }));
    EXPECT_TRUE(runner.killed.load());
    // Stops the test here when no code came in, since front() and back() must not be called on an
    // empty list. The codes in between are left unchecked.
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_EQ(codes.front(), 7020);
    EXPECT_EQ(codes.back(), 9010);
    EXPECT_FALSE(codes.contains(9000));
}

// The buffers go in as eight strings of 260 spaces, as a caller with fixed-size text fields would
// pass them. The first three come back as drive names, the others stay blank and the extra text
// holds the number of drives.
TEST_F(AltWriter, OffersTheScannedDrivesAndDescribesTheirDiscs)
{
    burner.AddDevice({"F", "SIMUL", "Second", CapWriteDvdR, {}});
    burner.AddDevice({"G", "SIMUL", "Third", CapWriteDvdR, {}});
    QStringList buffers(8, QString(260, ' '));
    QString extra(260, ' ');
    writer.GetDevice(buffers, extra);
    ASSERT_EQ(buffers.size(), 8);
    EXPECT_EQ(buffers[0], "E: SIMUL DVD Writer");
    EXPECT_EQ(buffers[1], "F: SIMUL Second");
    EXPECT_EQ(buffers[2], "G: SIMUL Third");
    for (int i = 3; i < 8; ++i)
        EXPECT_TRUE(buffers[i].trimmed().isEmpty());
    EXPECT_EQ(extra, "3");

    // F was added without a medium, so its status is the default MediumNotReady.
    EXPECT_EQ(writer.GetDiscStatus("F: SIMUL Second"), "No disc");
    ASSERT_TRUE(Until([&] { return writer.GetDiscStatus("E: SIMUL DVD Writer").startsWith("DVD+R - blank"); }));
    // Megabytes of 1048576 bytes, rounded down: 4.7e9 / 1048576 is about 4482.3.
    EXPECT_EQ(writer.GetDiscStatus("E: SIMUL DVD Writer"), "DVD+R - blank, 4482 MB free");
    EXPECT_EQ(writer.GetDiscStatus(""), "No device");
    EXPECT_EQ(writer.GetDiscStatus("Q: gone"), "No device");
}

// Builds a one-second NTSC video DVD, writes it through the real growisofs into a file and reads
// the result back with isoinfo. It is skipped where one of the tools is absent.
TEST(AltWriterOnGrowisofs, AFileDriveGetsTheVideoDvdWithItsVolumeTexts)
{
    for (const char* tool : {"growisofs", "dvdauthor", "ffmpeg", "isoinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    const QString work = cv::testing::MakeTempDir("altdvd-real");
    const QString movie = work + "/movie.mpg";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=720x480:rate=30000/1001", "-f", "lavfi", "-i",
            "sine=frequency=440", "-t", "1", "-target", "ntsc-dvd", movie});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    const QString dvd = work + "/DVDBurnTemp/DVD";
    QDir().mkpath(work + "/DVDBurnTemp");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // dvdauthor needs to be told the video format, and the environment variable does so for both
    // runs.
    env.insert("VIDEO_FORMAT", "NTSC");
    // Two runs in this order: the first adds the movie as a title set, the second writes the
    // disc's table of contents over the title sets already there.
    for (const QStringList& args : {QStringList {"-o", dvd, "-t", movie}, QStringList {"-o", dvd, "-T"}}) {
        QProcess author;
        author.setProcessEnvironment(env);
        author.start("dvdauthor", args);
        ASSERT_TRUE(author.waitForFinished(60000));
        ASSERT_EQ(author.exitCode(), 0) << author.readAllStandardError().toStdString();
    }

    const QString disc = work + "/drive.img";
    {
        // Some machines refuse a plain file as the target (growisofs cannot
        // see that it is not mounted); the writer is then tried no further.
        QFile(work + "/probe.img").open(QIODevice::WriteOnly);
        QProcess probe;
        // The refusal looked for below may come on the error channel, so both channels are read as
        // one text.
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start("growisofs", {"-Z", work + "/probe.img", "-dvd-video", dvd});
        ASSERT_TRUE(probe.waitForFinished(120000));
        const QString said = QString::fromLocal8Bit(probe.readAll());
        // Only the refusal that mentions unmounting skips the test. Any other failure of the probe
        // lets it go on, and the writer's own result then decides.
        if (probe.exitCode() != 0 && said.contains("unmount"))
            GTEST_SKIP() << "growisofs writes no plain file here: " << said.trimmed().toStdString();
    }
    // Without a scan the machine's real drives stay out of it, and the file-backed drive gets the
    // first letter, "E".
    LibburnDiscBurner burner(false);
    const QString letter = burner.AddPseudoDrive(disc);
    ASSERT_EQ(letter, "E");
    // The address is the bare path without the "stdio:" prefix, which belongs to libburn;
    // growisofs is given a plain file name.
    EXPECT_EQ(burner.DeviceAddress("E"), disc);
    AltDvdWriter writer(burner);
    QList<int> codes;
    int done = 0;
    QObject::connect(
        &writer, &AltDvdWriter::Message, &writer,
        [&](int message, int w, int) {
            if (message == AltDvdWriter::StatusMessage)
                codes << w;
        },
        Qt::QueuedConnection);
    QObject::connect(&writer, &AltDvdWriter::WriteDone, &writer, [&] { ++done; });
    QStringList buffers;
    QString extra;
    writer.GetDevice(buffers, extra);
    writer.Obj_Input(0, dvd + "/VIDEO_TS");
    ASSERT_TRUE(writer.Write(0, buffers[0], 1, "", "MOVIE", "MYPUB", "MYPre"));
    ASSERT_TRUE(Until([&] { return done == 1; }, 120000));
    ASSERT_FALSE(codes.isEmpty());
    // On a mismatch the whole sequence of codes is printed, since the last one alone seldom tells
    // how far the write came.
    EXPECT_EQ(codes.back(), 9000) << QStringList([&] {
        QStringList t;
        for (int c : codes)
            t << QString::number(c);
        return t;
    }())
                                         .join(' ')
                                         .toStdString();

    QProcess info;
    info.start("isoinfo", {"-d", "-i", disc});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString volume = QString::fromLocal8Bit(info.readAllStandardOutput());
    // These three texts went in as the last arguments of Write, so finding them in the volume
    // descriptor shows that they reached the image.
    EXPECT_TRUE(volume.contains("Volume id: MOVIE")) << volume.toStdString();
    EXPECT_TRUE(volume.contains("Publisher id: MYPUB")) << volume.toStdString();
    EXPECT_TRUE(volume.contains("Data preparer id: MYPre")) << volume.toStdString();
    QProcess list;
    list.start("isoinfo", {"-f", "-i", disc});
    ASSERT_TRUE(list.waitForFinished(30000));
    // Finding the title's video file shows that the content was written too, not just the
    // descriptor.
    EXPECT_TRUE(QString::fromLocal8Bit(list.readAllStandardOutput()).contains("/VIDEO_TS/VTS_01_1.VOB"));
    // The drive is the burner's again.
    burner.SetDevice("E");
    // The medium queries read a cache that the drive thread fills, so its work has to be finished
    // before the status is asked for.
    burner.WaitForDriveThread();
    EXPECT_NE(burner.GetMediumInfoStatus(), MediumNotReady);
}
