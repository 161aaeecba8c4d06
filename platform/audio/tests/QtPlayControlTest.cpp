// The real play control on Qt Multimedia, playing through the tests' sound
// server; what it plays is measured at the sink's monitor.
#include "FfmpegPictures.h"
#include "PlayControl.h"
#include "QtPlayControl.h"
#include "SoundServer.h"
#include "TestEnvironment.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImage>
#include <QMediaDevices>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::DataPath;

// Qt's FFmpeg backend leaves the options it opens a decoder with; FFmpeg's
// libraries keep no frame pointers, so only the slower unwinder gets the
// stack of such an allocation past av_malloc to the plugin that the shared
// suppressions name (this executable alone pays for it).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

using cv::testing::RunEventsFor;
using cv::testing::WaitWithEvents;

struct EndCounter {
    explicit EndCounter(PlayControl& control)
    {
        QObject::connect(&control, &PlayControl::MediaEvent, [this](int code, qint32, qint32) {
            if (code == PlayControl::EventComplete)
                ++ends;
        });
    }
    int ends = 0;
};

class QtPlayControlOnTheServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(QMediaDevices::audioOutputs().isEmpty()) << "the sound server has no sink";
        control = QtPlayControl::Create();
        ASSERT_TRUE(control) << "no multimedia backend";
    }
    std::unique_ptr<PlayControl> control;
};

TEST_F(QtPlayControlOnTheServer, KnowsTheLengthFromItsOwnProbeAndRefusesWhatItCannotOpen)
{
    control->SetSourceFile(DataPath(QStringLiteral("tone1s.ogg")));
    EXPECT_NEAR(control->Duration(), 1.0, 0.001);
    EXPECT_EQ(control->State(), PlayControl::StateStopped);
    control->SetVolume(-2000);
    EXPECT_EQ(control->Volume(), -2000);
    control->SetSourceFile(DataPath(QStringLiteral("notasound.txt")));
    EXPECT_EQ(control->State(), PlayControl::StateNoMedia);
    EXPECT_EQ(control->Duration(), 0.0);
}

TEST_F(QtPlayControlOnTheServer, ProbesAndEndsOnce)
{
    EndCounter counter(*control);
    control->SetSourceFile(DataPath(QStringLiteral("tone1s.ogg")));
    EXPECT_NEAR(control->Duration() * 1000.0, 1000.0, 50.0);
    control->Run();
    EXPECT_TRUE(WaitWithEvents([&] { return counter.ends > 0; }));
    RunEventsFor(1000); // no second end follows
    EXPECT_EQ(counter.ends, 1);
    EXPECT_NE(control->State(), PlayControl::StateRunning);
    // Ended, it stands at the length; played again, from the start.
    EXPECT_NEAR(control->CurrentPosition(), control->Duration(), 0.001);
    control->Run();
    EXPECT_LT(control->CurrentPosition(), 0.5);
    EXPECT_TRUE(WaitWithEvents([&] { return counter.ends > 1; }));
    EXPECT_NEAR(control->CurrentPosition(), control->Duration(), 0.001);
    control->Stop();
    EXPECT_EQ(control->CurrentPosition(), 0.0);
}

// A known tone played at full volume and at -6 dB reaches the sink whole:
// its length and level at the monitor within 2 % of the file's.
TEST_F(QtPlayControlOnTheServer, AToneReachesTheSinkWithItsLengthAndLevel)
{
    const QString tone = cv::testing::MakeTempDir(QStringLiteral("tone")) + QStringLiteral("/tone.wav");
    ASSERT_TRUE(cv::testing::MakeTone(tone, 3.0, 440.0, 0.5));
    const cv::testing::ToneMeasure played = cv::testing::MeasureTone(tone);
    ASSERT_TRUE(played.ok) << played.report.toStdString();

    for (const auto& [volume, gain] : {std::pair {qint32(PlayControl::VolumeFull), 1.0}, std::pair {qint32(-600), 0.501187}}) {
        cv::testing::ToneMeasure heard;
        for (int attempt = 0; attempt < cv::testing::kMeasureAttempts; ++attempt) {
            EndCounter counter(*control);
            control->SetSourceFile(tone);
            control->SetVolume(volume);
            cv::testing::SinkRecording recording;
            ASSERT_TRUE(recording.Started());
            control->Run();
            ASSERT_TRUE(WaitWithEvents([&] { return counter.ends > 0; }));
            RunEventsFor(300);
            heard = cv::testing::MeasureTone(recording.Stop(), true);
            ASSERT_TRUE(heard.ok) << heard.report.toStdString();
            std::printf("volume %d: played %.3f s rms %.4f, heard %.3f s rms %.4f\n", volume, played.seconds,
                played.rms * gain, heard.seconds, heard.rms);
            if (cv::testing::Within(heard, played.seconds, played.rms * gain))
                break;
        }
        EXPECT_NEAR(heard.seconds, played.seconds, played.seconds * 0.02) << heard.report.toStdString();
        EXPECT_NEAR(heard.rms, played.rms * gain, played.rms * gain * 0.02) << heard.report.toStdString();
    }
}

