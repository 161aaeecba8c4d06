/*
 * Checks which picture and look each button of the icon bar shows as the mouse, the sound and the
 * enabled state change. The bar asks the fixture's callbacks whether sound plays, so a test flips
 * a flag and then sends the bar an event or a refresh before it looks at Shown.
 */
#include "IconBar.h"
#include "PlaydeckGlobals.h"

#include <gtest/gtest.h>

namespace {

using Look = IconBar::Look;
using Picture = IconBar::Picture;

class Icons : public ::testing::Test {
protected:
    Icons()
    {
        // NoMultimedia is global, so it is set back before and after each test; a test that turns
        // it on would otherwise affect the next.
        Playdeck::NoMultimedia = false;
        // The callbacks read the members when they are called, so a flag changed in mid-test
        // counts from the next call on.
        bar.NarrationPlaying = [this] { return narrationPlays; };
        bar.MusicPlaying = [this] { return musicPlays; };
        bar.HasNarration = [this] { return hasNarration; };
    }
    ~Icons() override { Playdeck::NoMultimedia = false; }
    IconBar bar;
    bool narrationPlays = false;
    bool musicPlays = false;
    bool hasNarration = true;
};

TEST_F(Icons, ADisabledButtonKeepsItsPictureOnHoverAndPress)
{
    // The result tells whether anything changed: the second, equal call gives false.
    EXPECT_TRUE(bar.SetEnabled(1, false));
    EXPECT_FALSE(bar.SetEnabled(1, false));
    EXPECT_EQ(bar.Shown[1], (Picture {1, Look::Disabled}));
    bar.MouseMove(1);
    bar.MouseDown(1);
    bar.MouseUp(1);
    EXPECT_EQ(bar.Shown[1], (Picture {1, Look::Disabled}));
    EXPECT_EQ(bar.HoverIcon, -1);
    // Its click only moves the selection.
    bar.MouseMove(0);
    EXPECT_EQ(bar.Shown[0], (Picture {0, Look::Hovered}));
    EXPECT_TRUE(bar.Click(0));
    EXPECT_FALSE(bar.Click(1));
    EXPECT_EQ(bar.SelectedIcon, 1);
    EXPECT_EQ(bar.Shown[0], (Picture {0, Look::Normal}));
}

TEST_F(Icons, TheNarrationButtonShowsStopWhileItPlays)
{
    narrationPlays = true;
    bar.MouseMove(2);
    // Button 2 has two pictures: 3 while the narration plays, 2 otherwise.
    EXPECT_EQ(bar.Shown[2], (Picture {3, Look::Hovered}));
    bar.MouseDown(2);
    EXPECT_EQ(bar.Shown[2], (Picture {3, Look::Pressed}));
    narrationPlays = false; // the click stopped it
    bar.MouseUp(2);
    EXPECT_EQ(bar.Shown[2], (Picture {2, Look::Hovered}));
    bar.UnHighlightIcon();
    EXPECT_EQ(bar.Shown[2], (Picture {2, Look::Normal}));
    narrationPlays = true;
    bar.RefreshNarration();
    EXPECT_EQ(bar.Shown[2], (Picture {3, Look::Normal}));
    // An item without narration: the disabled picture once the mouse leaves.
    narrationPlays = false;
    hasNarration = false;
    bar.MouseMove(2);
    bar.MouseMove(0);
    EXPECT_EQ(bar.Shown[2], (Picture {2, Look::Disabled}));
    musicPlays = true;
    bar.MouseMove(3);
    EXPECT_EQ(bar.Shown[3], (Picture {3, Look::Hovered}));
    bar.UnHighlightIcon();
    EXPECT_EQ(bar.Shown[3], (Picture {3, Look::Normal}));
}

TEST_F(Icons, WithoutMultimediaTheSoundButtonsKeepTheirPictures)
{
    Playdeck::NoMultimedia = true;
    const Picture music = bar.Shown[3];
    bar.MouseMove(3);
    // The hover is still recorded; just the picture stays as it was.
    EXPECT_EQ(bar.HoverIcon, 3);
    bar.MouseDown(3);
    bar.UnHighlightIcon();
    EXPECT_EQ(bar.Shown[3], music);
    bar.MouseMove(2);
    EXPECT_EQ(bar.Shown[2], (Picture {2, Look::Normal}));
    bar.MouseMove(0);
    // hasNarration is true here, so the disabled picture does not come from a missing narration.
    EXPECT_EQ(bar.Shown[2], (Picture {2, Look::Disabled}));
}

} // namespace
