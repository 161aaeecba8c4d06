#include "SlideshowControls.h"

#include "Clock.h"
#include "FakeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(SlideshowBarMoves, InOverNineteenStepsStaysThreeSecondsThenGoesASecondAfterThePointerMoves)
{
    cv::FakeClock clock;
    SlideshowBar bar;
    bar.SetHeights(600, 57);
    bar.Launch();
    bar.ShowSlideshowControls(true);
    EXPECT_TRUE(bar.Visible);
    EXPECT_EQ(bar.Top, 600);
    clock.Advance(190);
    EXPECT_EQ(bar.Top, 543); // 19 steps of 3 pixels
    EXPECT_TRUE(bar.tmrMoveSlideshowControls().Enabled());
    clock.Advance(10); // one more tick ends the movement
    EXPECT_FALSE(bar.tmrMoveSlideshowControls().Enabled());
    EXPECT_TRUE(bar.tmrTimeToHideControls().Enabled());

    // Held: pointer movement over the picture does not send it away.
    bar.PictureMouseMove(100, 600);
    clock.Advance(2990);
    EXPECT_TRUE(bar.HoldSlideshowControls);
    clock.Advance(10);
    EXPECT_FALSE(bar.HoldSlideshowControls);
    EXPECT_EQ(bar.Top, 543);

    // Now the pointer over the picture sends it out a second later, one pixel a tick.
    bar.PictureMouseMove(100, 600);
    clock.Advance(999);
    EXPECT_TRUE(bar.SlideshowControlsShown);
    clock.Advance(1);
    EXPECT_FALSE(bar.SlideshowControlsShown);
    clock.Advance(200);
    EXPECT_EQ(bar.Top, 563);
    // Movement over the bar stops the hiding and the bar reverses.
    bar.BarMouseMove();
    clock.Advance(100);
    EXPECT_EQ(bar.Top, 542); // 20 pixels are no whole number of steps: it rests 1 above
    EXPECT_TRUE(bar.SlideshowControlsShown);
    bar.Layout();
    EXPECT_EQ(bar.Top, 543);
    bar.PictureMouseMove(100, 600);
    clock.Advance(1000 + 570);
    EXPECT_EQ(bar.Top, 600);
    EXPECT_TRUE(bar.Visible);
    clock.Advance(10);
    EXPECT_FALSE(bar.Visible);
    // The bottom strip of the picture brings it back from below the edge.
    bar.tmrHidingSlideshowControls().SetEnabled(false);
    bar.PictureMouseMove(590, 600);
    EXPECT_TRUE(bar.Visible);
    EXPECT_EQ(bar.Top, 600);
    bar.Leave();
    EXPECT_FALSE(bar.Visible);
    EXPECT_EQ(clock.ActiveTimerCount(), 0);
}

TEST(SlideshowKnob, ChoosesTheSlideOfItsPartOfTheTravel)
{
    // Four slides on a track of 300 pixels with a knob of 30: travel 270.
    struct Case {
        int left;
        int slide;
    } cases[] = {{0, 1}, {33, 1}, {90, 2}, {135, 3}, {180, 3}, {203, 4}, {270, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(SlideForKnob(10 + c.left, 10, 300, 30, 4, 4), c.slide) << c.left;
    EXPECT_EQ(KnobLeftForSlide(10, 300, 30, 1, 4, 77), 10);
    EXPECT_EQ(KnobLeftForSlide(10, 300, 30, 4, 4, 77), 280);
    EXPECT_EQ(KnobLeftForSlide(10, 300, 30, 1, 1, 77), 77); // one slide: the knob stays
    EXPECT_EQ(SlideForKnob(123, 10, 300, 30, 1, 1), 1);
    EXPECT_EQ(SlideForKnob(10, 10, 30, 30, 4, 4), 1); // no travel
}

TEST(SlideshowModeReturns, TheMenuPagesShowClosesTheViewerOthersGiveBackWhatWasThere)
{
    SlideshowModeSwitch mode;
    mode.Enter(false, 0, true, false);
    EXPECT_TRUE(mode.SlideshowMode);
    SlideshowModeReturn r = mode.Leave("/disc/Files/FILES00000004/family.kslid", 7);
    EXPECT_TRUE(r.closeViewer);
    EXPECT_FALSE(r.restartBackgroundMusic);

    r = mode.Leave(QString(), 7);
    EXPECT_FALSE(r.closeViewer);
    EXPECT_EQ(r.row, 7);
    EXPECT_EQ(r.windowState, 0);
    EXPECT_FALSE(r.gridVisible);
    EXPECT_TRUE(r.restartBackgroundMusic);

    mode.Enter(true, 2, false, false);
    r = mode.Leave(QString(), 0);
    EXPECT_FALSE(r.restartBackgroundMusic); // it did not run
    EXPECT_EQ(r.row, 0);
    EXPECT_EQ(r.windowState, 2);
    mode.Enter(true, 0, true, true);
    EXPECT_FALSE(mode.Leave(QString(), 3).restartBackgroundMusic); // no multimedia
}

TEST(SlideTitleFit, TheFirstSizeFromTheTopThatFitsElseNine)
{
    // A measure that grows linearly: "W" is 1.5 px a point high, each
    // character 0.6 px a point wide.
    auto measure = [](int size, const QString& text) { return TextExtent {0.6 * size * text.size(), 1.5 * size}; };
    EXPECT_EQ(SlideTitleFontSize(1000, 100, "Hi", measure), 33); // 1.5 s < 50
    EXPECT_EQ(SlideTitleFontSize(1000, 100, QString(100, 'x'), measure), 13); // 60 s < 800
    EXPECT_EQ(SlideTitleFontSize(1000, 100, QString(1000, 'x'), measure), 9);
    EXPECT_EQ(SlideTitleFontSize(100000, 100000, "Hi", measure), 400);
}

} // namespace