// Video items of the usual sizes, in two sample formats, with square and
// wide samples, coded with the matrix of their size: the picture the
// control shows is ffmpeg's own decoding of the same frame at the same
// display shape, within 35 dB. Each clip holds one picture throughout, so
// any frame it shows is that frame.
TEST_F(QtPlayControlOnTheServer, AMoviesPicturesShowInTheirOwnColoursAndShape)
{
    struct Case {
        int width, height;
        const char* pixels;
        const char* sar; // a sample's width : height
        int shownWidth;
    };
    const Case cases[] = {
        {640, 480, "yuv420p", "1/1", 640},
        {720, 576, "yuv420p", "16/15", 768},
        {854, 480, "yuv420p", "1/1", 854},
        {1280, 720, "yuv420p", "1/1", 1280},
        {854, 480, "yuv422p", "1/1", 854},
        {720, 576, "yuv422p", "64/45", 1024},
        {1280, 720, "yuv422p", "1/1", 1280},
    };
    const QString folder = cv::testing::MakeTempDir(QStringLiteral("clips"));
    for (const Case& c : cases) {
        const QString name = QStringLiteral("%1x%2_%3").arg(c.width).arg(c.height).arg(c.pixels);
        SCOPED_TRACE(name.toStdString());
        const QString clip = folder + "/" + name + ".mp4";
        const QString reference = folder + "/" + name + ".png";
        const bool high = c.height >= 720;
        const QString matrix = high ? "bt709" : "smpte170m";
        const QString picture = QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=0.04").arg(c.width).arg(c.height);
        QString failed = cv::testing::RunFfmpeg({"-f", "lavfi", "-i", picture, "-vf",
            QStringLiteral("loop=loop=49:size=1:start=0,setsar=%1").arg(c.sar), "-c:v", "libx264", "-preset",
            "veryfast", "-crf", "18", "-pix_fmt", c.pixels, "-colorspace", matrix, "-color_primaries",
            high ? "bt709" : "smpte170m", "-color_trc", high ? "bt709" : "smpte170m", "-color_range", "tv", clip});
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        failed = cv::testing::RunFfmpeg({"-i", clip, "-frames:v", "1", "-vf",
            QStringLiteral("scale=%1:%2:flags=bicubic+accurate_rnd+full_chroma_int:in_color_matrix=%3:in_range=tv:"
                           "out_range=pc,format=rgb24")
                .arg(c.shownWidth)
                .arg(c.height)
                .arg(high ? "bt709" : "bt601"),
            reference});
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        const QImage expected(reference);
        ASSERT_FALSE(expected.isNull());

        control->SetSourceFile(clip);
        ASSERT_EQ(control->State(), PlayControl::StateStopped);
        control->Run();
        ASSERT_TRUE(WaitWithEvents([&] { return !control->CurrentFrame().isNull(); }));
        const QImage shown = control->CurrentFrame();
        control->Stop();
        ASSERT_EQ(shown.size(), QSize(c.shownWidth, c.height));
        const double psnr = cv::testing::Psnr(expected, shown);
        std::printf("%s: %.1f dB\n", qPrintable(name), psnr);
        EXPECT_GE(psnr, 35.0);
        shown.save(folder + "/" + name + "_shown.png");
    }
}

