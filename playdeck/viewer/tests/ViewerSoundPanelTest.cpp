/*
 * Drives the viewer's sound panel on a fake clock: the buttons and looks of a sound item,
 * narrations, the fades of the music around them, and slideshow music that alternates between two
 * players. Time moves when a test advances the clock, so a check just before and one just after a
 * moment pin down when something happens. The fake players take the state and the end event that a
 * test gives them. The last test uses simulated players instead, which play written wave files to
 * their end by themselves.
 */
#include "ViewerSoundPanel.h"
#include "../../shell/tests/ShellFixture.h"
#include "AudioFile.h"
#include "AudioSystem.h"
#include "FileSystem.h"
#include "FrontPageLogic.h"
#include "PlayerStartup.h"
#include "SimulatedAudioSystem.h"
#include "SimulatedPlayControl.h"
#include "TestEnvironment.h"
#include "mdlPlaydeck2.h"

#include <QDir>

using cv::testing::WriteBytes;

namespace {

// Stands in for the viewer window. It counts the panel's calls, and a test sets slideshow to
// choose what the panel is told about the mode.
class FakeSoundHost final : public ViewerSoundHost {
public:
    void SoundPanelChanged() override { ++changes; }
    void RefreshNarrationIcon() override { ++narrationIcon; }
    void ShowBackgroundMusicButton() override { musicButton = true; }
    bool InSlideshowMode() const override { return slideshow; }
    int changes = 0;
    int narrationIcon = 0;
    bool musicButton = false;
    bool slideshow = false;
};

class NoPageView final : public FrontPageView {
public:
    void SetHandPointer(bool) override { }
    void ShowTooltip(const QString&, const QRect&) override { }
    void HideTooltip() override { }
    int TooltipTextWidth(const QString&) const override { return 0; }
    QSize PictureSize() const override { return {10, 10}; }
    bool IsNormalState() const override { return true; }
    void MoveWindowBy(int, int) override { }
    void EndPlayer() override { }
};

using Panel = ViewerSoundPanel;

class SoundPanelFixture : public ShellFixture {
protected:
    SoundPanelFixture()
    {
        PlayerStartup::SetSoundTypes();
        Playdeck::ProjectViewerOpen = true;
        project = cv::testing::MakeTempDir("sound") + "/";
        Playdeck::ProjectPath = project;
        song = project + "Files/FILES00000001/song.wav";
        // Enough for the file to exist. The length shown comes from the fake player, not from
        // these bytes.
        WriteBytes(song, "RIFF");
        Fake(players->leadAudioPlayer)->SetFakeDuration(125.4);
        panel.StatusBarWidth = 200;
        panel.BackgroundMusicFile = [this] { return menuMusic; };
        // Calls the continuation at once, as the panel does the rest of its work in it. No player
        // is touched here, so a player that stops was stopped by the panel.
        panel.ToggleMusic = [this](const std::function<void()>& then) {
            ++toggles;
            if (then)
                then();
        };
        // Only notes the file; the background player does not start again in these tests.
        panel.StartBackgroundMusic = [this](const QString& file) { started << file; };
        panel.Attach();
    }

