/*
 * Checks how an object's own bitmap and its effect layers become one composed bitmap, and where
 * each part lands. Each test adds an object to the fixture's page, fills its layers by hand, sets
 * the effect switches in the object's record and then asks the renderers for the placement or the
 * composed result. Layers, record and composed bitmap are found by the same kind and index, so the
 * object has to be added before any of them is touched.
 */
#include "CanvasFixture.h"

#include "ImageControl.h"

using namespace cv::menu;
using namespace cv::menu::testing;

namespace {

class Composition : public CanvasFixture {
protected:
    // A picture or shape of w x h with its two effect layers (layerW x layerH).
    void GiveLayers(FrontPageItemType kind, int index, int w, int h, int layerW, int layerH)
    {
        cv::ImageControl& L = *page.Layers(kind, index);
        L.CreateImage(w, h, 32);
        L.FillImage(cv::MakeRgbLong(10, 200, 30));
        cv::ImageControl layer;
        layer.CreateImage(layerW, layerH, 32);
        layer.FillImage(0xFFFFFF);
        // Both layers go in at 1, so the second pushes the first to 2; they are identical, so the
        // order does not matter.
        L.InsertLayer(1, layer.ImageHandle());
        L.InsertLayer(1, layer.ImageHandle());
    }
};

TEST_F(Composition, PlacementFollowsShadowGlowAndBorder)
{
    struct Case {
        const char* name;
        bool shadow, glow;
        int border;
        // Width, height and offset of the picture. A 160 x 140 layer around a 100 x 80 picture
        // leaves a margin of (160 - 100) / 2 = 30. A shadow of depth 4 alone gives 160 + 2 x 4 =
        // 168 and an offset of 30 - 2 x 4 = 22; with a glow as well it is 160 + 4 x 4 = 176 and
        // 30.
        ComposedPlacement want;
    } cases[] = {
        {"shadow 4", true, false, 0, {168, 148, 22}},
        {"shadow and glow", true, true, 0, {176, 156, 30}},
        {"glow alone", false, true, 0, {160, 140, 30}},
        // The border is inside the picture's own bitmap: it makes no room.
        {"border 5, no effects", false, false, 5, {100, 80, 0}},
        {"border 5 and shadow", true, false, 5, {168, 148, 22}},
        {"nothing", false, false, 0, {100, 80, 0}},
    };
    AddObject(ItemPicture, 0, 100, 80);
    GiveLayers(ItemPicture, 0, 100, 80, 160, 140);
    for (const Case& c : cases) {
        PictureInfo& R = page.FrontPagePictures[0];
        R.specialEffects.shadow = c.shadow;
        R.specialEffects.shadowDepth = 4;
        R.specialEffects.glow = c.glow;
        R.border.border = c.border > 0;
        R.border.size = static_cast<qint16>(c.border);
        EXPECT_EQ(renderers->FindPictureSizeAndOffset(0, false), c.want) << c.name;
    }
    // The last case left all effects off, so this asks about rotation alone.
    page.FrontPagePictures[0].rotate.rotate = true;
    EXPECT_EQ(renderers->FindPictureSizeAndOffset(0, false), (ComposedPlacement {100, 80, 0}));
    // An object that is not loaded has no placement and reports nothing.
    EXPECT_FALSE(renderers->FindPictureSizeAndOffset(7, false));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Composition, ShapeLayersSitTenPixelsFurtherIn)
{
    // Glow at (10, 10), shadow at 2 x depth + 10: only those pixels of the
    // composed bitmap are touched by each layer.
    AddObject(ItemShape, 0, 100, 60);
    GiveLayers(ItemShape, 0, 100, 60, 150, 110);
    cv::ImageControl& L = *page.Layers(ItemShape, 0);
    // Layer 1 (glow) only at its top-left pixel, layer 2 (shadow) likewise.
    for (int i : {1, 2}) {
        L.SetLayerIndex(i);
        cv::ImageControl a;
        a.CreateImage(150, 110, 8);
        // One white pixel makes the layer opaque at (0, 0); the checks need the rest of the mask
        // to be zero.
        a.CombineImages(0, 0, 1, 1, [] {
            cv::ImageControl w;
            w.CreateImage(1, 1, 8);
            w.FillImage(0xFFFFFF);
            return w.ImageHandle();
        }(), 0, 0);
        L.SetAlphaChannel(a.ImageHandle());
    }
    // The calls act on the selected layer: without going back to 0, the shadow would lose its
    // mask.
    L.SetLayerIndex(0);
    L.SetAlphaChannel({});
    ShapeInfo& R = page.FrontPageShapes[0];
    R.specialEffects.shadow = true;
    R.specialEffects.shadowDepth = 4;
    R.specialEffects.glow = true;
    R.specialEffects.glowColor = cv::MakeRgbLong(0, 0, 255);
    renderers->ComposeObjectBitmap(ItemShape, 0);
    const cv::ImageControl& T = *page.Composed(ItemShape, 0);
    ASSERT_EQ(T.ImageWidth(), 176);
    EXPECT_EQ(T.PixelAlpha(10, 10), 255);
    EXPECT_EQ(T.PixelColor(10, 10), cv::MakeRgbLong(0, 0, 255));
    EXPECT_EQ(T.PixelAlpha(18, 18), 255);
    EXPECT_EQ(T.PixelColor(18, 18), 0);
    // Inside the glow layer but where its mask is zero, and before the shadow (18) and the shape
    // (30) begin.
    EXPECT_EQ(T.PixelAlpha(14, 14), 0);
    // The shape itself at the offset, opaque.
    EXPECT_EQ(T.PixelColor(30, 30), cv::MakeRgbLong(10, 200, 30));
}

TEST_F(Composition, TextShadowWidensByItsDepth)
{
    AddObject(ItemText, 0, 120, 40);
    cv::ImageControl& L = *page.Layers(ItemText, 0);
    L.CreateImage(120, 40, 32);
    cv::ImageControl a;
    a.CreateImage(120, 40, 8);
    a.FillImage(0xFFFFFF);
    L.SetAlphaChannel(a.ImageHandle());
    L.InsertLayer(1, L.ImageHandle());
    TextObjectInfo& R = page.FrontPageTexts[0];
    R.text.color = cv::MakeRgbLong(250, 0, 0);
    R.specialEffects.shadow = true;
    R.specialEffects.shadowDepth = 3;
    R.specialEffects.glow = false;
    renderers->ComposeObjectBitmap(ItemText, 0);
    const cv::ImageControl& T = *page.Composed(ItemText, 0);
    // 120 + 3: a text's shadow moves by its depth once, not twice. Its last pixel is (3 + 119, 3 +
    // 39) = (122, 42), while (122, 0) is right of the text and above the shadow.
    EXPECT_EQ(T.ImageWidth(), 123);
    EXPECT_EQ(T.ImageHeight(), 43);
    EXPECT_EQ(T.PixelColor(0, 0), cv::MakeRgbLong(250, 0, 0));
    EXPECT_EQ(T.PixelColor(122, 42), 0); // the shadow, black, 3 pixels down and right
    EXPECT_EQ(T.PixelAlpha(122, 42), 255);
    EXPECT_EQ(T.PixelAlpha(122, 0), 0);
}

TEST_F(Composition, SingleLayerIsAnExactCopy)
{
    AddObject(ItemPicture, 0, 5, 4);
    cv::ImageControl& L = *page.Layers(ItemPicture, 0);
    L.SetImageAsPicture(Picture(5, 4));
    cv::ImageControl a;
    a.CreateImage(5, 4, 8);
    // Alpha rises by column as 0, 60, 120, 180, 240, so a blend in place of a copy would show.
    for (int x = 0; x < 5; ++x) {
        cv::ImageControl g;
        g.CreateImage(1, 4, 8);
        g.FillImage(cv::MakeRgbLong(x * 60, x * 60, x * 60));
        a.CombineImages(x, 0, 1, 4, g.ImageHandle(), 0, 0);
    }
    L.SetAlphaChannel(a.ImageHandle());
    page.FrontPagePictures[0].specialEffects.shadow = false;
    renderers->ComposeObjectBitmap(ItemPicture, 0);
    EXPECT_EQ(AsArgb(*page.Composed(ItemPicture, 0)), AsArgb(L));
}

} // namespace
