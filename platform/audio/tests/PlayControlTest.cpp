/*
 * Drives the simulated play control through loading, running, pausing, seeking and ending, while
 * each test moves time by hand on a fake clock. The tests that play create the clock first, then
 * the audio system, its registration and the control, so the control is destroyed while the others
 * still exist. States, positions, counted signals and the system's volume show the outcome. The
 * last test checks the volume formula alone.
 */
#include "AudioSystem.h"
#include "FakeClock.h"
#include "PlayControl.h"
#include "SimulatedAudioSystem.h"
#include "SimulatedPlayControl.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::DataPath;

namespace {

// Registers the system for one scope. Declared after the system, it is destroyed first, so the
// global pointer is cleared before its target goes.
struct UseSystem {
    explicit UseSystem(AudioSystem& system) { SetAudioSystem(&system); }
    ~UseSystem() { SetAudioSystem(nullptr); }
};

// The end events a control raises.
struct EndCounter {
    // The lambda writes through this, so the counter must stay where it is while events can
    // arrive.
    explicit EndCounter(PlayControl& control)
    {
        QObject::connect(&control, &PlayControl::MediaEvent, [this](int code, qint32, qint32) {
            if (code == PlayControl::EventComplete)
                ++ends;
        });
    }
    int ends = 0;
};

// Moves in 10 ms steps, not one jump, and rounds up: 25 ms takes three steps, 30 ms.
void AdvanceBy(FakeClock& clock, qint64 ms)
{
    for (qint64 done = 0; done < ms; done += 10)
        clock.Advance(10);
}

TEST(SimulatedPlayControl, KnowsTheLengthBeforeRunAndEndsOnceAtIt)
{
    FakeClock clock;
    SimulatedAudioSystem system(1, 0);
    UseSystem use(system);
    SimulatedPlayControl control;
    EndCounter counter(control);
    EXPECT_EQ(control.State(), PlayControl::StateNoMedia);

    control.SetSourceFile(DataPath(QStringLiteral("voice.wav")));
    EXPECT_NEAR(control.Duration(), 1.0, 0.001);
    EXPECT_EQ(control.State(), PlayControl::StateStopped);

    control.Run();
    AdvanceBy(clock, 500);
    EXPECT_EQ(control.State(), PlayControl::StateRunning);
    EXPECT_NEAR(control.CurrentPosition(), 0.5, 0.001);
    EXPECT_NEAR(control.TrackingPosition(), 5000, 1);
    // This reaches 2000 ms, a full second past the end, so a repeated end event would be counted.
    AdvanceBy(clock, 1500);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(control.State(), PlayControl::StateStopped);

    // Run after the end plays again from the start.
    control.Run();
    AdvanceBy(clock, 200);
    EXPECT_NEAR(control.CurrentPosition(), 0.2, 0.001);
    // A stop is no end.
    control.Stop();
    // Longer than the whole sound, so a run still going would reach its end and raise the count to
    // 2.
    AdvanceBy(clock, 2000);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(control.CurrentPosition(), 0.0);
}

TEST(SimulatedPlayControl, PausesSeeksByTrackingPositionAndPlaysAtItsVolume)
{
    FakeClock clock;
    SimulatedAudioSystem system(1, 0);
    UseSystem use(system);
    SimulatedPlayControl control;
    control.SetSourceFile(DataPath(QStringLiteral("voice.wav")));
    control.SetVolume(-2000); // a tenth
    control.Run();
    AdvanceBy(clock, 300);
    control.Pause();
    EXPECT_EQ(control.State(), PlayControl::StatePaused);
    // The clock goes on during the pause, but the position must stay at 0.3 s.
    AdvanceBy(clock, 300);
    EXPECT_NEAR(control.CurrentPosition(), 0.3, 0.001);
    EXPECT_FALSE(system.Played().isEmpty());
    EXPECT_NEAR(system.Volume(), 0.1, 0.001);

    control.SetTrackingPosition(5000);
    EXPECT_NEAR(control.CurrentPosition(), 0.5, 0.001);
    control.Run();
    control.SetVolume(0);
    EXPECT_NEAR(system.Volume(), 1.0, 0.001);
}

TEST(SimulatedPlayControl, ShowsTheMoviesPictureAtThePosition)
{
    FakeClock clock;
    SimulatedAudioSystem system(0, 0);
    UseSystem use(system);
    SimulatedPlayControl control;
    int pictures = 0;
    QObject::connect(&control, &PlayControl::PictureChanged, [&] { ++pictures; });
    control.SetSourceFile(DataPath(QStringLiteral("movie.mpg")));
    EXPECT_NEAR(control.Duration(), 2.0, 0.05);
    const QImage first = control.CurrentFrame();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), QSize(64, 48));

    control.Run();
    AdvanceBy(clock, 1000);
    const QImage later = control.CurrentFrame();
    ASSERT_FALSE(later.isNull());
    EXPECT_NE(later, first);
    EXPECT_GT(pictures, 10);

    control.Pause();
    const double at = control.CurrentPosition();
    control.StepForward();
    // One step is 0.04 s, a picture at 25 per second, measured from where the pause left it.
    EXPECT_NEAR(control.CurrentPosition(), at + 0.04, 0.001);
    control.JumpBackward();
    EXPECT_EQ(control.CurrentPosition(), 0.0);
}

TEST(SimulatedPlayControl, AFileItCannotOpenLeavesNoMedia)
{
    FakeClock clock;
    SimulatedPlayControl control;
    // One control takes both names, so the second load starts from a failed one.
    for (const QString& name : {QStringLiteral("missing.wav"), QStringLiteral("notasound.txt")}) {
        control.SetSourceFile(DataPath(name));
        EXPECT_EQ(control.State(), PlayControl::StateNoMedia) << name.toStdString();
        EXPECT_EQ(control.Duration(), 0.0);
        control.Run();
        EXPECT_EQ(control.State(), PlayControl::StateNoMedia);
    }
}

TEST(PlayControlVolume, GainFollowsHundredthsOfADecibel)
{
    EXPECT_DOUBLE_EQ(VolumeGain(0), 1.0);
    // Gain is 10^(v / 2000): -2000 is -20 dB, which gives 0.1.
    EXPECT_NEAR(VolumeGain(-2000), 0.1, 1e-12);
    EXPECT_NEAR(VolumeGain(-4000), 0.01, 1e-12);
    // Gain is capped at 1: 500 would otherwise give about 1.78.
    EXPECT_DOUBLE_EQ(VolumeGain(500), 1.0);
}

} // namespace
