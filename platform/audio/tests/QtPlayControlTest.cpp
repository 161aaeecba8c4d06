// The real play control on Qt Multimedia, playing through the tests' sound
// server; what it plays is measured at the sink's monitor.
#include "PlayControl.h"
#include "QtPlayControl.h"
#include "SoundServer.h"
#include "TestEnvironment.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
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

// The sink it plays on goes away in the middle (as a device unplugged):
// the control plays on silently to the end, ends once, and can be used and
// let go of. Qt takes the server's default output when it first looks, so
// the sink to unplug is the default then (each case runs in a process of
// its own), and only for that moment.
TEST(QtPlayControlUnplugged, PlaysOnSilentlyWhenItsOutputGoesAway)
{
    bool ok = false;
    const QString module = cv::testing::Pactl({"load-module", "module-null-sink", "sink_name=unplugged"}, &ok).trimmed();
    ASSERT_TRUE(ok);
    cv::testing::Pactl({"set-default-sink", "unplugged"});
    const QString defaultOutput = QString::fromUtf8(QMediaDevices::defaultAudioOutput().id());
    std::unique_ptr<PlayControl> unplugged = QtPlayControl::Create();
    cv::testing::Pactl({"set-default-sink", "tests"});
    ASSERT_EQ(defaultOutput, "unplugged");
    ASSERT_TRUE(unplugged);

    const QString tone = cv::testing::MakeTempDir(QStringLiteral("tone")) + QStringLiteral("/tone.wav");
    ASSERT_TRUE(cv::testing::MakeTone(tone, 4.0));
    EndCounter counter(*unplugged);
    unplugged->SetSourceFile(tone);
    QElapsedTimer played;
    played.start();
    unplugged->Run();
    ASSERT_TRUE(WaitWithEvents([&] { return unplugged->CurrentPosition() > 0.5; }));
    cv::testing::Pactl({"unload-module", module}, &ok);
    ASSERT_TRUE(ok);

    EXPECT_TRUE(WaitWithEvents([&] { return counter.ends > 0; }));
    EXPECT_GE(played.elapsed(), 3900);
    EXPECT_EQ(unplugged->State(), PlayControl::StateStopped);
    EXPECT_NEAR(unplugged->CurrentPosition(), 4.0, 0.001);
    RunEventsFor(500);
    EXPECT_EQ(counter.ends, 1);

    // Played again it runs silently on the clock, pauses and stops.
    unplugged->Run();
    EXPECT_EQ(unplugged->State(), PlayControl::StateRunning);
    ASSERT_TRUE(WaitWithEvents([&] { return unplugged->CurrentPosition() > 0.1; }));
    unplugged->Pause();
    const double at = unplugged->CurrentPosition();
    EXPECT_LT(at, 2.0);
    RunEventsFor(300);
    EXPECT_EQ(unplugged->CurrentPosition(), at);
    unplugged->Stop();
    EXPECT_EQ(unplugged->CurrentPosition(), 0.0);
    unplugged.reset();
    EXPECT_EQ(counter.ends, 1);
}

} // namespace
