#include "EditorFixture.h"

#include "AudioLevelDisplay.h"
#include "AudioPlayer.h"
#include "AudioSystem.h"
#include "FakeClock.h"
#include "SimulatedAudioSystem.h"

TEST_F(EditorFixture, TheTestRunPlayersPositionReportsDriveTheLevelDisplay)
{
    cv::FakeClock clock;
    cv::SimulatedAudioSystem system {1, 0};
    cv::SetAudioSystem(&system);
    {
        cv::AudioPlayer player;
        window->UseTestRunPlayer(&player);
        player.SetFormatArray(44100, 2);
        ASSERT_TRUE(player.StartDevice());
        cv::SampleArray loud(44100 * 2);
        for (qsizetype i = 0; i < loud.size(); ++i)
            loud[i] = (i % 2 == 0) ? qint16(20000) : qint16(-5000); // left loud, right quiet
        player.SendArray(loud);
        EXPECT_EQ(window->audioVisSlideshow->Level(0), 0.0);
        clock.Advance(200);
        EXPECT_GT(window->audioVisSlideshow->Level(0), 0.5);
        EXPECT_GT(window->audioVisSlideshow->Level(0), window->audioVisSlideshow->Level(1));
        Grab(*window->Picture7, "test-run-levels.png");
        // Once let go, the player's reports reach the window no more.
        window->UseTestRunPlayer(nullptr);
        window->audioVisSlideshow->SendArray({});
        clock.Advance(200);
        EXPECT_EQ(window->audioVisSlideshow->Level(0), 0.0);
        player.StopDevice();
    }
    cv::SetAudioSystem(nullptr);
}
