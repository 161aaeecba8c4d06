/*
 * Exercises ImageControl on small bitmaps whose results can be worked out by hand. A test builds a
 * bitmap, runs operations that return 0 or an ImgErr code, then reads size, colour and alpha back
 * pixel by pixel. No state passes between tests, but inside a test the control keeps its bitmap,
 * region, colours and text settings from step to step, so the order of the calls matters. Failed
 * calls are checked too, some of them for leaving the old bitmap in place.
 */
#include "ImageControl.h"
#include "ImageFilters.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

// Makes a one-colour bitmap for use as a source, mask or alpha plane. The statuses are not
// checked, so callers must pass a valid size and depth.
ImageBitmap Solid(int w, int h, int bits, RgbLong color)
{
    ImageControl c;
    c.CreateImage(w, h, bits);
    c.FillImage(color);
    return c.ImageHandle();
}

TEST(ImageControl, RotateGrowsToTheTurnedBoxWithClearBlackCorners)
{
    ImageControl c;
    ASSERT_EQ(c.CreateImage(100, 50, 32), 0);
    c.FillImage(MakeRgbLong(200, 100, 50));
    // A new 32-bit bitmap has no alpha plane, so one is set first; without it the clear corners
    // could not be told from the opaque middle.
    ASSERT_EQ(c.SetAlphaChannel(Solid(100, 50, 8, 0xFFFFFF)), 0); // opaque
    ASSERT_EQ(c.RotateImage(4500, 5, 0), 0);
    // (100 + 50) x cos 45 = 106.07: the whole turned picture needs 107.
    EXPECT_EQ(c.ImageWidth(), 107);
    EXPECT_EQ(c.ImageHeight(), 107);
    for (auto [x, y] : {std::pair {0, 0}, {106, 0}, {0, 106}, {106, 106}, {5, 5}}) {
        EXPECT_EQ(c.PixelColor(x, y), 0) << x << "," << y;
        EXPECT_EQ(c.PixelAlpha(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(c.PixelColor(53, 53), MakeRgbLong(200, 100, 50));
    EXPECT_EQ(c.PixelAlpha(53, 53), 255);
    // Turned to the right, the picture's top-left corner is now its highest
    // point, left of the middle; its bottom-left corner the leftmost.
    EXPECT_EQ(c.PixelAlpha(36, 2), 255);
    // A left turn would put the highest corner near x 71 and the leftmost near y 71. Finding those
    // spots clear proves the direction of the turn.
    EXPECT_EQ(c.PixelAlpha(71, 2), 0);
    EXPECT_EQ(c.PixelAlpha(2, 36), 255);
    EXPECT_EQ(c.PixelAlpha(2, 71), 0);
}

TEST(ImageControl, RightAnglesMovePixelsExactly)
{
    ImageControl c;
    c.SetImageAsPicture(cv::testing::TestPicture(30, 20));
    // Holds the pixels from before the turns. The comparison further down relies on later
    // operations on c leaving this handle's pixels alone.
    const ImageBitmap before = c.ImageHandle();
    ASSERT_EQ(c.RotateImage(9000, 1, 0xFFFFFF), 0);
    ASSERT_EQ(c.ImageWidth(), 20);
    ASSERT_EQ(c.ImageHeight(), 30);
    // Turned right: the picture's top-left pixel is now at the top right.
    EXPECT_EQ(c.PixelColor(19, 0), FromQRgb(before.pixelRgb(0, 0)));
    // A right turn takes (x, y) to (19 - y, x), so the last pixel (29, 19) lands at (0, 29).
    EXPECT_EQ(c.PixelColor(0, 29), FromQRgb(before.pixelRgb(29, 19)));
    // With the first 90 degrees this makes 360, and the two half turns cancel out, so every pixel
    // must be back in its place.
    c.RotateImage(27000, 1, 0);
    c.RotateImage(-18000, 3, 0);
    c.RotateImage(18000, 3, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(c.PixelColor(x, y), FromQRgb(before.pixelRgb(x, y)));
    // 36000 is a full turn.
    ASSERT_EQ(c.RotateImage(36000, 3, 0), 0);
    EXPECT_EQ(c.ImageWidth(), 30);
    // The fill colour shows where the turn uncovers the canvas.
    ASSERT_EQ(c.RotateImage(4500, 3, MakeRgbLong(0, 0, 255)), 0);
    EXPECT_EQ(c.PixelColor(0, 0), MakeRgbLong(0, 0, 255));
    // Corners painted in the fill colour need no alpha plane, unlike the turn with clear corners
    // in the test above.
    EXPECT_FALSE(c.AlphaInUse());
}

TEST(ImageControl, LayersHoldCopiesAndTheCurrentIndex)
{
    ImageControl c;
    EXPECT_EQ(c.LayerCount(), 0);
    EXPECT_EQ(c.FillImage(0), ImgErrNoBitmap);
    c.CreateImage(10, 10, 32);
    EXPECT_EQ(c.LayerCount(), 1);
    ImageControl work;
    work.CreateImage(20, 20, 8);
    ASSERT_EQ(c.InsertLayer(1, work.ImageHandle()), 0); // shadow
    // Both inserts use index 1, so the later one moves the earlier one up. The current index stays
    // at 0 throughout.
    work.FillImage(0x0000FF);
    ASSERT_EQ(c.InsertLayer(1, work.ImageHandle()), 0); // glow pushes it to 2
    EXPECT_EQ(c.LayerCount(), 3);
    EXPECT_EQ(c.LayerIndex(), 0);
    work.FillImage(0xFFFFFF); // the inserted copy is not touched
    ASSERT_EQ(c.SetLayerIndex(1), 0);
    EXPECT_EQ(c.PixelColor(0, 0), 0x0000FF);
    EXPECT_EQ(c.ImageWidth(), 20);
    ASSERT_EQ(c.SetLayerIndex(2), 0);
    // The layer inserted first is still black, since it was copied before the fill.
    EXPECT_EQ(c.PixelColor(0, 0), 0);
    // With three layers the valid indexes are 0 to 2.
    EXPECT_EQ(c.SetLayerIndex(3), ImgErrInvalidParameter);
    c.SetLayerIndex(0);
    // The arguments are the first layer and a count: 3 - 1 = 2 layers go and the picture at index
    // 0 stays.
    ASSERT_EQ(c.DeleteLayers(1, c.LayerCount() - 1), 0);
    EXPECT_EQ(c.LayerCount(), 1);
    EXPECT_EQ(c.ImageWidth(), 10);
    // Only layer 0 is left, so a range starting at 1 is refused.
    EXPECT_EQ(c.DeleteLayers(1, 1), ImgErrInvalidParameter);
    ASSERT_EQ(c.DeleteLayers(0, c.LayerCount()), 0);
    EXPECT_FALSE(c.HasImage());
    // Handing a handle over copies; handing over the null handle frees.
    ImageControl other;
    other.SetImageHandle(work.ImageHandle());
    work.FillImage(0);
    EXPECT_EQ(other.PixelColor(3, 3), 0xFFFFFF);
    other.SetImageHandle(ImageBitmap {});
    EXPECT_FALSE(other.HasImage());
}

TEST(ImageControl, AlphaPlaneTravelsWithTheBitmap)
{
    ImageControl c;
    c.CreateImage(4, 3, 32);
    EXPECT_TRUE(c.AlphaChannel().isNull());
    EXPECT_FALSE(c.AlphaInUse());
    ImageControl mask;
    mask.CreateImage(4, 3, 8);
    mask.FillImage(MakeRgbLong(77, 77, 77));
    ASSERT_EQ(c.SetAlphaChannel(mask.ImageHandle()), 0);
    // The alpha plane must have the bitmap's size; 5 x 3 does not fit 4 x 3.
    EXPECT_EQ(c.SetAlphaChannel(Solid(5, 3, 8, 0)), ImgErrInvalidParameter);
    const ImageBitmap alpha = c.AlphaChannel();
    ASSERT_FALSE(alpha.isNull());
    EXPECT_EQ(alpha.bitsPerPixel, 8);
    // Palette entry i is grey i.
    ImageControl a;
    a.SetImageHandle(alpha);
    EXPECT_EQ(a.PaletteColor(200), MakeRgbLong(200, 200, 200));
    EXPECT_EQ(a.PixelColor(1, 1), MakeRgbLong(77, 77, 77));
    // Filling changes colours only; copies carry the alpha along.
    c.FillImage(0xFFFFFF);
    ImageControl copy;
    copy.SetImageHandle(c.ImageHandle());
    // The grey value 77 of the mask is now the alpha value, and the white fill has not changed it.
    EXPECT_EQ(copy.PixelAlpha(3, 2), 77);
    copy.Mirror();
    // The alpha is the same everywhere, so neither mirroring nor resizing may change its value.
    // The probe at (7, 5) is the last pixel of the new 8 x 6 size.
    copy.ResizeImage(8, 6, 2);
    EXPECT_EQ(copy.PixelAlpha(7, 5), 77);
    // The null handle takes the alpha plane away again.
    ASSERT_EQ(c.SetAlphaChannel(ImageBitmap {}), 0);
    EXPECT_FALSE(c.AlphaInUse());
}

TEST(ImageControl, EightBitBitmapsKeepTheirDepthAndTakeAnyFill)
{
    // The effect layers: an 8-bit outline filled with the glow colour.
    ImageControl c;
    c.CreateImage(8, 8, 8);
    c.OutlineStyle = ImgStyleNone;
    c.AreaColor = MakeRgbLong(200, 200, 200);
    // Covers columns and rows 2 to 5, so (3, 3) is inside and (0, 0) keeps the black of a new
    // bitmap.
    ASSERT_EQ(c.DrawRectangle(2, 2, 4, 4), 0);
    EXPECT_EQ(c.BitsPerPixel(), 8);
    EXPECT_EQ(c.PixelColor(3, 3), MakeRgbLong(200, 200, 200));
    EXPECT_EQ(c.PixelColor(0, 0), 0);
    ASSERT_EQ(c.BlurImage(2), 0);
    EXPECT_EQ(c.BitsPerPixel(), 8);
    EXPECT_EQ(RedOf(c.PixelColor(3, 3)), GreenOf(c.PixelColor(3, 3)));
    ASSERT_EQ(c.FillImage(MakeRgbLong(255, 128, 0)), 0);
    // Orange is no grey, so an 8-bit bitmap can show it only through its palette.
    EXPECT_EQ(c.PixelColor(7, 7), MakeRgbLong(255, 128, 0));
    EXPECT_EQ(c.BitsPerPixel(), 8);
    ASSERT_EQ(c.ConvertToGrey(8), 0);
    // After the coloured fill, the conversion must give back a palette in which entry i is grey i.
    EXPECT_EQ(c.PaletteColor(17), MakeRgbLong(17, 17, 17));
}

TEST(ImageControl, IntensityAndToneOperations)
{
    ImageControl c;
    c.CreateImage(2, 2, 24);
    c.FillImage(MakeRgbLong(200, 100, 40));
    c.AdjustIntensity(-150); // 15 percent darker
    // Thousandths: -150 leaves 85 percent, so 200, 100 and 40 become 170, 85 and 34.
    EXPECT_EQ(c.PixelColor(0, 0), MakeRgbLong(170, 85, 34));
    c.AdjustIntensity(-1000);
    EXPECT_EQ(c.PixelColor(0, 0), 0);

    // Runs one operation on a fresh single pixel and returns its colour, so no case depends on the
    // one before. The status is checked inside.
    auto after = [](RgbLong start, auto op) {
        ImageControl i;
        i.CreateImage(1, 1, 24);
        i.FillImage(start);
        EXPECT_EQ(op(i), 0);
        return i.PixelColor(0, 0);
    };
    const RgbLong orange = MakeRgbLong(220, 120, 20);
    // The plus sign turns each lambda into a plain function pointer, giving the list one element
    // type. A strength of 0 has to leave the colour exactly as it was.
    for (auto op :
        {+[](ImageControl& i) { return i.ChangeBrightness(0); }, +[](ImageControl& i) { return i.ChangeContrast(0); },
            +[](ImageControl& i) { return i.ChangeSaturation(0); }, +[](ImageControl& i) { return i.ChangeHue(0); },
            +[](ImageControl& i) { return i.Sharpen(0); }})
        EXPECT_EQ(after(orange, op), orange);
    EXPECT_EQ(after(orange, [](ImageControl& i) { return i.ChangeBrightness(1000); }), 0xFFFFFF);
    EXPECT_EQ(after(orange, [](ImageControl& i) { return i.ChangeContrast(-1000); }), MakeRgbLong(128, 128, 128));
    const RgbLong grey = after(orange, [](ImageControl& i) { return i.ChangeSaturation(-1000); });
    EXPECT_EQ(RedOf(grey), GreenOf(grey));
    EXPECT_EQ(GreenOf(grey), BlueOf(grey));
    // A third of a turn takes red most of the way to green.
    const RgbLong turned = after(MakeRgbLong(200, 0, 0), [](ImageControl& i) { return i.ChangeHue(120); });
    EXPECT_GT(GreenOf(turned), RedOf(turned));
    ImageControl unchanged;
    unchanged.CreateImage(1, 1, 24);
    unchanged.FillImage(orange);
    // One step past the limit of 1000 is refused, and the pixel must stay untouched.
    EXPECT_EQ(unchanged.ChangeBrightness(1001), ImgErrInvalidParameter);
    EXPECT_EQ(unchanged.PixelColor(0, 0), orange);

    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(after(orange, [&](ImageControl& i) { return i.ColorWeights(identity); }), orange);
    // Exchanges red and blue. The matrix is symmetric, so this case can't tell rows from columns.
    const float swap[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    EXPECT_EQ(after(orange, [&](ImageControl& i) { return i.ColorWeights(swap); }), MakeRgbLong(20, 120, 220));
}

TEST(ImageControl, BlurKeepsFlatAreasAndSpreadsSymmetrically)
{
    ImageControl c;
    c.CreateImage(81, 81, 24);
    c.FillImage(MakeRgbLong(10, 20, 30));
    ASSERT_EQ(c.BlurImage(150), 0); // far larger than the bitmap
    // A flat colour must survive up to the edges' influence; counting the outside as black would
    // darken it.
    EXPECT_EQ(c.PixelColor(40, 40), MakeRgbLong(10, 20, 30));
    c.FillImage(0);
    // The white square covers 38 to 42 both ways, so its middle is (40, 40) and points equally far
    // from it must match.
    c.CombineImages(38, 38, 5, 5, Solid(5, 5, 24, 0xFFFFFF), 0, 0);
    ASSERT_EQ(c.BlurImage(12), 0);
    const int centre = RedOf(c.PixelColor(40, 40));
    EXPECT_GT(centre, 0);
    EXPECT_EQ(c.PixelColor(30, 40), c.PixelColor(50, 40));
    EXPECT_EQ(c.PixelColor(40, 30), c.PixelColor(40, 50));
    EXPECT_LT(RedOf(c.PixelColor(46, 40)), centre);
    // Thirty pixels from the middle is beyond the reach of this blur.
    EXPECT_EQ(c.PixelColor(40, 70), 0);
    int sizes[3];
    filters::BoxSizesForRadius(150, sizes);
    // An odd box width has a middle pixel, so the box does not shift the picture.
    EXPECT_EQ(sizes[0] % 2, 1);
    EXPECT_EQ(c.BlurImage(-1), ImgErrInvalidParameter);
}

TEST(ImageControl, CropTrimAndRedEyeStayInsideTheirRectangles)
{
    ImageControl c;
    c.CreateImage(40, 30, 24);
    c.FillImage(0xFFFFFF);
    c.AreaColor = MakeRgbLong(210, 30, 30);
    c.OutlineStyle = ImgStyleNone;
    c.DrawRectangle(10, 5, 10, 10); // an eye
    c.DrawRectangle(25, 5, 10, 10); // another, outside the region
    // The region spans columns 8 to 21 and rows 3 to 16: the first eye is inside, the second, from
    // column 25, is outside.
    ASSERT_EQ(c.SetRegionRect(8, 3, 14, 14), 0);
    ASSERT_EQ(c.RemoveRedEye(0, 141, 100), 0);
    EXPECT_EQ(c.PixelColor(15, 10), 0);
    EXPECT_EQ(c.PixelColor(30, 10), MakeRgbLong(210, 30, 30));
    EXPECT_EQ(c.PixelColor(5, 5), 0xFFFFFF);
    // A high threshold leaves a weaker red alone.
    c.FreeRegion();
    // With the region gone the second eye could be changed, so it is the threshold of 218 that
    // protects it.
    ASSERT_EQ(c.RemoveRedEye(0, 218, 100), 0);
    EXPECT_EQ(c.PixelColor(30, 10), MakeRgbLong(210, 30, 30));
    c.SetRegionRect(0, 0, 0, 0);
    // An empty region leaves nothing to work on and is reported as such, not taken for the whole
    // bitmap.
    EXPECT_EQ(c.RemoveRedEye(0, 141, 100), ImgErrNotApplicable);

    ASSERT_EQ(c.AutoTrim(50), 0);
    // The black eye starts at column 10 and the red one ends at 34, which makes 25 columns; rows 5
    // to 14 make 10.
    EXPECT_EQ(c.ImageWidth(), 25);
    EXPECT_EQ(c.ImageHeight(), 10);
    ASSERT_EQ(c.Crop(5, 0, 100, 4), 0); // clipped to the bitmap
    // From column 5 only 25 - 5 = 20 of the 100 columns asked for exist.
    EXPECT_EQ(c.ImageWidth(), 20);
    EXPECT_EQ(c.Crop(500, 0, 10, 10), ImgErrNotApplicable);
    c.FillImage(0xFFFFFF);
    ASSERT_EQ(c.AutoTrim(0), 0); // all one colour: nothing to trim
    EXPECT_EQ(c.ImageWidth(), 20);
}

TEST(ImageControl, AlphaBlendOfPremultipliedColours)
{
    ImageControl page;
    page.CreateImage(3, 1, 32);
    page.FillImage(MakeRgbLong(100, 200, 50));
    ImageControl obj;
    obj.CreateImage(3, 1, 32);
    obj.FillImage(MakeRgbLong(64, 0, 128)); // already weighted by alpha 128
    obj.SetAlphaChannel(Solid(3, 1, 8, MakeRgbLong(128, 128, 128)));
    // Placed at column 1, the object hangs one pixel over the right edge, and column 0 must stay
    // as it was.
    ASSERT_EQ(page.AlphaBlend(1, 0, obj.ImageHandle()), 0);
    EXPECT_EQ(page.PixelColor(0, 0), MakeRgbLong(100, 200, 50));
    // The object's colour is added as it stands and only the page is weighted: red is 64 + 49 =
    // 113, green 99, blue 128 + 24 = 152.
    EXPECT_EQ(page.PixelColor(1, 0), MakeRgbLong(64 + 100 * 127 / 255, 200 * 127 / 255, 128 + 50 * 127 / 255));
}

TEST(ImageControl, TextGoesInsideItsBoxInItsColour)
{
    ImageControl c;
    c.CreateImage(200, 80, 32);
    c.FillImage(0);
    c.TextFont = QFont(QStringLiteral("Arial"), 24);
    c.TextColor = 0xFFFFFF;
    c.TextAlignment = 4;
    c.TextBoxLeft = 50;
    c.TextBoxTop = 10;
    c.TextBoxWidth = 100;
    c.TextBoxHeight = 60;
    ASSERT_EQ(c.PaintText(QStringLiteral("Home")), 0);
    int lit = 0, outside = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (c.PixelColor(x, y) == 0)
                continue;
            (x >= 50 && x < 150 && y >= 10 && y < 70 ? lit : outside)++;
        }
    }
    // Without this count the check for stray pixels would also pass if no text were drawn at all.
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    c.TextAlignment = 9;
    EXPECT_EQ(c.PaintText(QStringLiteral("x")), ImgErrInvalidParameter);
}

TEST(ImageControl, ProgressIsReportedOnlyWhileEnabled)
{
    ImageControl c;
    c.SetImageAsPicture(cv::testing::TestPicture(300, 300));
    std::vector<int> seen;
    c.SetProgressHandler([&](int p) { seen.push_back(p); });
    c.RotateImage(1000, 1, 0);
    // A handler alone is not enough; reports start only after EnableProgress.
    EXPECT_TRUE(seen.empty());
    c.EnableProgress(true);
    c.RotateImage(1000, 3, 0);
    // Guards front and back below, which must not be called on an empty list.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(ImageControl, BadSizesAndMissingBitmaps)
{
    ImageControl c;
    EXPECT_EQ(c.CreateImage(0, 10, 32), ImgErrInvalidParameter);
    EXPECT_EQ(c.CreateImage(10, 10, 16), ImgErrInvalidParameter);
    EXPECT_EQ(c.CreateImage(40000, 10, 32), ImgErrNoMemory);
    EXPECT_EQ(c.ResizeImage(10, 10, 2), ImgErrNoBitmap);
    EXPECT_EQ(c.RotateImage(100, 1, 0), ImgErrNoBitmap);
    EXPECT_EQ(c.SaveImageFile("/tmp/never.jpg", ImgFormatJpeg, 24, 2), ImgErrNoBitmap);
    // -1 can't be a colour, so it marks a pixel that could not be read.
    EXPECT_EQ(c.PixelColor(0, 0), -1);
    c.CreateImage(10, 10, 32);
    EXPECT_EQ(c.ResizeImage(0.2, 10, 2), ImgErrInvalidParameter);
    EXPECT_EQ(c.ResizeImage(30000, 30000, 2), ImgErrNoMemory);
    // The refused resizes must leave the old bitmap as it was.
    EXPECT_EQ(c.ImageWidth(), 10);
    EXPECT_EQ(c.CombineImages(0, 0, 5, 5, ImageBitmap {}, 0, 0), ImgErrInvalidParameter);
    // Combining off the edges paints only what overlaps.
    EXPECT_EQ(c.CombineImages(-3, 8, 5, 5, Solid(5, 5, 24, 0xFF), 0, 0), 0);
    // The 5 x 5 source covers columns -3 to 1 and rows 8 to 12, so just columns 0 and 1 of rows 8
    // and 9 are painted.
    EXPECT_EQ(c.PixelColor(1, 9), 0xFF);
    EXPECT_EQ(c.PixelColor(2, 7), 0);
}

} // namespace
