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
    const Case cases[] = {{0, -4000, 0}, {10, -3937, 10}, {25, -3672, 25}, {30, -3544, 30}, {50, -2857, 50},
        {75, -1628, 75}, {90, -707, 90}, {100, -19, 100}, {150, -19, 100}, {-5, -4000, 0}};
    PlaydeckPlayer* music = players->leadPlayBackground;
    for (const Case& c : cases) {
        SetLeadVolume(music, c.percent);
        EXPECT_EQ(music->Control()->Volume(), c.volume) << c.percent;
        EXPECT_EQ(music->VolumePercent, c.stored) << c.percent;
    }
}

TEST_F(VolumeRamps, AOneSecondFadeIsHalfWayAtHalfTimeAndEndsOnTheTarget)
{
    PlaydeckPlayer* music = players->leadPlayBackground;
    SetRunning(music, true);
    SetLeadVolume(music, 100);
    int atHalfTime = -1;
    auto timer = clock.CreateTimer();
    timer->SetSingleShot(true);
    timer->OnTick([&] { atHalfTime = music->VolumePercent; });
    timer->Start(500);

    const qint64 start = clock.MonotonicMs();
    const int before = Fake(music)->VolumeWrites().size();
    ChangeLeadVolume(music, 0, 1.0f);

    EXPECT_NEAR(atHalfTime, 50, 1);
    EXPECT_EQ(music->VolumePercent, 0);
    EXPECT_EQ(music->Control()->Volume(), -4000);
    EXPECT_GE(clock.MonotonicMs() - start, 1000);
    // At most one write per millisecond, and the values only go down.
    const QList<qint32> writes = Fake(music)->VolumeWrites().mid(before);
    EXPECT_LE(writes.size(), 1000 + 2);
    EXPECT_TRUE(std::is_sorted(writes.rbegin(), writes.rend()));
}

TEST_F(VolumeRamps, AZeroSecondFadeSetsTheTargetAtOnce)
{
    PlaydeckPlayer* music = players->leadPlayBackground;
    SetRunning(music, true);
    SetLeadVolume(music, 100);
    const qint64 start = clock.MonotonicMs();
    ChangeLeadVolume(music, 20, 0.0f);
    EXPECT_EQ(music->VolumePercent, 20);
    EXPECT_EQ(clock.MonotonicMs(), start);
}

TEST_F(VolumeRamps, AStoppedPlayerOrItsOwnValueWritesNothing)
{
    PlaydeckPlayer* narration = players->leadNarration;
    SetLeadVolume(narration, 70);
    const int writes = Fake(narration)->VolumeWrites().size();
    SetRunning(narration, false);
    ChangeLeadVolume(narration, 10, 0.5f);
    EXPECT_EQ(narration->VolumePercent, 70);
    EXPECT_EQ(narration->Control()->Volume(), mdlPlaydeck2::VolumeForPercent(70));

    SetRunning(narration, true);
    ChangeLeadVolume(narration, 70, 0.5f);
    EXPECT_EQ(Fake(narration)->VolumeWrites().size(), writes);
    EXPECT_EQ(pump.WaitCount(), 0);
}

TEST_F(VolumeRamps, MusicBackToFullStaysAtThirtyUnderOtherSounds)
{
    struct Case {
        const char* what;
        QPointer<PlaydeckPlayer> frmMusicControls::*playing;
        bool viewerOpen;
        int expected;
    };
    const Case cases[] = {
        {"welcome", &frmMusicControls::leadPlayWelcome, false, 30},
        {"narration, viewer closed", &frmMusicControls::leadNarration, false, 100},
        {"narration, viewer open", &frmMusicControls::leadNarration, true, 30},
        {"sound item, viewer open", &frmMusicControls::leadAudioPlayer, true, 30},
        {"button sound", &frmMusicControls::leadPlayButton, true, 100},
    };
    for (const Case& c : cases) {
        PlaydeckPlayer* music = players->leadPlayBackground;
        PlaydeckPlayer* other = (*players).*c.playing;
        SetRunning(music, true);
        SetLeadVolume(music, 0);
        SetRunning(other, true);
        Playdeck::ProjectViewerOpen = c.viewerOpen;
        ChangeLeadVolume(music, 100, 0.1f);
        EXPECT_EQ(music->VolumePercent, c.expected) << c.what;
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
    ChangeLeadVolumeTwo(one, 0, 4.0f, two, 100);
    EXPECT_NEAR(oneAtHalf, 50, 1);
    EXPECT_NEAR(twoAtHalf, 50, 1);
    EXPECT_EQ(one->VolumePercent, 0);
    EXPECT_EQ(two->VolumePercent, 100);

    // Neither running: nothing.
    SetRunning(one, false);
    ChangeLeadVolumeTwo(one, 40, 1.0f, two, 40);
    EXPECT_EQ(one->VolumePercent, 0);
    EXPECT_EQ(two->VolumePercent, 100);
}

TEST_F(VolumeRamps, AFadeInsideAFadeOfTheSamePlayerLetsTheLastWriteWin)
{
    PlaydeckPlayer* music = players->leadPlayBackground;
    SetRunning(music, true);
    SetLeadVolume(music, 100);
    int afterInner = -1;
    auto timer = clock.CreateTimer();
    timer->SetSingleShot(true);
    timer->OnTick([&] {
        ChangeLeadVolume(music, 80, 0.1f);
        afterInner = music->VolumePercent;
    });
    timer->Start(300);
    ChangeLeadVolume(music, 0, 1.0f);
    EXPECT_EQ(afterInner, 80);
    EXPECT_EQ(music->VolumePercent, 0);
    EXPECT_EQ(Fake(music)->VolumeWrites().last(), -4000);
}

TEST_F(VolumeRamps, AFadeWhosePlayerIsReleasedEnds)
{
    QPointer<PlaydeckPlayer> narration = players->leadNarration;
    SetRunning(narration, true);
    SetLeadVolume(narration, 100);
    auto timer = clock.CreateTimer();
    timer->SetSingleShot(true);
    timer->OnTick([&] { delete narration.data(); });
    timer->Start(200);
    const qint64 start = clock.MonotonicMs();
    ChangeLeadVolume(narration, 0, 1.0f);
    EXPECT_TRUE(narration.isNull());
    EXPECT_LT(clock.MonotonicMs() - start, 300);
    EXPECT_TRUE(players->leadNarration.isNull());
}

TEST_F(VolumeRamps, NoMultimediaTouchesNoControl)
{
    Playdeck::NoMultimedia = true;
    PlaydeckPlayer* music = players->leadPlayBackground;
    PlaydeckPlayer* one = players->leadPlayerSlideshow1;
    const int before = Fake(music)->CallCount() + Fake(one)->CallCount();
    SetLeadVolume(music, 10);
    ChangeLeadVolume(music, 0, 1.0f);
    ChangeLeadVolumeTwo(music, 0, 1.0f, one, 100);
    EXPECT_EQ(Fake(music)->CallCount() + Fake(one)->CallCount(), before);
    EXPECT_EQ(music->VolumePercent, 100);
    EXPECT_EQ(pump.WaitCount(), 0);
}

} // namespace
