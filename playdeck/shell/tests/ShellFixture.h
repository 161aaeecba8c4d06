/*
 * Gives shell tests a set of players whose sound controls are fakes and whose time moves when the
 * test moves it.
 */
#pragma once

#include "FakeClock.h"
#include "FakeMessagePump.h"
#include "FakePlayControl.h"
#include "PlaydeckGlobals.h"
#include "PlaydeckPlayer.h"
#include "frmMusicControls.h"

#include <gtest/gtest.h>

// The eight players on counting fake controls, the fake clock and a pump
// that moves it one millisecond per wait; the globals start cleared.
class ShellFixture : public ::testing::Test {
protected:
    // The factory is set before Create so that the players get fake controls from it. The flags
    // are global and would otherwise carry over from another test.
    ShellFixture()
    {
        Playdeck::NoMultimedia = false;
        Playdeck::ErrorViewMode = false;
        Playdeck::ProjectViewerOpen = false;
        cv::SetPlayControlFactory([] { return std::make_unique<cv::FakePlayControl>(); });
        players = frmMusicControls::Create();
    }
    ~ShellFixture() override
    {
        players.reset();
        cv::SetPlayControlFactory(nullptr);
        Playdeck::NoMultimedia = false;
        Playdeck::ProjectViewerOpen = false;
        Playdeck::ErrorViewMode = false;
    }

    // The cast is unchecked: it holds because the factory set above makes nothing but
    // FakePlayControl.
    static cv::FakePlayControl* Fake(PlaydeckPlayer* player)
    {
        return static_cast<cv::FakePlayControl*>(player->Control());
    }
    static void SetRunning(PlaydeckPlayer* player, bool running)
    {
        Fake(player)->SetFakeState(running ? cv::PlayControl::StateRunning : cv::PlayControl::StateStopped);
    }

    // The pump keeps to this clock, so the clock has to be declared first.
    cv::FakeClock clock;
    cv::FakeMessagePump pump{clock};
    std::unique_ptr<frmMusicControls> players;
};
