/*
 * Checks the tab's arithmetic against worked values, many of them at points where a rounding or a
 * comparison tips over. Targets made by ResizeTargetFor are passed on to the text and question
 * functions, so those checks also depend on the factor.
 */
#include "PictureEditMath.h"

#include <gtest/gtest.h>

using namespace mdlPicEdit;

TEST(PictureEditMath, ParameterMappings)
{
    EXPECT_FLOAT_EQ(BalanceColorValue(0), 1.0f);
    EXPECT_FLOAT_EQ(BalanceColorValue(100), 0.0f);
    EXPECT_FLOAT_EQ(BalanceColorValue(37), 0.63f);
    EXPECT_EQ(GetRedEyeThreshold(100), 141);
    EXPECT_EQ(GetRedEyeThreshold(0), 218);
    EXPECT_EQ(GetRedEyeThreshold(50), 180); // 179.5 to the even neighbour
}

TEST(PictureEditMath, ResizeFactorsTargetsAndTexts)
{
    EXPECT_FLOAT_EQ(ResizeFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(ResizeFactor(100), 10.0f);
    EXPECT_FLOAT_EQ(ResizeFactor(50), 2.125f);
    EXPECT_NEAR(ResizeFactor(-50), 0.4706, 1e-4);
    EXPECT_NEAR(ResizeFactor(-100), 0.1, 1e-6);

    // The factor at 25 is 1.140625, which makes 912.5 x 684.375 before rounding.
    const ResizeTarget a = ResizeTargetFor(800, 600, 25);
    EXPECT_EQ(a.width, 912); // 912.5 to the even neighbour
    EXPECT_EQ(a.height, 684);
    EXPECT_EQ(NewSizeText(800, a), "The new size is 912 x 684   (114%)");
    // 1 / 2.125 gives about 470.6 x 352.9, and 471 of 1000 shows as 47 %.
    const ResizeTarget b = ResizeTargetFor(1000, 750, -50);
    EXPECT_EQ(NewSizeText(1000, b), "The new size is 471 x 353   (47%)");
    EXPECT_EQ(NewSizeText(640, ResizeTargetFor(640, 480, 0)), "The new size is 640 x 480   (100%)");

    // 64-bit product: a 20002-wide picture at x10 does not overflow.
    const ResizeTarget huge = ResizeTargetFor(20002, 20002, 100);
    EXPECT_EQ(huge.width * huge.height, qint64(200020) * 200020);
    EXPECT_TRUE(ResizeNeedsQuestion(huge, 100));
    // A slider at 20 does not ask, however large the target.
    EXPECT_FALSE(ResizeNeedsQuestion(huge, 20));
    EXPECT_FALSE(ResizeNeedsQuestion({2000, 2000}, 21)); // exactly 4,000,000
    EXPECT_TRUE(ResizeNeedsQuestion({2001, 2000}, 21));

    // 1100 / 1000 as a float equals 1.1f, which is not below the limit; a view one pixel wider
    // falls under it.
    EXPECT_EQ(SizeDescription(1100, 800, 1000), "The image size is currently 1100 x 800 (pixels).  "
                                                 "The natural size is about 1.1 times the size that you see at the left.");
    EXPECT_EQ(SizeDescription(1100, 800, 1001),
        "The image size is currently 1100 x 800 (pixels).  It is now displayed at its natural size.");
}

TEST(PictureEditMath, BandsComeIntoTheViewWhicheverWayTheyAreDrawn)
{
    EXPECT_EQ(RubberBandInBounds(60, 50, -40, -30, 200, 100), RubberBandInBounds(20, 20, 40, 30, 200, 100));
    EXPECT_EQ(RubberBandInBounds(20, 20, 40, 30, 200, 100), QRect(20, 20, 40, 30));
    EXPECT_EQ(RubberBandInBounds(-10, -5, 30, 20, 200, 100), QRect(0, 0, 20, 15));
    EXPECT_EQ(RubberBandInBounds(190, 90, 30, 30, 200, 100), QRect(190, 90, 10, 10));
    // Drawn leftwards from 250, the band spans 150 to 250 and is cut at 200.
    EXPECT_EQ(RubberBandInBounds(250, 10, -100, 10, 200, 100), QRect(150, 10, 50, 10));
}
