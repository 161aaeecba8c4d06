/*
 * Checks how picture objects are rendered into layered bitmaps, and tests the related angle,
 * radius, shade and fitting helpers directly. A rendering test writes a small file into the test
 * folder, edits the object's record in the page, runs the renderers, then reads sizes and pixels
 * back from the object's layers. Loading fills the base layer and stores the unturned size;
 * applying effects comes after it, because the blurred layers are made from the loaded picture.
 * The record outlives a render, so a second render in the same test starts from what the first one
 * stored.
 */
#include "CanvasFixture.h"

#include "ImageControl.h"
#include "ImageStatus.h"
#include "mdlImageFile.h"

using namespace cv::menu;
using namespace cv::menu::testing;
namespace img = cv::menu::mdlImageFile;

namespace {

constexpr cv::RgbLong kBorder = cv::MakeRgbLong(255, 0, 255);

// Hides the render result type of the same name, which is why the tests spell that one
// cv::menu::PictureRender.
class PictureRender : public CanvasFixture {
protected:
    // Picture object 0 with a box of w x h and no effects.
    PictureInfo& Add(int w, int h)
    {
        AddObject(ItemPicture, 0, w, h);
        WritePicture(QStringLiteral("picture0.jpg"), Picture(w, h));
        // A reference into the page, so a test's later edits reach its next render without adding
        // the object again.
        PictureInfo& R = page.FrontPagePictures[0];
        R.specialEffects.shadow = false;
        R.specialEffects.glow = false;
        return R;
    }
    // Object 0 must have been added first. Sizes and pixels come from the layer last selected with
    // SetLayerIndex.
    cv::ImageControl& P() { return *page.Layers(ItemPicture, 0); }
};

TEST_F(PictureRender, BorderFramesThePictureInsideItsBox)
{
    PictureInfo& R = Add(200, 100);
    R.border = {kBorder, true, 5};
    EXPECT_EQ(renderers->LoadPictureAtCorrectSize(0).status, 0);
    EXPECT_EQ(P().FileInfoWidth(), 200); // the file's own size
    ASSERT_EQ(P().ImageWidth(), 200);
    ASSERT_EQ(P().ImageHeight(), 100);
    // A border of 5 in a 200 x 100 box covers columns 0 to 4 and rows 95 to 99, so (4, 50) and
    // (100, 95) are its innermost pixels and (5, 50) below is the first one of the picture.
    for (QPoint p : {QPoint(0, 0), QPoint(4, 50), QPoint(199, 99), QPoint(100, 95)})
        EXPECT_EQ(P().PixelColor(p.x(), p.y()), kBorder) << p.x() << "," << p.y();
    EXPECT_NE(P().PixelColor(5, 50), kBorder);
    for (QPoint p : {QPoint(0, 0), QPoint(100, 50)})
        EXPECT_EQ(P().PixelAlpha(p.x(), p.y()), 255);
    // The bordered size is kept, so turning on and off keeps the size.
    EXPECT_EQ(R.rotate.widthBeforeRotation, 200);
    EXPECT_EQ(R.rotate.heightBeforeRotation, 100);
    // The stored sizes are passed back in because assigning the whole record would otherwise reset
    // them, and the render would lose the unturned 200 x 100.
    R.rotate = {true, 3, 45, 1, R.rotate.widthBeforeRotation, R.rotate.heightBeforeRotation};
    const cv::menu::PictureRender turned = renderers->LoadPictureAtCorrectSize(0);
    ASSERT_TRUE(turned.turned);
    EXPECT_EQ(turned.turned->widthBefore, 200);
    EXPECT_EQ(turned.turned->heightBefore, 100);
    EXPECT_EQ(turned.turned->widthAfter, P().ImageWidth());
    EXPECT_GT(P().ImageWidth(), 200);
    EXPECT_EQ(P().PixelAlpha(0, 0), 0); // turned corners are transparent
    R.rotate.rotate = false;
    renderers->LoadPictureAtCorrectSize(0);
    EXPECT_EQ(P().ImageWidth(), 200);
    EXPECT_EQ(R.rotate.widthBeforeRotation, 200);
}

TEST_F(PictureRender, TransparencyDarkensTheAlphaOrTheMask)
{
    PictureInfo& R = Add(40, 30);
    R.specialEffects.transparency = true;
    R.specialEffects.transparencyAmount = 50;
    renderers->LoadPictureAtCorrectSize(0);
    for (QPoint p : {QPoint(0, 0), QPoint(20, 15), QPoint(39, 29)})
        EXPECT_EQ(P().PixelAlpha(p.x(), p.y()), 128);
    // With a mask, the mask itself is darkened: its white becomes 128, its
    // black stays 0.
    WritePicture(QStringLiteral("picture0.alpha.jpg"), DiscMask(40, 30, true));
    R.hasAlpha = true;
    renderers->LoadPictureAtCorrectSize(0);
    // JPEG is lossy, so the mask is matched within 2. (1, 1) lies outside the disc, on white, and
    // (20, 15) is its centre, on black.
    EXPECT_NEAR(P().PixelAlpha(1, 1), 128, 2);
    EXPECT_NEAR(P().PixelAlpha(20, 15), 0, 2);
}

TEST_F(PictureRender, BorderedMaskedPictureIsOpaqueWithTheBorderColourInTheHoles)
{
    PictureInfo& R = Add(60, 60);
    R.border = {kBorder, true, 4};
    R.hasAlpha = true;
    // The mask has the size of the picture inside the border, not of the box: 60 - 2 * 4 = 52.
    WritePicture(QStringLiteral("picture0.alpha.jpg"), DiscMask(52, 52, true));
    renderers->LoadPictureAtCorrectSize(0);
    ASSERT_EQ(P().ImageWidth(), 60);
    const cv::RgbLong centre = P().PixelColor(30, 30);
    EXPECT_NEAR(cv::RedOf(centre), 255, 3);
    EXPECT_NEAR(cv::GreenOf(centre), 0, 3);
    EXPECT_NEAR(cv::BlueOf(centre), 255, 3);
    for (QPoint p : {QPoint(30, 30), QPoint(6, 6), QPoint(0, 0)})
        EXPECT_EQ(P().PixelAlpha(p.x(), p.y()), 255);
}

TEST_F(PictureRender, RotateAngles)
{
    // Results are in hundredths of a degree. Codes 0, 1 and 2 stand for 90, 180 and 270 degrees,
    // code 3 takes the angle from the third field, and a 1 in the fourth field negates the result.
    // An unknown code, or an angle too large for the result type, gives 0.
    struct Case {
        RotateInfo r;
        qint32 want;
    } cases[] = {
        {{false, 0, 45, 0}, 0},
        {{true, 0, 45, 0}, 9000},
        {{true, 1, 45, 1}, -18000},
        {{true, 2, 45, 0}, 27000},
        {{true, 3, 45, 1}, -4500},
        {{true, 3, 0.125f, 0}, 12}, // halves round to even
        {{true, 3, 0.375f, 0}, 38},
        {{true, 3, 1e30f, 0}, 0},
        {{true, 7, 45, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(img::GetRotateAngle(c.r), c.want) << c.r.code << " " << c.r.other;
}

TEST_F(PictureRender, EffectLayersHoldTheBlurredOutline)
{
    for (int border : {0, 5}) {
        // Drops the previous pass's object, so the bordered pass can't measure bitmaps left by the
        // borderless one.
        page.UnloadObject(ItemPicture, 0);
        PictureInfo& R = Add(100, 80);
        R.border = {0, border > 0, static_cast<qint16>(border)};
        R.specialEffects.shadow = true;
        R.specialEffects.shadowDepth = 4;
        R.specialEffects.shadowBlur = 1;
        renderers->LoadPictureAtCorrectSize(0);
        renderers->ApplyPictureEffects(0);
        ASSERT_EQ(P().LayerCount(), 3);
        // The outline is the framed picture's: the border counts once.
        const int w = 160, h = 140;
        // Both effect layers exist at the same size although only the shadow is on: 100 x 80 with
        // 30 added on each side, whether or not there is a border.
        for (int i : {1, 2}) {
            P().SetLayerIndex(i);
            EXPECT_EQ(P().ImageWidth(), w) << border;
            EXPECT_EQ(P().ImageHeight(), h);
            // The outline's grey 200 in the middle, fading out before the
            // layer's edge.
            EXPECT_NEAR(P().PixelAlpha(w / 2, h / 2), 200, 2);
            EXPECT_LT(P().PixelAlpha(0, 0), 10);
            EXPECT_LT(P().PixelAlpha(w / 2, 0), 10);
        }
        P().SetLayerIndex(0);
        // Wider than the effect layers' 160 by 8, twice the shadow depth of 4.
        EXPECT_EQ(page.Composed(ItemPicture, 0)->ImageWidth(), 168);
    }
}

TEST_F(PictureRender, BlurRadiiAndGreyShade)
{
    // Indexed by level - 1. The fourth entry repeats the first because level 4 is out of range and
    // falls back to level 1.
    const int picShadow[] = {25, 75, 150, 25}, picGlow[] = {75, 115, 150, 75};
    const int textShadow[] = {15, 50, 95, 15}, textGlow[] = {25, 50, 75, 25};
    for (int level = 1; level <= 4; ++level) {
        EXPECT_EQ(img::PictureShadowRadius(level), picShadow[level - 1]);
        EXPECT_EQ(img::PictureGlowRadius(level), picGlow[level - 1]);
        EXPECT_EQ(img::ShapeShadowRadius(level), picShadow[level - 1]);
        EXPECT_EQ(img::ShapeGlowRadius(level), picGlow[level - 1]);
        EXPECT_EQ(img::TextShadowRadius(level), textShadow[level - 1]);
        EXPECT_EQ(img::TextGlowRadius(level), textGlow[level - 1]);
    }
    EXPECT_EQ(img::ShapeRoomFactor(3), 1.05);
    EXPECT_EQ(img::EffectBlur(150), 30);
    // The first argument is the percentage taken off the grey level: 50 off 200 leaves 100, while
    // 150 would go below zero and is held at 0.
    EXPECT_EQ(img::GreyShade(50, 200), cv::MakeRgbLong(100, 100, 100));
    EXPECT_EQ(img::GreyShade(150, 200), 0);
    EXPECT_EQ(img::GreyShade(0, 255), 0xFFFFFF);
    EXPECT_EQ(img::GreyShade(50, 255), cv::MakeRgbLong(128, 128, 128)); // 127.5 to even
}

TEST_F(PictureRender, FitRule)
{
    // The smaller of the two ratios scales both sides: min(100 / 400, 100 / 200) = 0.25 gives 100
    // x 50. A picture that already fits, as in the next case, is not enlarged.
    EXPECT_EQ(img::FitSize(400, 200, 100, 100), QSize(100, 50));
    EXPECT_EQ(img::FitSize(50, 40, 100, 100), QSize(50, 40));
    EXPECT_EQ(img::FitSize(200, 400, 100, 100), QSize(50, 100));
    EXPECT_EQ(img::FitSize(300, 100, 200, 50), QSize(150, 50));
}

TEST_F(PictureRender, MissingPictureReportsItsLoadError)
{
    AddObject(ItemPicture, 3, 50, 50);
    // Cleared so that the 0 checked at the end shows the failed load stored no size.
    page.FrontPagePictures[3].rotate = {};
    const cv::menu::PictureRender r = renderers->LoadPictureAtCorrectSize(3);
    EXPECT_EQ(r.status, cv::ImgErrFileNotFound);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].procedure, QStringLiteral("LoadPictureAtCorrectSize"));
    EXPECT_FALSE(reports[0].silent);
    EXPECT_EQ(page.FrontPagePictures[3].rotate.widthBeforeRotation, 0); // not updated
    EXPECT_EQ(img::ReadPictureInfo(dir.filePath(QStringLiteral("picture3.jpg")), *page.Layers(ItemPicture, 3)), -1);
}

TEST_F(PictureRender, EffectsOnAnEmptyInstanceLeaveTheComposedBitmap)
{
    AddObject(ItemPicture, 0, 10, 10);
    page.FrontPagePictures[0].specialEffects.shadow = true;
    // A 3 x 3 bitmap serves as a marker: object 0 has nothing loaded, so applying effects must
    // return before it replaces this one.
    page.Composed(ItemPicture, 0)->CreateImage(3, 3, 32);
    renderers->ApplyPictureEffects(0);
    EXPECT_EQ(page.Composed(ItemPicture, 0)->ImageWidth(), 3);
}

} // namespace

namespace {

TEST_F(PictureRender, TransparentPaletteEntryBecomesAMask)
{
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 255, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)});
    indexed.fill(1u);
    indexed.setPixel(2, 1, 0);
    indexed.setPixel(3, 0, 2);
    const QString file = dir.filePath(QStringLiteral("clip.png"));
    ASSERT_TRUE(indexed.save(file));
    cv::ImageControl lead;
    ASSERT_TRUE(img::LoadTransparencyMask(file, lead));
    // The mask is black where the palette entry is transparent and white elsewhere; only (2, 1)
    // was given entry 0.
    EXPECT_EQ(lead.PixelColor(2, 1), 0);
    EXPECT_EQ(lead.PixelColor(0, 0), 0xFFFFFF);
    EXPECT_EQ(lead.PixelColor(3, 0), 0xFFFFFF);
    // A picture without a transparent entry gives no mask.
    WritePicture(QStringLiteral("plain.jpg"), Picture(8, 8));
    EXPECT_FALSE(img::LoadTransparencyMask(dir.filePath(QStringLiteral("plain.jpg")), lead));
    EXPECT_FALSE(img::LoadTransparencyMask(dir.filePath(QStringLiteral("none.png")), lead));
    EXPECT_EQ(img::SaveQualityForFormat(75), 2);
    EXPECT_EQ(img::SaveQualityForFormat(10), 10);
}

} // namespace
