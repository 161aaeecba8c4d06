/*
 * Checks that the editor's level display follows the audio player during a test run. One test
 * sends samples straight to a player, the other plays a slideshow with a song through a
 * ShowEngine. Both run on a fake clock and a simulated audio system, so a test moves playback on
 * with clock.Advance and reads the levels right after it.
 */
#include "EditorFixture.h"

#include "AudioLevelDisplay.h"
#include "AudioPlayer.h"
#include "AudioSystem.h"
#include "FakeClock.h"
#include "PlayerAudioOutput.h"
#include "ShowEngine.h"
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
        // 44100 frames of two interleaved channels are one second of sound, so the 200 ms steps
        // below stay well inside it.
        cv::SampleArray loud(44100 * 2);
        for (qsizetype i = 0; i < loud.size(); ++i)
            loud[i] = (i % 2 == 0) ? qint16(20000) : qint16(-5000); // left loud, right quiet
        player.SendArray(loud);
        // Sending samples shows nothing yet; the level appears once the clock has moved and the
        // player has reported a position.
        EXPECT_EQ(window->audioVisSlideshow->Level(0), 0.0);
        clock.Advance(200);
        EXPECT_GT(window->audioVisSlideshow->Level(0), 0.5);
        EXPECT_GT(window->audioVisSlideshow->Level(0), window->audioVisSlideshow->Level(1));
        Grab(*window->Picture7, "test-run-levels.png");
        // Once let go, the player's reports reach the window no more.
        window->UseTestRunPlayer(nullptr);
        // The display is emptied by hand first. After another 200 ms only 400 of the 1000 ms have
        // gone by, so the player still has sound to report, and a level of 0 shows that it no
        // longer reaches the window.
        window->audioVisSlideshow->SendArray({});
        clock.Advance(200);
        EXPECT_EQ(window->audioVisSlideshow->Level(0), 0.0);
        player.StopDevice();
    }
    // Comes after the inner block, which has destroyed the player by then, and before system
    // itself goes out of scope.
    cv::SetAudioSystem(nullptr);
}

TEST_F(EditorFixture, ARunningTestRunShowsTheSongsLevelsAndStopClearsThem)
{
    cv::FakeClock clock;
    cv::SimulatedAudioSystem system {1, 0};
    cv::SetAudioSystem(&system);
    {
        // This local engine hides the fixture's fake of the same name; the window is switched to
        // it below.
        ShowEngine engine;
        PlayerAudioOutput output;
        window->UseShowEngine(engine, &output);
        window->UseTestRunPlayer(&output.Player());
        QImage red(80, 60, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(files + QStringLiteral("FILES00000001/a.jpg"));
        cv::AudioFile song;
        song.SetFormatPCM(44100, 2);
        song.CreateFile(files + QStringLiteral("FILES00000001/song.wav"));
        // Six seconds of stereo at a steady 16000, about 0.49 of full scale. That leaves room
        // above the 0.3 expected below, and the song is still playing at 2500 ms.
        song.WriteFile(cv::SampleArray(44100 * 2 * 6, 16000));
        song.CloseFile();
        ASSERT_TRUE(window->OpenSlideshow(QStringLiteral("FILES00000001"), QString(), QString()));
        AddPictureRow();
        qint32 row = -1;
        window->AddSoundToSlideshow(QStringLiteral("FILES00000001\\song.wav"), QStringLiteral("song"), row, 6);
        window->SetTab(2);
        window->show();
        window->imgSlideshowButton_Click(0);
        ASSERT_EQ(window->PlayMode(), "play");
        clock.Advance(2500);
        EXPECT_GT(window->audioVisSlideshow->Level(0), 0.3);
        Grab(*window, "slideshow-testrun-levels.png");
        window->imgSlideshowButton_Click(2);
        EXPECT_EQ(window->PlayMode(), "stop");
        EXPECT_EQ(window->audioVisSlideshow->Level(0), 0.0);
        prompt.QueueAnswer(cv::PromptAnswer::No); // not saved
        window->cmdCancel_Click();
        window->UseTestRunPlayer(nullptr);
        window.reset(); // before the engine and the player it drives
    }
    cv::SetAudioSystem(nullptr);
}
