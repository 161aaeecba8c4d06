#include "PictureGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace PictureGeometry;

TEST(PictureGeometry, HalvesRoundToTheEvenNeighbour)
{
    const std::pair<double, int> cases[]
        = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundEven(value), rounded) << value;
}

TEST(PictureGeometry, PicturesFitWithAMarginOrKeepTheirOwnSize)
{
    struct Case {
        float aw, ah;
        int w, h;
        bool scaled;
        QRect place; // FitLeft, FitTop, FitWidth, FitHeight
    };
    const Case cases[] = {
        // Scaled by width to 768, then by height to 568: 757 x 568.
        {800, 600, 1600, 1200, true, QRect(22, 16, 757, 568)},
        // Own size: no half added vertically, (600 - 51) / 2 = 274.5 → 274.
        {800, 600, 100, 51, false, QRect(350, 274, 100, 51)},
        // Exactly AW - B wide stays unscaled; one pixel more is fitted.
        {800, 600, 768, 300, false, QRect(16, 150, 768, 300)},
        {800, 600, 769, 300, true, QRect(16, 151, 768, 299)},
        // A tall picture is fitted by height only.
        {800, 600, 300, 1200, true, QRect(329, 16, 142, 568)},
    };
    for (const Case& c : cases) {
        const Fit f = FitPicture(c.aw, c.ah, c.w, c.h);
        EXPECT_EQ(f.margin, 32);
        EXPECT_EQ(f.scaled, c.scaled) << c.w << "x" << c.h;
        EXPECT_EQ(QRect(f.fitLeft, f.fitTop, f.fitWidth, f.fitHeight), c.place) << c.w << "x" << c.h;
        EXPECT_EQ(f.pictureRect, (Edges {f.fitLeft, f.fitTop, f.fitLeft + f.fitWidth, f.fitTop + f.fitHeight}));
        EXPECT_EQ(f.Border(), c.place.adjusted(-1, -1, 1, 1));
    }
    const Fit f = FitPicture(800, 600, 1600, 1200);
    EXPECT_DOUBLE_EQ(f.fitZoom, 757.0 / 1600);
    EXPECT_EQ(FitPicture(800, 600, 100, 51).fitZoom, 1);
    EXPECT_EQ(FitPicture(801, 600, 10, 10).margin, 32); // 32.04
    EXPECT_EQ(FitPicture(812.5f, 600, 10, 10).margin, 32); // 32.5: halves to even
}

TEST(PictureGeometry, AZoomedViewSlidesBackInsideThePicture)
{
    // 3000 x 2000 at 100 % in a box of 800 x 600.
    Zoomed v = ZoomView(800, 600, 3000, 2000, 1.0, 1500, 1000);
    EXPECT_EQ(v.source, (Edges {1100, 700, 1900, 1300}));
    EXPECT_EQ(v.dest, (Edges {0, 0, 800, 600}));
    EXPECT_EQ(v.pictureRect, (Edges {-1100, -700, 1900, 1300}));
    EXPECT_FALSE(v.wholeInView);
    // Near the right edge: the rightmost part, no strip of background.
    v = ZoomView(800, 600, 3000, 2000, 1.0, 2950, 1000);
    EXPECT_EQ(v.source, (Edges {2200, 700, 3000, 1300}));
    // A picture smaller than the box at this zoom is centred on the background.
    v = ZoomView(800, 600, 300, 200, 2.0, 150, 100);
    EXPECT_EQ(v.source, (Edges {0, 0, 300, 200}));
    EXPECT_EQ(v.dest, (Edges {100, 100, 700, 500}));
    EXPECT_EQ(v.pictureRect, (Edges {100, 100, 700, 500}));
    EXPECT_TRUE(v.wholeInView);
    // The rectangle in the overview follows the view; all in view is the
    // whole overview.
    EXPECT_EQ(PanRectangle(ZoomView(800, 600, 3000, 2000, 1.0, 1500, 1000).source, 3000, 2000, 146, 98),
        QRect(54, 34, 39, 29));
    EXPECT_EQ(PanRectangle({}, 0, 0, 146, 98), QRect());
}

