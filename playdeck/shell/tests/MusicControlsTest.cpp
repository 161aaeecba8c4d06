/*
 * Tests the set of players behind the shell's music, narration and slideshows: how they are found,
 * where their events go and how one of them measures a sound file. The fixture tests raise events
 * on fake controls and check the calls that reach a recording viewer, or the music's volume after
 * the clock moves on. The last two tests build the players themselves, so they install a control
 * factory and reset the process-wide NoMultimedia flag first, and put both back at the end.
 */
#include "AudioFile.h"
#include "SimulatedAudioSystem.h"
#include "AudioSystem.h"
#include "ShellFixture.h"
#include "SimulatedPlayControl.h"
#include "TestEnvironment.h"
#include "ViewerMediaHost.h"
#include "mdlAudioViaPlayer.h"
#include "mdlPlaydeck2.h"

#include <QStringList>

namespace {

// Writes each call and its argument into one list, so a single comparison checks which handlers
// ran and in what order. A track end without a player is logged with an empty name.
class RecordingViewer final : public ViewerMediaHost {
public:
    void StopPlayingNarration() override { calls << QStringLiteral("StopPlayingNarration"); }
    void ASChangeMode(int mode) override { calls << QStringLiteral("ASChangeMode %1").arg(mode); }
    void MusicTrackEnded(PlaydeckPlayer* player) override
    {
        calls << QStringLiteral("MusicTrackEnded ") + (player ? player->objectName() : QString());
    }
    void SetAudioTimeText(const QString& text) override { calls << QStringLiteral("time[%1]").arg(text); }
    QStringList calls;
};

class MediaPlayers : public ShellFixture {};

TEST_F(MediaPlayers, HoldsTheEightRolesByName)
{
    const QStringList names = {QStringLiteral("leadPlayBackground"), QStringLiteral("leadPlayWelcome"),
        QStringLiteral("leadPlayButton"), QStringLiteral("leadNarration"), QStringLiteral("leadAudioPlayer"),
        QStringLiteral("leadPlayerSlideshow1"), QStringLiteral("leadPlayerSlideshow2"),
        QStringLiteral("leadAudioTest")};
    // Stops the test if the count is wrong, since the loop below indexes eight entries. The order
    // of the list is checked as well as the names.
    ASSERT_EQ(players->Players().size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(players->Players()[i]->objectName(), names[i]);
        EXPECT_EQ(players->Player(names[i]), players->Players()[i]);
        EXPECT_NE(players->Players()[i]->Control(), nullptr);
    }
    EXPECT_EQ(frmMusicControls::Instance(), players.get());
}

TEST_F(MediaPlayers, RoutesEndsToTheOpenViewerAndDropsThemAfterItClosed)
{
    auto viewer = std::make_unique<RecordingViewer>();
    // The players refer to the viewer without owning it; the test destroys it below, and Viewer()
    // must then be null.
    players->SetViewer(viewer.get());
    Fake(players->leadNarration)->RaiseEnd();
    Fake(players->leadAudioPlayer)->RaiseEnd();
    Fake(players->leadPlayerSlideshow1)->RaiseEnd();
    Fake(players->leadPlayerSlideshow2)->RaiseEnd();
    Q_EMIT players->leadNarration->Control()->MediaEvent(2, 0, 0); // not the end
    // 83.5 seconds are shown rounded up, as 1:24 with a space in front. The same signal from a
    // slideshow player adds no entry, so the time text follows leadAudioPlayer alone.
    Fake(players->leadAudioPlayer)->SetFakePosition(83.5);
    Q_EMIT players->leadAudioPlayer->Control()->TrackingPositionChanged(100);
    Q_EMIT players->leadPlayerSlideshow1->Control()->TrackingPositionChanged(100);
    EXPECT_EQ(viewer->calls,
        QStringList({QStringLiteral("StopPlayingNarration"), QStringLiteral("ASChangeMode 6"),
            QStringLiteral("MusicTrackEnded leadPlayerSlideshow1"), QStringLiteral("MusicTrackEnded leadPlayerSlideshow2"),
            QStringLiteral("time[ 1:24]")}));

    viewer.reset(); // the viewer closes
    EXPECT_EQ(players->Viewer(), nullptr);
    // The log has gone with the viewer, so nothing is compared here: the two events only have to
    // pass without reaching the destroyed object.
    Fake(players->leadNarration)->RaiseEnd();
    Q_EMIT players->leadAudioPlayer->Control()->TrackingPositionChanged(200);
}

TEST_F(MediaPlayers, TheWelcomeEndStopsItAndBringsTheMusicBackUnlessANarrationPlays)
{
    for (const bool narrating : {false, true}) {
        PlaydeckPlayer* music = players->leadPlayBackground;
        SetRunning(music, true);
        mdlPlaydeck2::SetLeadVolume(music, 30);
        SetRunning(players->leadNarration, narrating);
        Playdeck::ProjectViewerOpen = true;
        players->leadPlayWelcome->Control()->Run();
        Fake(players->leadPlayWelcome)->RaiseEnd();
        // Leaves enough time for the volume to rise from 30 to 100; with a narration running it
        // must still be 30 afterwards.
        clock.Advance(1100);
        EXPECT_EQ(players->leadPlayWelcome->Control()->State(), cv::PlayControl::StateStopped);
        EXPECT_EQ(music->VolumePercent, narrating ? 30 : 100) << narrating;
    }
}

TEST(MediaPlayersLoad, AControlThatCannotBeMadeMeansNoMultimedia)
{
    // Cleared first, so that the true value found below must come from the failed Load.
    Playdeck::NoMultimedia = false;
    // A factory that yields no control makes Load return null, and asking for a length then gives
    // 0 instead of failing.
    cv::SetPlayControlFactory([] { return std::unique_ptr<cv::PlayControl>(); });
    EXPECT_EQ(frmMusicControls::Load(), nullptr);
    EXPECT_TRUE(Playdeck::NoMultimedia);
    EXPECT_EQ(mdlAudio::GetSoundLengthViaPlayer(cv::testing::DataPath(QStringLiteral("x.wav"))), 0);
    frmMusicControls::Unload();
    cv::SetPlayControlFactory(nullptr);
    Playdeck::NoMultimedia = false;
}

// A sound of the given length, written as a 8 kHz mono WAV.
QString WriteWav(const QString& folder, qint64 milliseconds)
{
    const QString path = folder + QStringLiteral("/length.wav");
    cv::AudioFile file;
    file.SetFormatPCM(8000, 1);
    EXPECT_TRUE(file.CreateFile(path));
    // 8000 samples a second are 8 per millisecond, so 12250 ms become 98000 samples.
    EXPECT_TRUE(file.WriteFile(cv::SampleArray(8 * milliseconds, 1000)));
    EXPECT_TRUE(file.CloseFile());
    return path;
}

TEST(SoundLengthViaPlayer, MeasuresWithTheProbePlayer)
{
    cv::FakeClock clock;
    Playdeck::NoMultimedia = false;
    cv::SetPlayControlFactory([] { return std::make_unique<cv::SimulatedPlayControl>(); });
    auto players = frmMusicControls::Create();
    const QString folder = cv::testing::MakeTempDir(QStringLiteral("len"));
    const QString wav = WriteWav(folder, 12250);
    // Begins like a WAV file but holds no usable sound, so measuring it must give 0, just as for a
    // missing file.
    cv::testing::WriteBytes(folder + QStringLiteral("/broken.wav"), "RIFF....WAVEjunk");

    EXPECT_EQ(mdlAudio::GetSoundLengthViaPlayer(wav), 12250);
    EXPECT_EQ(players->leadAudioTest->Control()->SourceFile(), wav);
    EXPECT_EQ(players->leadAudioTest->Control()->State(), cv::PlayControl::StateStopped); // never run
    EXPECT_EQ(mdlAudio::GetSoundLengthViaPlayer(folder + QStringLiteral("/missing.wav")), 0);
    EXPECT_EQ(mdlAudio::GetSoundLengthViaPlayer(folder + QStringLiteral("/broken.wav")), 0);
    // The file that has just measured 12250 now gives 0: the flag overrides a working player.
    Playdeck::NoMultimedia = true;
    EXPECT_EQ(mdlAudio::GetSoundLengthViaPlayer(wav), 0);
    Playdeck::NoMultimedia = false;
    // The players are destroyed while the clock still exists and before the factory that made
    // their controls is taken out.
    players.reset();
    cv::SetPlayControlFactory(nullptr);
}

} // namespace
