/*
 * Checks three pieces of painting by their pixels: weighting colours by alpha, drawing gradients,
 * and filling and outlining shapes by code. Expected values come from integer arithmetic or from
 * points where the result is plain, such as a corner or the edge of an outline. Each test makes
 * its own controls, so none depends on another having run.
 */
#include "AlphaPremultiply.h"
#include "Gradients.h"
#include "ImageControl.h"
#include "ShapePaths.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

TEST(AlphaWeighting, ExactForEveryColourAndAlpha)
{
    // The column sets the colour and the row the alpha, so 256 x 256 pixels pair every channel
    // level with every alpha.
    ImageControl c;
    ASSERT_EQ(c.CreateImage(256, 256, 32), 0);
    QImage colours(256, 256, QImage::Format_RGB32);
    QImage alpha(256, 256, QImage::Format_Grayscale8);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Since 7 is odd, x * 7 mod 256 also takes each level once, in a scattered order: x =
            // 37 gives 259, kept as 3.
            colours.setPixel(x, y, qRgb(x, 255 - x, (x * 7) & 0xFF));
            alpha.scanLine(y)[x] = static_cast<uchar>(y);
        }
    ImageBitmap b;
    b.color = colours;
    b.alpha = alpha;
    b.bitsPerPixel = 32;
    c.SetImageHandle(b);
    ASSERT_EQ(FixAlphaChannelForAPI(c), 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const RgbLong got = c.PixelColor(x, y);
            // The division rounds down: level 200 at alpha 128 is 25600 / 255, so 100. A rounding
            // that went to the nearest would fail here.
            ASSERT_EQ(RedOf(got), x * y / 255);
            ASSERT_EQ(GreenOf(got), (255 - x) * y / 255);
            ASSERT_EQ(BlueOf(got), ((x * 7) & 0xFF) * y / 255);
            ASSERT_EQ(c.PixelAlpha(x, y), y);
        }
    // Without an alpha plane nothing changes.
    ImageControl plain;
    plain.CreateImage(2, 2, 32);
    plain.FillImage(MakeRgbLong(9, 8, 7));
    EXPECT_EQ(FixAlphaChannelForAPI(plain), 0);
    EXPECT_EQ(plain.PixelColor(1, 1), MakeRgbLong(9, 8, 7));
    ImageControl empty;
    // A control with no picture is an error, unlike a picture without alpha, which succeeds
    // unchanged.
    EXPECT_NE(FixAlphaChannelForAPI(empty), 0);
}

TEST(Gradients, EachStyleStartsAndEndsWhereItsNameSays)
{
    // From pure red to pure blue, the blue level alone tells how far along the gradient a pixel
    // lies.
    const QRgb s = qRgb(255, 0, 0), e = qRgb(0, 0, 255);
    struct Case {
        int style;
        QPoint start, end;
    } cases[] = {
        {1000, {0, 20}, {99, 20}},
        {1002, {50, 0}, {50, 59}},
        {4001, {50, 30}, {0, 0}},
        {2004, {0, 0}, {99, 59}},
        {2005, {0, 59}, {99, 0}},
        {2006, {99, 0}, {0, 59}},
        {2007, {99, 59}, {0, 0}},
    };
    for (const Case& c : cases) {
        const QImage g = filters::GradientImage(100, 60, c.style, s, e, 255);
        ASSERT_FALSE(g.isNull()) << c.style;
        // The slack of a few levels allows for a pixel whose centre falls just short of the
        // gradient's end.
        EXPECT_LE(qBlue(g.pixel(c.start)), 3) << c.style;
        EXPECT_GE(qBlue(g.pixel(c.end)), 250) << c.style;
        EXPECT_EQ(qRed(g.pixel(c.end)) + qBlue(g.pixel(c.end)), 255) << c.style;
    }
    EXPECT_TRUE(filters::GradientImage(10, 10, 1234, s, e, 255).isNull());
    // Two steps: two flat halves.
    const QImage two = filters::GradientImage(10, 1, 1000, s, e, 2);
    // Ten pixels in two steps change colour between 4 and 5, with no blend at the border.
    EXPECT_EQ(two.pixel(4, 0), s);
    EXPECT_EQ(two.pixel(5, 0), e);
}

TEST(PaintShape, EveryCodeFillsInsideItsBoxOnly)
{
    for (int code : shapes::AllShapeCodes()) {
        ImageControl c;
        c.CreateImage(120, 100, 32);
        c.ShapeLeft = 10;
        c.ShapeTop = 10;
        c.ShapeWidth = 100;
        c.ShapeHeight = 80;
        // White on a new picture, which is taken to be black, so any red above 0 counts as
        // painted.
        c.ShapeFillColor = 0xFFFFFF;
        ASSERT_EQ(c.PaintShape(code), 0) << code;
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 120; ++x) {
                const bool lit = RedOf(c.PixelColor(x, y)) > 0;
                const bool inBox = x >= 10 && x < 110 && y >= 10 && y < 90;
                (inBox ? inside : outside) += lit ? 1 : 0;
            }
        EXPECT_EQ(outside, 0) << code;
        // The box holds 8000 pixels, and even the thinnest figure must light more than 800 of
        // them.
        EXPECT_GT(inside, 100 * 80 / 10) << code;
    }
    // Has to be raised along with the list when a shape code is added.
    EXPECT_EQ(shapes::AllShapeCodes().size(), 59);
    ImageControl c;
    c.CreateImage(10, 10, 32);
    c.ShapeWidth = 10;
    c.ShapeHeight = 10;
    EXPECT_EQ(c.PaintShape(2002), ImgErrInvalidParameter);
    // Code 2000 paints without error in the test below, so the refusal here comes from the fill
    // settings.
    c.ShapeFillStyle = 1;
    c.ShapeFillPattern = 5;
    c.GradientStyle = 77;
    EXPECT_EQ(c.PaintShape(2000), ImgErrInvalidParameter);
}

TEST(PaintShape, OutlineLiesInsideTheFigure)
{
    ImageControl c;
    c.CreateImage(60, 60, 32);
    c.ShapeLeft = 10;
    c.ShapeTop = 10;
    c.ShapeWidth = 40;
    c.ShapeHeight = 40;
    c.ShapeFillColor = MakeRgbLong(0, 255, 0);
    c.ShapeOutlineStyle = 1;
    c.ShapeOutlineWidth = 6;
    c.ShapeOutlineColor = MakeRgbLong(255, 0, 0);
    ASSERT_EQ(c.PaintShape(2000), 0);
    // The box covers x from 10 to 49. An outline 6 wide, drawn wholly inside, takes 10 to 15, so 9
    // stays untouched and 16 is the first pixel of fill.
    EXPECT_EQ(c.PixelColor(9, 30), 0);
    EXPECT_EQ(c.PixelColor(10, 30), MakeRgbLong(255, 0, 0));
    EXPECT_EQ(c.PixelColor(15, 30), MakeRgbLong(255, 0, 0));
    EXPECT_EQ(c.PixelColor(16, 30), MakeRgbLong(0, 255, 0));
}

} // namespace