TEST(PictureGeometry, ZoomLimitsAndTheFifthPowerKnob)
{
    EXPECT_EQ(FindZoomFactorMaxMin(3000, 2000)->zoomMin, 2); // 1.5 → 2
    EXPECT_EQ(FindZoomFactorMaxMin(300, 300)->zoomMin, 10);
    EXPECT_EQ(FindZoomFactorMaxMin(3000, 2000)->zoomMax, 2000);
    EXPECT_FALSE(FindZoomFactorMaxMin(0, 0)); // a picture that did not load

    const Slider s;
    EXPECT_EQ(s.Travel(), 1770);
    const ZoomLimits limits {10, 2000};
    EXPECT_DOUBLE_EQ(s.ZoomAt(s.trackStart, limits), 0.1);
    EXPECT_DOUBLE_EQ(s.ZoomAt(s.trackStart + s.Travel(), limits), 20.0);
    EXPECT_NEAR(s.ZoomAt(s.trackStart + s.Travel() / 2, limits) * 100, 72.1875, 1e-4);
    EXPECT_NEAR((s.KnobFor(0.5, limits) - s.trackStart) / s.Travel(), 0.4578, 1e-4);
    // The two mappings undo each other.
    for (double zoom : {0.2, 1.0, 3.5, 12.0})
        EXPECT_NEAR(s.ZoomAt(s.KnobFor(zoom, limits), limits), zoom, 1e-4);
    // Outside the range the knob rests at the nearer stop.
    EXPECT_EQ(s.KnobFor(0.01, limits), s.trackStart);
    EXPECT_EQ(s.KnobFor(50, limits), s.trackStart + s.Travel());
    EXPECT_EQ(s.KnobFor(0, limits), s.trackStart);
    // A large step is 300 twips and stops at the stops; plus held at the
    // right stop stays at 2000 %.
    EXPECT_EQ(s.LargeStep(1000, true), 1300);
    EXPECT_EQ(s.LargeStep(1000, false), 700);
    EXPECT_EQ(s.LargeStep(2200, true), 2250);
    EXPECT_EQ(s.LargeStep(600, false), 480);
    EXPECT_DOUBLE_EQ(s.ZoomAt(s.Clamp(s.trackEnd + 15), limits), 20.0);

    EXPECT_EQ(ZoomCaption(1.5), "Zoom - 150%");
    EXPECT_EQ(ZoomCaption(0.729), "Zoom - 72%");
}

TEST(PictureGeometry, TheOverviewsLongerSideIsASeventhOfTheScreen)
{
    struct Case {
        int w, h;
        QSize overview;
    };
    const Case cases[] = {{3000, 2000, {146, 98}}, {2000, 3000, {98, 146}}, {100, 50, {146, 73}},
        {100, 100, {100, 100}}, {50, 100, {73, 146}}};
    for (const Case& c : cases) {
        const Overview o = OverviewSize(c.w, c.h, 1024);
        EXPECT_EQ(QSize(o.widthPx, o.heightPx), c.overview) << c.w << "x" << c.h;
    }
    const Overview o = OverviewSize(3000, 2000, 1024);
    EXPECT_NEAR(o.width * 15, 2194.29, 0.01);
    EXPECT_NEAR(o.height * 15, 1462.86, 0.01);
}

TEST(PictureGeometry, FaceLabelBoxesFollowThePictureAndCaptionsSitUnderThem)
{
    // A 1000 x 800 picture fitted at half size at (100, 50).
    const LabelPlace p = PlaceLabel(0.25, 0.5, 0.1, 0.2, {100, 50, 600, 450}, 500, 400, 600, 15, 15);
    EXPECT_FLOAT_EQ(p.left, 3375);
    EXPECT_FLOAT_EQ(p.top, 3750);
    EXPECT_FLOAT_EQ(p.width, 750);
    EXPECT_FLOAT_EQ(p.height, 1200);
    EXPECT_FLOAT_EQ(p.captionTop, 4950);
    EXPECT_FLOAT_EQ(p.captionLeft + 600.0f / 2, 3750);
    // Zoomed, the picture begins left of and above the box.
    const LabelPlace z = PlaceLabel(0.5, 0.5, 0.1, 0.1, {-1100, -700, 1900, 1300}, 3000, 2000, 0, 15, 15);
    EXPECT_FLOAT_EQ(z.left, (-1100 + 1500) * 15.0f);
    EXPECT_FLOAT_EQ(z.top, (-700 + 1000) * 15.0f);

    // A press re-centres the zoom on the pressed picture pixel.
    EXPECT_EQ(CentreAt(400, 300, {-1100, -700, 1900, 1300}, 3000, 2000, 3000, 2000), QPoint(1500, 1000));
    EXPECT_EQ(CentreAt(10, 10, {}, 0, 0, 3000, 2000), QPoint());
}

} // namespace