    // Must stay above panel, which receives it on construction: members are built in the order of
    // their declaration and destroyed in reverse.
    FakeSoundHost host;
    Panel panel {host};
    QString project;
    QString song;
    QString menuMusic;
    int toggles = 0;
    QStringList started;
};

TEST_F(SoundPanelFixture, ModesSetButtonsColoursAndBlinking)
{
    struct Case {
        int mode;
        bool play, stop, pause;
        quint32 time, timeBack, statusBack;
        bool blink;
        bool clickable;
    };
    // Mode 1 is no sound, 4 playing, 5 paused and 6 stopped and ready to play. The bar takes
    // clicks only while playing; the blinking goes on in a pause.
    const Case cases[] = {
        {1, false, false, false, 0xC0C0C0, 0x202020, 0x000000, false, false},
        {4, false, true, true, 0xDCD8CB, 0x473E27, 0x413021, true, true},
        {5, true, true, true, 0xDCD8CB, 0x473E27, 0x413021, true, false},
        {6, true, false, false, 0xDCD8CB, 0x473E27, 0x413021, false, false},
    };
    // Set before the loop because mode 6 looks up the length of this file.
    panel.ASSoundFile = song;
    for (const Case& c : cases) {
        panel.ChangeMode(c.mode);
        const Panel::Look& look = panel.Looks();
        EXPECT_EQ(panel.SoundMode, c.mode);
        EXPECT_EQ(look.enabled[Panel::ButtonPlay], c.play) << c.mode;
        EXPECT_EQ(look.enabled[Panel::ButtonStop], c.stop) << c.mode;
        EXPECT_EQ(look.enabled[Panel::ButtonPause], c.pause) << c.mode;
        EXPECT_EQ(look.picture[Panel::ButtonPlay], c.play ? Panel::ButtonPicture::Up : Panel::ButtonPicture::Disabled);
        // A button's tag is "0" when up, "1" when pressed and "2" when disabled.
        EXPECT_EQ(look.tag[Panel::ButtonStop], c.stop ? QStringLiteral("0") : QStringLiteral("2"));
        EXPECT_EQ(look.timeColor, c.time) << c.mode;
        EXPECT_EQ(look.timeBackColor, c.timeBack);
        EXPECT_EQ(look.statusBackColor, c.statusBack);
        EXPECT_EQ(panel.tmrASBlink().Enabled(), c.blink) << c.mode;
        EXPECT_EQ(look.statusClickable, c.clickable);
    }
    // Mode 6 reads the sound's length and fills the bar.
    EXPECT_EQ(panel.Looks().timeText, QStringLiteral(" 2:05"));
    // Full at StatusBarWidth, which the fixture sets to 200. The time above comes from 125.4
    // seconds, with the fraction dropped: 2 * 60 + 5.
    EXPECT_EQ(panel.Looks().fillWidth, 200);
    panel.ChangeMode(1);
    EXPECT_EQ(panel.Looks().timeText, QStringLiteral("0:00 "));
    EXPECT_EQ(panel.Looks().fillWidth, 0);

    // Blinking scales the whole colour value by 3/4 and back.
    panel.ChangeMode(4);
    // 0xDCD8CB is 14473419; three quarters of it are 10855064.25, cut to 10855064, which is
    // 0xA5A298.
    clock.Advance(400);
    EXPECT_EQ(panel.Looks().fillColor, quint32(0xA5A298));
    clock.Advance(400);
    // The exact first colour comes back, so blinking does not drift. Scaling the cut value up by
    // 4/3 gives 14473418.67, one too low if cut again.
    EXPECT_EQ(panel.Looks().fillColor, quint32(0xDCD8CB));
    // A missing file: no sound.
    panel.ASSoundFile = project + "Files/FILES00000001/gone.wav";
    panel.ASCheckForFile();
    EXPECT_EQ(panel.SoundMode, 1);
    panel.ASSoundFile = song;
    panel.ASCheckForFile();
    EXPECT_EQ(panel.SoundMode, 6);
}

TEST_F(SoundPanelFixture, PlayPauseStopAndSeekOnlyWhilePlaying)
{
    PlaydeckPlayer* audio = players->leadAudioPlayer;
    PlaydeckPlayer* music = players->leadPlayBackground;
    // With music running, Play has to turn it down first; this is what delays the sound below.
    SetRunning(music, true);
    panel.ASSoundFile = song;
    panel.ASCheckForFile();
    panel.ButtonMouseDown(Panel::ButtonPlay);
    EXPECT_EQ(panel.Looks().picture[Panel::ButtonPlay], Panel::ButtonPicture::Down);
    EXPECT_EQ(panel.Looks().tag[Panel::ButtonPlay], QStringLiteral("1"));
    panel.ButtonMouseUp(Panel::ButtonPlay);
    panel.ButtonClick(Panel::ButtonPlay);
    // The sound starts once the music is down, a second later.
    clock.Advance(990);
    EXPECT_NE(Fake(audio)->State(), cv::PlayControl::StateRunning);
    // 1001 ms in all, one past the full second, so the ramp's last step and the start that follows
    // it are both done.
    clock.Advance(11);
    EXPECT_EQ(panel.SoundMode, 4);
    EXPECT_EQ(Fake(audio)->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(music->VolumePercent, 30);
    EXPECT_EQ(audio->VolumePercent, 100);

    // The place on the bar becomes a position out of 10000: 100 / 200 * 10000 = 5000.
    panel.StatusMouseDown(100); // the middle
    EXPECT_EQ(audio->Control()->TrackingPosition(), 5000);
    // The fill follows the player's position with the next update, not with the click: 5000 of
    // 10000 is 100 of 200 px.
    clock.Advance(100);
    EXPECT_EQ(panel.Looks().fillWidth, 100);

    panel.ASClickedPause();
    EXPECT_EQ(panel.SoundMode, 5);
    // The mode changes with the click, but the player pauses only after a fade out of 200 ms.
    clock.Advance(201);
    EXPECT_EQ(Fake(audio)->State(), cv::PlayControl::StatePaused);
    EXPECT_EQ(audio->VolumePercent, 0);
    // While playing, this click would go to 9000.
    panel.StatusMouseDown(180); // paused: no seek
    EXPECT_EQ(audio->Control()->TrackingPosition(), 5000);
    panel.ASClickedPlay(); // resumes
    EXPECT_EQ(panel.SoundMode, 4);
    EXPECT_EQ(Fake(audio)->State(), cv::PlayControl::StateRunning);
    clock.Advance(201);
    EXPECT_EQ(audio->VolumePercent, 100);

    // Paused and played on before the fade out is over: it plays on.
    panel.ASClickedPause();
    // Halfway through the fade out. The pause still waiting at its end has to be dropped, or it
    // would stop the player after Play was clicked. The 301 ms below reach past the old fade's end
    // and past a full fade in.
    clock.Advance(100);
    panel.ASClickedPlay();
    clock.Advance(301);
    EXPECT_EQ(panel.SoundMode, 4);
    EXPECT_EQ(Fake(audio)->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(audio->VolumePercent, 100);

    panel.ASClickedStop();
    // Leaves room for the sound's short fade out and for the music's full second back to 100.
    clock.Advance(1202);
    EXPECT_EQ(panel.SoundMode, 6);
    EXPECT_EQ(Fake(audio)->State(), cv::PlayControl::StateStopped);
    EXPECT_EQ(music->VolumePercent, 100);
}

TEST_F(SoundPanelFixture, PlayOnTheMusicsOwnFileFlashesSixTicksAndMp3NeverStarts)
{
    PlaydeckPlayer* audio = players->leadAudioPlayer;
    SetRunning(players->leadPlayBackground, true);
    // The panel asks for the music's file through BackgroundMusicFile, so the item and the music
    // are now the same file. Play then starts nothing and flashes the music button instead.
    menuMusic = song;
    panel.ASSoundFile = song;
    panel.ASCheckForFile();
    panel.ASClickedPlay();
    EXPECT_NE(Fake(audio)->State(), cv::PlayControl::StateRunning);
    QList<quint32> colours;
    // Six ticks switch between green and 0. The seventh finds the flashing over, leaves 0 and
    // stops the timer.
    for (int i = 0; i < 7; ++i) {
        clock.Advance(200);
        colours << panel.Looks().musicButtonBackColor;
    }
    EXPECT_EQ(colours, QList<quint32>({0x8000, 0, 0x8000, 0, 0x8000, 0, 0}));
    EXPECT_FALSE(panel.tmrFlashBackgroundMusic().Enabled());
    EXPECT_EQ(panel.SoundMode, 6);

    const QString mp3 = project + "Files/FILES00000001/tune.mp3";
    WriteBytes(mp3, "ID3");
    // The music is still the wave file, so it is not the rule for the music's own file that holds
    // this one back.
    panel.ASSoundFile = mp3;
    panel.ASCheckForFile();
    panel.ASClickedPlay();
    EXPECT_NE(Fake(audio)->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(panel.SoundMode, 6);
}

TEST_F(SoundPanelFixture, SetAsBackgroundMakesTheSoundTheMusicAndShowsTheButton)
{
    SetRunning(players->leadPlayBackground, true);
    panel.ASSoundFile = song;
    panel.ASCheckForFile();
    panel.ASClickedPlay();
    clock.Advance(1001);
    panel.lblSetAsBackgroundMusic_Click();
    // Time for the sound to fade out before the music is switched. The order matters: the old
    // music is toggled off first, and the new file starts from the continuation.
    clock.Advance(1300);
    EXPECT_EQ(Fake(players->leadAudioPlayer)->State(), cv::PlayControl::StateStopped);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(Fake(players->leadPlayBackground)->State(), cv::PlayControl::StateStopped);
    // The sound item's own path is handed on unchanged, and just once.
    EXPECT_EQ(started, QStringList({song}));
    EXPECT_TRUE(host.musicButton);
    EXPECT_TRUE(panel.tmrFlashBackgroundMusic().Enabled());
    panel.LinkHovered(true);
    EXPECT_EQ(panel.Looks().linkColor, 0xFFFFFFu);
    panel.LinkHovered(false);
    EXPECT_EQ(panel.Looks().linkColor, 0xC0C0C0u);
}

TEST_F(SoundPanelFixture, TheSoundItemsEndRestoresTheMusicAsStopDoes)
{
    PlaydeckPlayer* music = players->leadPlayBackground;
    SetRunning(music, true);
    panel.ASSoundFile = song;
    panel.ASCheckForFile();
    panel.ASClickedPlay();
    clock.Advance(1001);
    EXPECT_EQ(music->VolumePercent, 30);
    // The fake's state is set before the event, as a player that reports its end no longer runs.
    SetRunning(players->leadAudioPlayer, false);
    Fake(players->leadAudioPlayer)->RaiseEnd();
    // The panel is ready again at once, while the music takes its second to come back.
    EXPECT_EQ(panel.SoundMode, 6);
    clock.Advance(1001);
    EXPECT_EQ(music->VolumePercent, 100);
}

TEST_F(SoundPanelFixture, NarrationDucksEveryMusicAndTheIconFollows)
{
    PlaydeckPlayer* music = players->leadPlayBackground;
    PlaydeckPlayer* slide = players->leadPlayerSlideshow1;
    SetRunning(music, true);
    SetRunning(slide, true);
    const QString narration = project + "Files/FILES00000001/Sounds/a.jpg.wav";
    WriteBytes(narration, "RIFF");
    panel.NarrationFile = narration;
    panel.PlayNarration(false);
    // Two running players, a second each, then the narration.
    clock.Advance(1990);
    EXPECT_NE(Fake(players->leadNarration)->State(), cv::PlayControl::StateRunning);
    // 2005 ms in all. The two ramps run one after the other, so each further running player would
    // delay the narration by another second.
    clock.Advance(15);
    EXPECT_EQ(music->VolumePercent, 30);
    EXPECT_EQ(slide->VolumePercent, 30);
    EXPECT_EQ(Fake(players->leadNarration)->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(host.narrationIcon, 1);
    // A welcome sound still plays when the narration ends: the menu music
    // comes back only to 30.
    SetRunning(players->leadPlayWelcome, true);
    SetRunning(players->leadNarration, false);
    Fake(players->leadNarration)->RaiseEnd();
    clock.Advance(1001);
    // Only the menu music is held down by the welcome sound; the slideshow's music goes back to
    // 100.
    EXPECT_EQ(music->VolumePercent, 30);
    EXPECT_EQ(slide->VolumePercent, 100);
    // Refreshed once when the narration starts and once when it ends.
    EXPECT_EQ(host.narrationIcon, 2);
    // No narration: nothing plays, nothing is ducked.
    panel.NarrationFile.clear();
    panel.PlayNarration(false);
    EXPECT_EQ(slide->VolumePercent, 100);
}

TEST_F(SoundPanelFixture, StopAllSoundRampsOnlyRunningPlayersDown)
{
    bool over = false;
    // With nothing running the callback comes before StopAllSound returns, so a caller must be
    // ready for it at once.
    panel.StopAllSound([&] { over = true; });
    EXPECT_TRUE(over); // nothing ran: no ramp
    SetRunning(players->leadPlayBackground, true);
    SetRunning(players->leadNarration, true);
    over = false;
    panel.StopAllSound([&] { over = true; });
    // The ramps follow one another, so two players need 1000 ms; 990 is just short of it and 1010
    // just past it.
    clock.Advance(990); // two players, half a second each
    EXPECT_FALSE(over);
    clock.Advance(20);
    EXPECT_TRUE(over);
    for (PlaydeckPlayer* p : players->Players())
        EXPECT_NE(Fake(p)->State(), cv::PlayControl::StateRunning) << p->objectName().toStdString();
    // The volume is left at 0 after the stop and not put back, so the next sound on this player
    // has to raise it.
    EXPECT_EQ(players->leadNarration->VolumePercent, 0);
}

TEST_F(SoundPanelFixture, NoMultimediaTouchesNoPlayer)
{
    Playdeck::NoMultimedia = true;
    // The fixture may have called the players already, so the totals before and after are
    // compared, not checked against zero.
    int calls = 0;
    for (PlaydeckPlayer* p : players->Players())
        calls += Fake(p)->CallCount();
    panel.ASSoundFile = song;
    panel.ASCheckForFile();
    panel.ASClickedPlay();
    panel.NarrationFile = song;
    panel.PlayNarration(false);
    panel.StopPlayingNarration();
    panel.StopAllSound();
    panel.MusicList = {"\tfolderFilename &{FILES00000001\\song.wav}&\r\n"};
    // Without slideshow mode PlayNextMusic would do nothing anyway, and the check would not show
    // that NoMultimedia holds it back.
    host.slideshow = true;
    panel.PlayNextMusic();
    int after = 0;
    for (PlaydeckPlayer* p : players->Players())
        after += Fake(p)->CallCount();
    EXPECT_EQ(after, calls);
    EXPECT_EQ(panel.SoundMode, 6); // the looks still change
}

// Slideshow music on the two players.
class SlideshowMusic : public SoundPanelFixture {
protected:
    // Turns both fades on. Tests that want a track to start or stop at once switch them off again.
    SlideshowMusic()
    {
        host.slideshow = true;
        WriteBytes(project + "Files/FILES00000001/two.wav", "RIFF");
        panel.FadeInMusic = true;
        panel.FadeBackgroundMusic = true;
    }
    // One record of the music list. A null name leaves out the file and makes the entry a silence;
    // null seconds leave out the length, for which the panel counts five. An empty string that is
    // not null still writes its field.
    static QString Entry(const QString& name, const QString& seconds)
    {
        QString body;
        if (!name.isNull())
            body += "\tfolderFilename &{" + name + "}&\r\n";
        if (!seconds.isNull())
            body += "\tseconds &{" + seconds + "}&\r\n";
        return body;
    }
    PlaydeckPlayer* One() { return players->leadPlayerSlideshow1; }
    PlaydeckPlayer* Two() { return players->leadPlayerSlideshow2; }
};

TEST_F(SlideshowMusic, TheFirstTrackFadesInTheNextCrossFadesASilenceStopsBoth)
{
    panel.MusicList
        = {Entry("FILES00000001\\song.wav", "10"), Entry("FILES00000001\\two.wav", "10"), Entry(QString(), "5")};
    SetRunning(players->leadPlayBackground, true);
    SetRunning(players->leadAudioPlayer, true);
    // Due times are counted from here, and Advance takes a duration. After 490 + 20 + 4000 = 4510
    // ms, start + 8999 less the present time leaves 4489 ms to go.
    const qint64 start = clock.MonotonicMs();
    panel.PlayNextMusic();
    // The menu music out (0.5 s), then the track fades in (4 s).
    clock.Advance(490);
    EXPECT_NE(Fake(One())->State(), cv::PlayControl::StateRunning);
    // The sound item's player runs too but adds no half second of its own: the track plays within
    // 510 ms.
    clock.Advance(20);
    EXPECT_EQ(Fake(One())->State(), cv::PlayControl::StateRunning);
    clock.Advance(4000);
    EXPECT_EQ(panel.CurrentMusic, 1);
    EXPECT_EQ(One()->Control()->SourceFile(), cv::fs::ResolvePath(project + "Files/FILES00000001/song.wav"));
    // The first volume written is that for 0 percent, so the track cannot be heard at full volume
    // before its fade in.
    EXPECT_EQ(Fake(One())->VolumeWrites().first(), mdlPlaydeck2::VolumeForPercent(0));
    EXPECT_EQ(One()->VolumePercent, 100);
    EXPECT_EQ(Fake(players->leadPlayBackground)->State(), cv::PlayControl::StateStopped);
    EXPECT_EQ(Fake(players->leadAudioPlayer)->State(), cv::PlayControl::StateStopped);

    // Ten seconds: the next entry nine ticks after the first was armed, the
    // ticks going on inside the fades; it cross-fades onto the other player.
    clock.Advance(start + 8999 - clock.MonotonicMs());
    EXPECT_EQ(panel.CurrentMusic, 1);
    clock.Advance(1);
    EXPECT_EQ(panel.CurrentMusic, 2);
    EXPECT_EQ(Fake(Two())->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(Fake(One())->State(), cv::PlayControl::StateRunning); // fading out
    // The old track fades out while the new one fades in, so both are done after one fade of four
    // seconds, not two.
    clock.Advance(4002);
    EXPECT_EQ(Fake(One())->State(), cv::PlayControl::StateStopped);
    EXPECT_EQ(Two()->VolumePercent, 100);
    EXPECT_EQ(One()->VolumePercent, 0);
    EXPECT_EQ(Two()->Control()->SourceFile(), cv::fs::ResolvePath(project + "Files/FILES00000001/two.wav"));

    // The silence stops both.
    clock.Advance(start + 18000 - clock.MonotonicMs());
    // The second entry also lasts 10 seconds, hence 9000 + 9000. A silence counts as the current
    // entry like a track does, and the running player stops on this very tick although the fades
    // are on.
    EXPECT_EQ(panel.CurrentMusic, 3);
    EXPECT_EQ(Fake(One())->State(), cv::PlayControl::StateStopped);
    EXPECT_EQ(Fake(Two())->State(), cv::PlayControl::StateStopped);
}

TEST_F(SlideshowMusic, ASilenceOfFiveSecondsStopsBothAndYieldsAfterFourTicks)
{
    panel.FadeInMusic = false;
    panel.FadeBackgroundMusic = false;
    panel.MusicList = {Entry(QString(), "5"), Entry("FILES00000001\\song.wav", "9")};
    SetRunning(One(), true);
    SetRunning(Two(), true);
    panel.PlayNextMusic();
    // With the fades off both players stop within the call, before the clock moves.
    EXPECT_EQ(Fake(One())->State(), cv::PlayControl::StateStopped);
    EXPECT_EQ(Fake(Two())->State(), cv::PlayControl::StateStopped);
    // An entry of n seconds yields after n - 1 ticks of a second: five give 4000 ms, as ten gave
    // 9000 above.
    clock.Advance(3999);
    EXPECT_EQ(panel.CurrentMusic, 1);
    clock.Advance(1);
    EXPECT_EQ(panel.CurrentMusic, 2);
    EXPECT_EQ(Fake(One())->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(One()->VolumePercent, 100);
}

TEST_F(SlideshowMusic, ShortAndUnknownLengthsYieldAfterOneTick)
{
    panel.FadeInMusic = false;
    panel.FadeBackgroundMusic = false;
    // One second less one would be no tick at all, and 0 and -1 would be less than none; each of
    // them is held at one tick.
    for (const char* seconds : {"1", "0", "-1"}) {
        // Entries count from 1, so 0 makes the next call begin with the first one.
        panel.CurrentMusic = 0;
        panel.MusicList = {Entry("FILES00000001\\song.wav", seconds), Entry("FILES00000001\\two.wav", "60")};
        panel.PlayNextMusic();
        EXPECT_EQ(panel.CurrentMusic, 1);
        clock.Advance(1000);
        EXPECT_EQ(panel.CurrentMusic, 2) << seconds;
        // The second entry has armed the timer for its 60 seconds; left on, it would go into the
        // next round.
        panel.tmrSlideshowPlayNextMusic().Stop();
    }
    // Missing seconds count five.
    panel.CurrentMusic = 0;
    panel.MusicList = {Entry("FILES00000001\\song.wav", QString()), Entry("FILES00000001\\two.wav", "60")};
    panel.PlayNextMusic();
    clock.Advance(3000);
    // Three ticks are not enough; the fourth brings the next entry, as for a length of five.
    EXPECT_EQ(panel.CurrentMusic, 1);
    clock.Advance(1000);
    EXPECT_EQ(panel.CurrentMusic, 2);
}

TEST_F(SlideshowMusic, ASingleEntryLoopsFadedInAgainAndBadNamesArmNothing)
{
    panel.FadeBackgroundMusic = false;
    panel.MusicList = {Entry("FILES00000001\\song.wav", "10")};
    const qint64 start = clock.MonotonicMs();
    panel.PlayNextMusic();
    EXPECT_EQ(Fake(One())->State(), cv::PlayControl::StateRunning);
    clock.Advance(start + 8999 - clock.MonotonicMs());
    EXPECT_NE(Fake(Two())->State(), cv::PlayControl::StateRunning);
    // Remembers how many volumes were written so far, so that at(writes) below is the first one of
    // the new start.
    const qsizetype writes = Fake(Two())->VolumeWrites().size();
    clock.Advance(1); // the ninth tick: the entry again, on the other player, faded in
    EXPECT_EQ(panel.CurrentMusic, 1);
    EXPECT_EQ(Fake(Two())->State(), cv::PlayControl::StateRunning);
    EXPECT_EQ(Fake(Two())->VolumeWrites().at(writes), mdlPlaydeck2::VolumeForPercent(0));
    clock.Advance(4002);
    EXPECT_EQ(Two()->VolumePercent, 100);
    EXPECT_EQ(Fake(One())->State(), cv::PlayControl::StateStopped);
    panel.tmrSlideshowPlayNextMusic().Stop();

    // Entries shorter than the fades go round without piling up.
    panel.CurrentMusic = 0;
    panel.MusicList = {Entry("FILES00000001\\song.wav", "2"), Entry("FILES00000001\\two.wav", "1")};
    panel.PlayNextMusic();
    // Each entry yields after one tick while a fade takes four seconds, so new starts keep coming
    // in the middle of fades.
    clock.Advance(30000);
    EXPECT_GE(panel.CurrentMusic, 1);
    panel.tmrSlideshowPlayNextMusic().Stop();

    // A name must be a folder key, one backslash and the name of a file that exists. These fail in
    // turn by climbing out of the folder, a forward slash, a key that is too short, a missing file
    // and a further folder level.
    for (const char* name : {"..\\..\\etc\\song.wav", "FILES00000001/song.wav", "FILES1\\song.wav",
             "FILES00000001\\gone.wav", "FILES00000001\\Sounds\\song.wav"}) {
        panel.CurrentMusic = 0;
        panel.MusicList = {Entry(QString::fromLatin1(name), "2")};
        // The fakes keep their state between rounds, so a player still running from before would
        // look as if the bad name had started it.
        SetRunning(One(), false);
        SetRunning(Two(), false);
        panel.PlayNextMusic();
        EXPECT_FALSE(panel.tmrSlideshowPlayNextMusic().Enabled()) << name;
        EXPECT_NE(Fake(One())->State(), cv::PlayControl::StateRunning) << name;
    }
    // Outside slideshow mode nothing plays and the timer stops itself.
    host.slideshow = false;
    panel.CurrentMusic = 0;
    panel.MusicList = {Entry("FILES00000001\\song.wav", "2")};
    panel.PlayNextMusic();
    // The entry is not even counted as current, so a later start would begin with it.
    EXPECT_EQ(panel.CurrentMusic, 0);
}

// Writes a mono file of 8000 samples a second, 8 for each millisecond: 1500 ms are 12000 samples.
// A failed step is reported, but the path is returned all the same.
QString WriteWav(const QString& path, int milliseconds)
{
    cv::AudioFile file;
    file.SetFormatPCM(8000, 1);
    EXPECT_TRUE(file.CreateFile(path));
    EXPECT_TRUE(file.WriteFile(cv::SampleArray(8 * milliseconds, 1000)));
    EXPECT_TRUE(file.CloseFile());
    return path;
}

// Simulated players on the fake clock, sounding on a simulated device.
TEST(ViewerSoundSimulated, ANarrationDucksTheMusicAndItsEndRestoresItASoundItemPlayedOut)
{
    cv::FakeClock clock;
    cv::FakeMessagePump pump {clock};
    cv::SimulatedAudioSystem device {1, 0};
    // The device and the factory have to be in place before the players are created below, which
    // take their controls from the factory.
    cv::SetAudioSystem(&device);
    Playdeck::NoMultimedia = false;
    Playdeck::ProjectViewerOpen = true;
    cv::SetPlayControlFactory([] { return std::make_unique<cv::SimulatedPlayControl>(); });
    {
        // The inner block destroys the panel and the players while the device and the factory are
        // still installed.
        auto players = frmMusicControls::Create();
        const QString folder = cv::testing::MakeTempDir("simsound");
        // Long enough to play on past the narration, the sound item and all the ramps, about seven
        // seconds together, so it is still running at the end.
        const QString music = WriteWav(folder + "/music.wav", 20000);
        const QString voice = WriteWav(folder + "/voice.wav", 1500);
        const QString item = WriteWav(folder + "/item.wav", 1200);
        PlaydeckPlayer* background = players->leadPlayBackground;
        background->Control()->SetSourceFile(music);
        mdlPlaydeck2::SetLeadVolume(background, 100);
        background->Control()->Run();

        FakeSoundHost host;
        ViewerSoundPanel panel(host);
        panel.Attach();
        panel.NarrationFile = voice;
        panel.PlayNarration(false);
        clock.Advance(1001);
        EXPECT_EQ(background->VolumePercent, 30);
        EXPECT_EQ(players->leadNarration->Control()->State(), cv::PlayControl::StateRunning);
        // At most 200 steps of 20 ms, four seconds for a voice of 1.5. A narration that never
        // ended would fail the next check instead of hanging the test. No end is raised by hand
        // here; the player reaches it alone.
        for (int i = 0; i < 200 && players->leadNarration->Control()->State() == cv::PlayControl::StateRunning; ++i)
            clock.Advance(20);
        EXPECT_NE(players->leadNarration->Control()->State(), cv::PlayControl::StateRunning);
        clock.Advance(1001);
        EXPECT_EQ(background->VolumePercent, 100);
        EXPECT_FALSE(device.Played().empty());

        panel.ASSoundFile = item;
        panel.ASCheckForFile();
        // 1200 ms, with the fraction of a second dropped.
        EXPECT_EQ(panel.Looks().timeText, QStringLiteral(" 0:01"));
        panel.ASClickedPlay();
        clock.Advance(1001);
        EXPECT_EQ(panel.SoundMode, 4);
        EXPECT_EQ(background->VolumePercent, 30);
        // The same bounded wait, on the panel's mode this time: it leaves 4 only when the player's
        // end has reached the panel.
        for (int i = 0; i < 200 && panel.SoundMode == 4; ++i)
            clock.Advance(20);
        EXPECT_EQ(panel.SoundMode, 6);
        clock.Advance(1001);
        EXPECT_EQ(background->VolumePercent, 100);
        EXPECT_TRUE(background->IsRunning());
    }
    cv::SetPlayControlFactory(nullptr);
    // The device is a local variable, so the pointer held for the whole process must be cleared
    // before it goes.
    cv::SetAudioSystem(nullptr);
    Playdeck::ProjectViewerOpen = false;
}

} // namespace
