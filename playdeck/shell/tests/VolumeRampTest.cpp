/*
 * Tests the setting and fading of the players' volumes against the fake clock. A fade is started
 * by a call that returns at once, then clock.Advance lets the timers run, and the test compares
 * volumes, write counts and the time at which the follow-up callback ran. One-shot timers on the
 * same clock take samples in the middle of a fade. Players count as running only after SetRunning,
 * and most of the rules checked here depend on that state.
 */
#include "ShellFixture.h"
#include "mdlPlaydeck2.h"

#include <QPointer>

using mdlPlaydeck2::ChangeLeadVolume;
using mdlPlaydeck2::ChangeLeadVolumeTwo;
using mdlPlaydeck2::SetLeadVolume;

namespace {

class VolumeRamps : public ShellFixture {};

TEST_F(VolumeRamps, PercentsMapOntoThePowerCurveAndAreLimited)
{
    struct Case {
        int percent;
        qint32 volume;
        int stored;
    };
    // The control's volume does not follow the percent in a straight line: 50 gives -2857, not the
    // middle of -4000 and -19. Percents out of range are limited before they are stored, so 150 is
    // kept as 100 and -5 as 0.
    const Case cases[] = {{0, -4000, 0}, {10, -3937, 10}, {25, -3672, 25}, {30, -3544, 30}, {50, -2857, 50},
        {75, -1628, 75}, {90, -707, 90}, {100, -19, 100}, {150, -19, 100}, {-5, -4000, 0}};
    PlaydeckPlayer* music = players->leadPlayBackground;
    for (const Case& c : cases) {
        SetLeadVolume(music, c.percent);
        EXPECT_EQ(music->Control()->Volume(), c.volume) << c.percent;
        EXPECT_EQ(music->VolumePercent, c.stored) << c.percent;
    }
}

TEST_F(VolumeRamps, AOneSecondFadeRunsOnByTheClockIsHalfWayAtHalfTimeAndEndsOnTheTarget)
{
    PlaydeckPlayer* music = players->leadPlayBackground;
    SetRunning(music, true);
    SetLeadVolume(music, 100);
    int atHalfTime = -1;
    auto timer = clock.CreateTimer();
    timer->SetSingleShot(true);
    timer->OnTick([&] { atHalfTime = music->VolumePercent; });
    // The clock stands still until Advance, so this timer and the fade begin at the same
    // millisecond, and 500 is exactly half of the fade.
    timer->Start(500);

    const qint64 start = clock.MonotonicMs();
    // Writes made before the fade are counted, so that they can be cut off the list further down.
    const int before = Fake(music)->VolumeWrites().size();
    qint64 over = -1;
    int overs = 0;
    ChangeLeadVolume(music, 0, 1.0f, [&] {
        over = clock.MonotonicMs();
        ++overs;
    });
    // It returns at once: the fade goes on by the clock's timers.
    EXPECT_EQ(clock.MonotonicMs(), start);
    // Starting the fade writes no new value yet; the volume first moves when the clock does.
    EXPECT_EQ(music->VolumePercent, 100);
    EXPECT_EQ(mdlPlaydeck2::RunningFades(), 1);
    EXPECT_TRUE(mdlPlaydeck2::IsFading(music));
    clock.Advance(2000);

    EXPECT_NEAR(atHalfTime, 50, 1);
    EXPECT_EQ(music->VolumePercent, 0);
    EXPECT_EQ(music->Control()->Volume(), -4000);
    EXPECT_EQ(overs, 1);
    // The end may come up to one millisecond late, but not early.
    EXPECT_GE(over - start, 1000);
    EXPECT_LE(over - start, 1001);
    EXPECT_EQ(mdlPlaydeck2::RunningFades(), 0);
    EXPECT_FALSE(mdlPlaydeck2::IsFading(music));
    // At most one write per millisecond, and the values only go down.
    const QList<qint32> writes = Fake(music)->VolumeWrites().mid(before);
    // The upper limit leaves two writes to spare; the lower one makes sure the fade goes in steps
    // and does not jump to its end.
    EXPECT_LE(writes.size(), 1000 + 2);
    EXPECT_GE(writes.size(), 20);
    // Ascending from the back means never rising from the front; equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(writes.rbegin(), writes.rend()));
}

TEST_F(VolumeRamps, AZeroSecondFadeSetsTheTargetAtOnce)
{
    PlaydeckPlayer* music = players->leadPlayBackground;
    SetRunning(music, true);
    SetLeadVolume(music, 100);
    const qint64 start = clock.MonotonicMs();
    bool over = false;
    // The clock is not advanced in this test, so the callback must have run inside the call
    // itself.
    ChangeLeadVolume(music, 20, 0.0f, [&] { over = true; });
    EXPECT_EQ(music->VolumePercent, 20);
    EXPECT_TRUE(over);
    EXPECT_EQ(clock.MonotonicMs(), start);
    EXPECT_EQ(mdlPlaydeck2::RunningFades(), 0);
}

TEST_F(VolumeRamps, AStoppedPlayerOrItsOwnValueWritesNothingAndGoesOnAtOnce)
{
    PlaydeckPlayer* narration = players->leadNarration;
    SetLeadVolume(narration, 70);
    const int writes = Fake(narration)->VolumeWrites().size();
    SetRunning(narration, false);
    int overs = 0;
    // The player is stopped, so its volume stays at 70 and the callback runs without waiting the
    // half second.
    ChangeLeadVolume(narration, 10, 0.5f, [&] { ++overs; });
    EXPECT_EQ(narration->VolumePercent, 70);
    EXPECT_EQ(narration->Control()->Volume(), mdlPlaydeck2::VolumeForPercent(70));

    SetRunning(narration, true);
    // Now it runs but already stands at the target, which also ends at once. The count of 2 below
    // covers both calls.
    ChangeLeadVolume(narration, 70, 0.5f, [&] { ++overs; });
    EXPECT_EQ(Fake(narration)->VolumeWrites().size(), writes);
    EXPECT_EQ(overs, 2);
    EXPECT_EQ(mdlPlaydeck2::RunningFades(), 0);
}

TEST_F(VolumeRamps, MusicBackToFullStaysAtThirtyUnderOtherSounds)
{
    struct Case {
        const char* what;
        QPointer<PlaydeckPlayer> frmMusicControls::*playing;
        bool viewerOpen;
        int expected;
    };
    // Each case asks for 100 while one other player runs. The welcome sound holds the music at 30
    // with the viewer closed, narration does so only with the viewer open, and a button sound does
    // not hold it down even then.
    const Case cases[] = {
        {"welcome", &frmMusicControls::leadPlayWelcome, false, 30},
        {"narration, viewer closed", &frmMusicControls::leadNarration, false, 100},
        {"narration, viewer open", &frmMusicControls::leadNarration, true, 30},
        {"sound item, viewer open", &frmMusicControls::leadAudioPlayer, true, 30},
        {"button sound", &frmMusicControls::leadPlayButton, true, 100},
    };
    for (const Case& c : cases) {
        PlaydeckPlayer* music = players->leadPlayBackground;
        // The table names a member of frmMusicControls, not a player, because the players are made
        // anew for each test; the player is looked up here.
        PlaydeckPlayer* other = (*players).*c.playing;
        SetRunning(music, true);
        // Starting from 0 shows that the 30 was reached by this fade and is not left from the case
        // before.
        SetLeadVolume(music, 0);
        SetRunning(other, true);
        Playdeck::ProjectViewerOpen = c.viewerOpen;
        ChangeLeadVolume(music, 100, 0.1f);
        clock.Advance(200);
        EXPECT_EQ(music->VolumePercent, c.expected) << c.what;
        // Stopped again, so that the next case has just its own sound beside the music.
        SetRunning(other, false);
    }
}

TEST_F(VolumeRamps, ACrossFadeWithOneStoppedPlayerFadesBoth)
{
    PlaydeckPlayer* one = players->leadPlayerSlideshow1;
    PlaydeckPlayer* two = players->leadPlayerSlideshow2;
    SetLeadVolume(one, 100);
    SetLeadVolume(two, 0);
    SetRunning(one, true);
    // Unlike a single fade, which skips a stopped player, a cross-fade needs just one of the two
    // running and then moves both.
    SetRunning(two, false);
    int oneAtHalf = -1;
    int twoAtHalf = -1;
    auto timer = clock.CreateTimer();
    timer->SetSingleShot(true);
    timer->OnTick([&] {
        oneAtHalf = one->VolumePercent;
        twoAtHalf = two->VolumePercent;
    });
    timer->Start(2000);
    const qint64 start = clock.MonotonicMs();
    qint64 over = -1;
    ChangeLeadVolumeTwo(one, 0, 4.0f, two, 100, [&] { over = clock.MonotonicMs(); });
    clock.Advance(5000);
    EXPECT_NEAR(oneAtHalf, 50, 1);
    EXPECT_NEAR(twoAtHalf, 50, 1);
    EXPECT_EQ(one->VolumePercent, 0);
    EXPECT_EQ(two->VolumePercent, 100);
    EXPECT_GE(over - start, 4000);
    EXPECT_LE(over - start, 4001);

    // Neither running: nothing, and on at once.
    SetRunning(one, false);
    bool atOnce = false;
    // The targets of 40 differ from both present volumes, so the unchanged 0 and 100 prove that
    // neither player was written.
    ChangeLeadVolumeTwo(one, 40, 1.0f, two, 40, [&] { atOnce = true; });
    EXPECT_TRUE(atOnce);
    EXPECT_EQ(one->VolumePercent, 0);
    EXPECT_EQ(two->VolumePercent, 100);
}

// How a fade meets the fade that writes its player: each keeps its own
// length and what follows it runs at its own end.
TEST_F(VolumeRamps, ALaterFadeTakesThePlayerExceptAFadeOutThatItWouldRaise)
{
    struct Case {
        const char* what;
        int from;
        int firstTarget;
        int firstMs;
        int laterAt; // ms after the first began
        int laterTarget; // -1: a volume set directly instead of a fade
        int laterMs;
        int at; // a look at the volume, ms after the first began
        int expectedAt;
        int expectedEnd;
    };
    // Worked out for the first case: the rise stands at 50 after 500 ms, then goes to 20 in 500
    // ms, so at 750 it is half way, at 35. In the short fade out, silence comes at 200 and the
    // later fade has until 300 to reach 100, which puts it near 50 at 252. The ducked case takes
    // its full 1000 ms although it starts on its own target, because another fade still holds the
    // player.
    const Case cases[] = {
        // A fade down takes over another fade, from where the volume stands.
        {"down over up", 0, 100, 1000, 500, 20, 500, 750, 35, 20},
        {"down over down", 100, 0, 1000, 300, 0, 200, 400, 35, 0},
        // Ducked music asked back up, then down again at once (a new item
        // with a narration): it stays down.
        {"duck over a rise", 30, 100, 1000, 0, 30, 1000, 500, 30, 30},
        // A fade out is not raised by a later fade that ends before it...
        {"rise under a long fade out", 100, 0, 1000, 300, 80, 100, 400, 60, 0},
        // ...and goes on from the silence when the fade out ends first.
        {"rise after a short fade out", 100, 0, 200, 100, 100, 200, 252, 50, 100},
        // A volume set directly takes the player from the fade.
        {"set during a fade", 100, 0, 1000, 300, -1, 0, 600, 70, 70},
    };
    for (const Case& c : cases) {
        PlaydeckPlayer* music = players->leadPlayerSlideshow1;
        SetRunning(music, true);
        SetLeadVolume(music, c.from);
        const qint64 start = clock.MonotonicMs();
        qint64 firstOver = -1;
        qint64 laterOver = -1;
        int at = -1;
        auto later = clock.CreateTimer();
        later->SetSingleShot(true);
        later->OnTick([&] {
            if (c.laterTarget < 0)
                SetLeadVolume(music, 70);
            else
                ChangeLeadVolume(music, c.laterTarget, c.laterMs / 1000.0f, [&] { laterOver = clock.MonotonicMs(); });
        });
        auto look = clock.CreateTimer();
        look->SetSingleShot(true);
        look->OnTick([&] { at = music->VolumePercent; });
        // Sampling starts before the fade, at the same clock time, so c.at counts from the fade's
        // beginning.
        look->Start(c.at);
        ChangeLeadVolume(music, c.firstTarget, c.firstMs / 1000.0f, [&] { firstOver = clock.MonotonicMs(); });
        // A later fade at 0 ms is fired by hand, after the first has begun but before the clock
        // moves.
        if (c.laterAt > 0)
            later->Start(c.laterAt);
        else
            clock.Fire(*later);
        clock.Advance(3000);
        EXPECT_NEAR(at, c.expectedAt, 5) << c.what; // a write every few ms
        EXPECT_EQ(music->VolumePercent, c.expectedEnd) << c.what;
        // The first callback is due at the first fade's own length even when another fade or a
        // direct volume has taken the player.
        EXPECT_NEAR(double(firstOver - start), c.firstMs, 1.0) << c.what;
        // A volume set directly has no callback, so there is no later end to check.
        if (c.laterTarget >= 0)
            EXPECT_NEAR(double(laterOver - start), c.laterAt + c.laterMs, 1.0) << c.what;
        EXPECT_EQ(mdlPlaydeck2::RunningFades(), 0) << c.what;
    }
}

TEST_F(VolumeRamps, ChangeLeadVolumesFadesOneAfterTheOtherSkippingWhatDoesNotRun)
{
    QList<QPointer<PlaydeckPlayer>> order = {players->leadPlayerSlideshow1, players->leadNarration,
        players->leadPlayerSlideshow2};
    SetRunning(players->leadPlayerSlideshow1, true);
    SetRunning(players->leadNarration, false);
    SetRunning(players->leadPlayerSlideshow2, true);
    const qint64 start = clock.MonotonicMs();
    QStringList each;
    QList<qint64> when;
    qint64 over = -1;
    // The three are done in list order, and the first callback runs for every player, including
    // the stopped one, as each is finished. Two fades of 500 ms make 1000 ms in all; the stopped
    // narration adds none.
    mdlPlaydeck2::ChangeLeadVolumes(
        order, 0, 0.5f,
        [&](PlaydeckPlayer* p) {
            each << p->objectName();
            when << clock.MonotonicMs() - start;
        },
        [&] { over = clock.MonotonicMs() - start; });
    clock.Advance(2000);
    EXPECT_EQ(each, QStringList({"leadPlayerSlideshow1", "leadNarration", "leadPlayerSlideshow2"}));
    ASSERT_EQ(when.size(), 3);
    EXPECT_NEAR(double(when[0]), 500, 1);
    EXPECT_EQ(when[1], when[0]); // the narration does not run: no time
    // Two fades in a row may each end a millisecond late, hence the tolerance of 2.
    EXPECT_NEAR(double(when[2]), 1000, 2);
    EXPECT_EQ(over, when[2]);
    EXPECT_EQ(players->leadPlayerSlideshow1->VolumePercent, 0);
    EXPECT_EQ(players->leadPlayerSlideshow2->VolumePercent, 0);
}

TEST_F(VolumeRamps, AFadeWhosePlayerIsReleasedEndsAndWhatFollowsStillRuns)
{
    QPointer<PlaydeckPlayer> narration = players->leadNarration;
    SetRunning(narration, true);
    SetLeadVolume(narration, 100);
    auto timer = clock.CreateTimer();
    timer->SetSingleShot(true);
    // Deleting the player clears the QPointers to it, the one in frmMusicControls among them,
    // which is checked at the end.
    timer->OnTick([&] { delete narration.data(); });
    timer->Start(200);
    const qint64 start = clock.MonotonicMs();
    qint64 over = -1;
    ChangeLeadVolume(narration, 0, 1.0f, [&] { over = clock.MonotonicMs(); });
    clock.Advance(2000);
    EXPECT_TRUE(narration.isNull());
    // The callback comes soon after the release at 200 ms, not at the planned end of 1000 ms.
    EXPECT_GE(over - start, 200);
    EXPECT_LT(over - start, 300);
    EXPECT_TRUE(players->leadNarration.isNull());
}

TEST_F(VolumeRamps, NoMultimediaTouchesNoControl)
{
    Playdeck::NoMultimedia = true;
    PlaydeckPlayer* music = players->leadPlayBackground;
    PlaydeckPlayer* one = players->leadPlayerSlideshow1;
    // The fakes count their calls, so an equal sum afterwards shows that neither control was used.
    const int before = Fake(music)->CallCount() + Fake(one)->CallCount();
    int overs = 0;
    SetLeadVolume(music, 10);
    ChangeLeadVolume(music, 0, 1.0f, [&] { ++overs; });
    ChangeLeadVolumeTwo(music, 0, 1.0f, one, 100, [&] { ++overs; });
    EXPECT_EQ(Fake(music)->CallCount() + Fake(one)->CallCount(), before);
    // Even the stored percent keeps its starting value of 100, although 10 was set; the callbacks
    // still run, so whatever waits for a fade goes on.
    EXPECT_EQ(music->VolumePercent, 100);
    EXPECT_EQ(overs, 2);
    EXPECT_EQ(mdlPlaydeck2::RunningFades(), 0);
}

} // namespace