// The sink it plays on goes away in the middle (as a device unplugged):
// the control goes silent, plays on by the clock to the end, ends once and
// stands at the length, and plays, pauses and stops silently after. Qt
// takes the server's default output when it first looks, so the sink to
// unplug is the default then (each case runs in a process of its own), and
// only for that moment. Every step waits on what the control reports, so a
// loaded machine only makes it slower.
TEST(QtPlayControlUnplugged, PlaysOnSilentlyWhenItsOutputGoesAway)
{
    // A name of this run's own: a sink left by a run that died is no other.
    const QString sink = QStringLiteral("unplugged_%1").arg(QCoreApplication::applicationPid());
    bool ok = false;
    const QString module
        = cv::testing::Pactl({"load-module", "module-null-sink", "sink_name=" + sink}, &ok).trimmed();
    ASSERT_TRUE(ok);
    bool unloaded = false;
    const std::shared_ptr<void> unload(nullptr, [&](void*) {
        if (!unloaded)
            cv::testing::Pactl({"unload-module", module});
    });
    cv::testing::Pactl({"set-default-sink", sink});
    const QString defaultOutput = QString::fromUtf8(QMediaDevices::defaultAudioOutput().id());
    std::unique_ptr<PlayControl> made = QtPlayControl::Create();
    cv::testing::Pactl({"set-default-sink", "tests"});
    ASSERT_EQ(defaultOutput, sink);
    ASSERT_TRUE(made);
    auto* unplugged = static_cast<QtPlayControl*>(made.get());

    const QString tone = cv::testing::MakeTempDir(QStringLiteral("tone")) + QStringLiteral("/tone.wav");
    ASSERT_TRUE(cv::testing::MakeTone(tone, 4.0));
    EndCounter counter(*unplugged);
    unplugged->SetSourceFile(tone);
    unplugged->Run();
    ASSERT_TRUE(WaitWithEvents([&] { return unplugged->CurrentPosition() > 0.5; }));
    EXPECT_FALSE(unplugged->Silent());
    cv::testing::Pactl({"unload-module", module}, &ok);
    ASSERT_TRUE(ok);
    unloaded = true;

    // Gone silent before the end, it still plays out the rest by the clock
    // (a lower bound: a slow machine only adds to it).
    ASSERT_TRUE(WaitWithEvents([&] { return unplugged->Silent() || counter.ends > 0; }));
    ASSERT_TRUE(unplugged->Silent()) << "the end came by the lost output";
    ASSERT_EQ(counter.ends, 0);
    QElapsedTimer silent;
    silent.start();
    const double from = unplugged->CurrentPosition();
    EXPECT_EQ(unplugged->State(), PlayControl::StateRunning);
    EXPECT_TRUE(WaitWithEvents([&] { return counter.ends > 0; }));
    EXPECT_GE(double(silent.elapsed()), (4.0 - from) * 1000.0 * 0.9);
    EXPECT_EQ(unplugged->State(), PlayControl::StateStopped);
    EXPECT_NEAR(unplugged->CurrentPosition(), 4.0, 0.001);
    RunEventsFor(500);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_NEAR(unplugged->CurrentPosition(), 4.0, 0.001);

    // Played again it runs silently on the clock from the start, pauses
    // where it stands, runs on to the end, and stops at the start.
    unplugged->Run();
    EXPECT_EQ(unplugged->State(), PlayControl::StateRunning);
    ASSERT_TRUE(WaitWithEvents([&] { return unplugged->CurrentPosition() > 0.1; }));
    unplugged->Pause();
    EXPECT_EQ(unplugged->State(), PlayControl::StatePaused);
    const double at = unplugged->CurrentPosition();
    EXPECT_GT(at, 0.1);
    EXPECT_LT(at, 4.0);
    RunEventsFor(300);
    EXPECT_EQ(unplugged->CurrentPosition(), at);
    EXPECT_EQ(counter.ends, 1);
    unplugged->Run();
    EXPECT_TRUE(WaitWithEvents([&] { return counter.ends > 1; }));
    EXPECT_EQ(counter.ends, 2);
    EXPECT_NEAR(unplugged->CurrentPosition(), 4.0, 0.001);
    unplugged->Stop();
    EXPECT_EQ(unplugged->CurrentPosition(), 0.0);
    EXPECT_TRUE(unplugged->Silent());
    made.reset();
    EXPECT_EQ(counter.ends, 2);
}

} // namespace
