/*
 * Draws shape object 0 with known colours and checks the pixels, alpha and sizes of its layers and
 * of the composed bitmap. One DrawShape call fills the base layer, builds two effect layers and
 * composes the result, so most tests need no separate effects call. The shape's record stays in
 * the page between draws, and tests change one field and draw again to compare.
 */
#include "CanvasFixture.h"

#include "ImageControl.h"

#include <QPainter>

using namespace cv::menu;
using namespace cv::menu::testing;

namespace {

// Three different channel values, so swapped channels or a wrong weighting show up in an exact
// comparison.
constexpr cv::RgbLong kFill = cv::MakeRgbLong(200, 100, 40);
constexpr cv::RgbLong kOutline = cv::MakeRgbLong(0, 0, 160);

class ShapeRender : public CanvasFixture {
protected:
    ShapeInfo& Add(int w, int h, int code = 2000)
    {
        AddObject(ItemShape, 0, w, h);
        ShapeInfo& R = page.FrontPageShapes[0];
        R.shape = code;
        R.fill.fillType = FillSolid;
        // Also matters to tests that switch to an image fill, since this colour is the fallback
        // when no image can be loaded.
        R.fill.solidColor = kFill;
        R.specialEffects.shadow = false;
        R.specialEffects.glow = false;
        return R;
    }
    cv::ImageControl& L() { return *page.Layers(ItemShape, 0); }
};

TEST_F(ShapeRender, PlainShapeIsWeightedAndHoldsThreeBitmaps)
{
    ShapeInfo& R = Add(100, 60, 8000);
    renderers->DrawShape(0);
    EXPECT_EQ(L().LayerCount(), 3);
    ASSERT_EQ(L().ImageWidth(), 100);
    EXPECT_EQ(L().ImageHeight(), 60);
    EXPECT_EQ(R.rotate.widthBeforeRotation, 100);
    EXPECT_EQ(R.rotate.heightBeforeRotation, 60);
    EXPECT_EQ(L().PixelColor(50, 30), kFill);
    EXPECT_EQ(L().PixelAlpha(50, 30), 255);
    EXPECT_EQ(L().PixelAlpha(0, 0), 0);
    EXPECT_EQ(L().PixelColor(0, 0), 0); // weighted by its alpha
    // Composed without effects: the shape's own size, the same pixels.
    const cv::ImageControl& T = *page.Composed(ItemShape, 0);
    EXPECT_EQ(T.ImageWidth(), 100);
    EXPECT_EQ(T.PixelColor(50, 30), kFill);
    EXPECT_EQ(T.PixelAlpha(0, 0), 0);
}

TEST_F(ShapeRender, TransparentFillWithOpaqueOutline)
{
    ShapeInfo& R = Add(100, 60);
    R.border = {kOutline, true, 3};
    R.specialEffects.transparency = true;
    R.specialEffects.transparencyAmount = 50;
    renderers->DrawShape(0);
    // Transparency acts on the fill alone: 50 percent brings it to 128, while the outline keeps
    // 255.
    EXPECT_EQ(L().PixelAlpha(50, 30), 128);
    EXPECT_EQ(L().PixelAlpha(3, 30), 255); // the outline
    EXPECT_EQ(L().PixelColor(3, 30), kOutline);
    // The fill's colour is weighted once, not twice, in the composed bitmap.
    const cv::ImageControl& T = *page.Composed(ItemShape, 0);
    EXPECT_EQ(T.PixelAlpha(50, 30), 128);
    // Integer division gives (100, 50, 20). Weighting a second time would give about half of that,
    // (50, 25, 10).
    EXPECT_EQ(T.PixelColor(50, 30), cv::MakeRgbLong(200 * 128 / 255, 100 * 128 / 255, 40 * 128 / 255));
    R.specialEffects.transparencyAmount = 100;
    renderers->DrawShape(0);
    EXPECT_EQ(L().PixelAlpha(50, 30), 0);
}

TEST_F(ShapeRender, MissingImageFillFallsBackToTheSolidColour)
{
    ShapeInfo& R = Add(40, 40);
    R.fill.fillType = FillImage;
    // No shape0.jpg was written. Unlike a missing picture object, this is not reported as an
    // error.
    renderers->DrawShape(0);
    EXPECT_EQ(L().PixelColor(20, 20), kFill);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ShapeRender, TiledPictureRepeatsAtItsOwnSize)
{
    ShapeInfo& R = Add(200, 100);
    R.fill.fillType = FillImage;
    R.fill.imageTile = true;
    QImage tile(64, 64, QImage::Format_RGB32);
    tile.fill(QColor(250, 250, 250));
    // The painter is a temporary, so painting has ended before the tile is written out. Columns 0
    // to 15 are dark, the other 48 light.
    QPainter(&tile).fillRect(0, 0, 16, 64, QColor(10, 10, 10));
    WritePicture(QStringLiteral("shape0.jpg"), tile);
    renderers->DrawShape(0);
    for (int x : {5, 40})
        for (int k : {1, 2}) {
            const cv::RgbLong a = L().PixelColor(x, 50), b = L().PixelColor(x + 64 * k, 50);
            EXPECT_NEAR(cv::RedOf(a), cv::RedOf(b), 6) << x << " " << k;
        }
    EXPECT_LT(cv::RedOf(L().PixelColor(8, 50)), 60);
    EXPECT_GT(cv::RedOf(L().PixelColor(40, 50)), 200);
    // Untiled, the picture is stretched over the whole shape: one dark band.
    R.fill.imageTile = false;
    renderers->DrawShape(0);
    // Stretching 64 columns to 200 widens the dark band from 16 to 50, so column 40, light when
    // tiled, is now dark.
    EXPECT_LT(cv::RedOf(L().PixelColor(40, 50)), 60);
    EXPECT_GT(cv::RedOf(L().PixelColor(100, 50)), 200);
}

TEST_F(ShapeRender, EffectLayersGrowWithTheBlurLevel)
{
    ShapeInfo& R = Add(100, 60);
    // At level 3, 100 * 1.05 + 50 = 155 and 60 * 1.05 + 50 = 113, with 1.05 the room factor for
    // that level. Level 9 is out of range and gives the sizes of level 1.
    struct Case {
        int blur, w, h;
    } cases[] = {{1, 150, 110}, {2, 152, 111}, {3, 155, 113}, {9, 150, 110}};
    for (const Case& c : cases) {
        R.specialEffects.shadowBlur = static_cast<qint16>(c.blur);
        renderers->DrawShape(0);
        // The shadow itself is still off here; the layers are sized by its blur level all the
        // same.
        for (int i : {1, 2}) {
            L().SetLayerIndex(i);
            EXPECT_EQ(L().ImageWidth(), c.w) << c.blur;
            EXPECT_EQ(L().ImageHeight(), c.h) << c.blur;
        }
        L().SetLayerIndex(0);
    }
}

TEST_F(ShapeRender, TurnedShapeKeepsItsUnturnedSize)
{
    ShapeInfo& R = Add(100, 60);
    R.rotate = {true, 3, 30, 0};
    const cv::menu::ShapeRender first = renderers->DrawShape(0);
    ASSERT_TRUE(first.turned);
    EXPECT_EQ(first.turned->widthBefore, 100);
    const int turnedW = L().ImageWidth();
    EXPECT_GT(turnedW, 100);
    // The hit box now has the turned size; the next render still starts
    // from 100 x 60.
    page.imgShape[0].width = turnedW * 15.0f;
    page.imgShape[0].height = L().ImageHeight() * 15.0f;
    const cv::menu::ShapeRender again = renderers->DrawShape(0);
    // Starting from the turned hit box instead would make the shape grow with each redraw.
    EXPECT_EQ(again.turned->widthBefore, 100);
    EXPECT_EQ(again.turned->heightBefore, 60);
    EXPECT_EQ(L().ImageWidth(), turnedW);
}

TEST_F(ShapeRender, EffectsTwiceStillThreeBitmaps)
{
    Add(50, 50);
    renderers->DrawShape(0);
    // DrawShape has already applied the effects once, so these calls must replace the two effect
    // layers, not append more.
    EXPECT_EQ(renderers->ApplyShapeEffects(0), 0);
    EXPECT_EQ(renderers->ApplyShapeEffects(0), 0);
    EXPECT_EQ(L().LayerCount(), 3);
    AddObject(ItemShape, 1, 10, 10);
    // Shape 1 was added but not drawn. Without a base bitmap the call fails and must not leave
    // layers behind.
    EXPECT_EQ(renderers->ApplyShapeEffects(1), -1);
    EXPECT_EQ(page.Layers(ItemShape, 1)->LayerCount(), 0);
}

} // namespace
