/*
 * Draws shapes and textures into small bitmaps with ImageControl and reads single pixels back, to
 * pin down exact colours, positions and clipping at the edges.
 */
#include "ImageControl.h"

#include <gtest/gtest.h>

#include <set>

using namespace cv;

namespace {

TEST(Drawing, EllipseTakesOnlyItsFillAndPenColours)
{
    ImageControl c;
    ASSERT_EQ(c.CreateImage(60, 40, 32), 0);
    c.FillImage(MakeRgbLong(140, 140, 140));
    c.OutlineStyle = ImgStyleSolid;
    c.OutlineWidth = 2;
    c.OutlineColor = 0xFFFFFF;
    c.AreaStyle = ImgStyleSolid;
    c.AreaColor = 0;
    // The box's middle row is at 5.25 + 15.25 = 20.5, hence the row 20 probes below. The pen, 2
    // wide, covers about 9.5 to 11.5 there.
    ASSERT_EQ(c.DrawEllipse(10.5, 5.25, 30.5, 30.5), 0);
    // Collecting every colour in the bitmap proves that no blended edge pixels were made.
    std::set<RgbLong> seen;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            seen.insert(c.PixelColor(x, y));
    EXPECT_EQ(seen, (std::set<RgbLong> {0, 0xFFFFFF, MakeRgbLong(140, 140, 140)}));
    EXPECT_EQ(c.PixelColor(25, 20), 0); // inside
    EXPECT_EQ(c.PixelColor(0, 0), MakeRgbLong(140, 140, 140)); // outside
    // The outline crosses the box's left edge on the middle row.
    EXPECT_EQ(c.PixelColor(10, 20), 0xFFFFFF);
}

TEST(Drawing, TextureRepeatsFromTheRectanglesCorner)
{
    ImageControl tile;
    ASSERT_EQ(tile.CreateImage(10, 10, 32), 0);
    tile.FillImage(0x0000FF);
    tile.SetPixelColor(0, 0, 0x00FF00);
    ImageControl c;
    ASSERT_EQ(c.CreateImage(50, 40, 32), 0);
    // One pixel more than the bitmap each way, which has to be clipped without an error.
    ASSERT_EQ(c.FillWithTexture(0, 0, 51, 41, tile.ImageHandle()), 0);
    int marks = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            marks += c.PixelColor(x, y) == 0x00FF00;
    // One green mark per 10 x 10 tile: five across, four down.
    EXPECT_EQ(marks, 5 * 4);
    EXPECT_EQ(c.PixelColor(40, 30), 0x00FF00);
    EXPECT_EQ(c.PixelColor(41, 30), 0x0000FF);
    EXPECT_NE(c.FillWithTexture(0, 0, 5, 5, ImageBitmap {}), 0);
    // Pixels outside the bitmap are dropped.
    EXPECT_EQ(c.SetPixelColor(50, 0, 0), 0);
    EXPECT_EQ(c.SetPixelColor(-1, 0, 0), 0);
}

} // namespace
