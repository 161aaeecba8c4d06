/*
 * Plays two songs through the engine and PlayerAudioOutput on a simulated audio system, once
 * without and once with background fading. The engine's song index is checked just before and just
 * after the change is due, and the samples the system played show which song was heard.
 */
#include "EngineFixture.h"
#include "PlayerAudioOutput.h"
#include "SimulatedAudioSystem.h"

#include <gtest/gtest.h>

namespace {

struct SimulatedDevice {
    cv::SimulatedAudioSystem system{1, 0};
    // The audio system is set for the whole program, so the destructor must take out the pointer
    // before the object goes away.
    SimulatedDevice() { cv::SetAudioSystem(&system); }
    ~SimulatedDevice() { cv::SetAudioSystem(nullptr); }
};

} // namespace

// The test run plays its songs on the device and changes them on time; with
// fading on, the next one starts 4 s early (no mixing in a test run).
TEST(TestRunMusic, SongsChangeOnTimeOnTheSimulatedDevice)
{
    for (bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "fading" : "plain");
        EngineFixture f;
        SimulatedDevice device;
        PlayerAudioOutput output;
        f.engine.SetAudioOutput(&output);
        if (fading)
            f.show.options[QStringLiteral("fadebackground")] = QStringLiteral("Yes");
        f.show.AddSlide(QStringLiteral("Text Slide"), 12, 0);
        f.files.Tone(f.files.Path(QStringLiteral("one.wav")), 6000, 1000);
        f.files.Tone(f.files.Path(QStringLiteral("two.wav")), 6000, 2000);
        // The listed 5000 ms decide when the song changes, not the 6000 ms of the file.
        f.show.AddMusic(f.files.Stored(QStringLiteral("one.wav")), 5000);
        f.show.AddMusic(f.files.Stored(QStringLiteral("two.wav")), 5000);
        f.engine.ssStartSlideshow();
        f.clock.Advance(500);
        EXPECT_EQ(f.engine.ssMusicIndex, 1);
        EXPECT_TRUE(f.engine.ssMusicPlaying);
        // 5000 - 4000 = 1000 with fading. The steps below stop 30 ms before the change and then 30
        // ms after it.
        const qint64 change = fading ? 1000 : 5000;
        f.clock.Advance(change - 500 - 30);
        EXPECT_EQ(f.engine.ssMusicIndex, 1);
        f.clock.Advance(60);
        EXPECT_EQ(f.engine.ssMusicIndex, 2);
        f.clock.Advance(3000);
        const cv::SampleArray& played = device.system.Played();
        ASSERT_FALSE(played.isEmpty());
        // The tones hold the values 1000 and 2000, so a sample names its song; the first one at
        // full value also shows that nothing was faded in.
        EXPECT_EQ(played.first(), 1000);
        EXPECT_EQ(played.last(), 2000);
        f.engine.ssEndSlideshow();
        EXPECT_EQ(f.engine.ssMusicFile().status(), 0);
    }
}
