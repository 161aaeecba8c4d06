// Shapes: the figure drawn at double size and halved, and its effect layers.
#include "ObjectRenderers.h"

#include "AlphaPremultiply.h"
#include "RenderSteps.h"
#include "mdlKNVL.h"

#include <cmath>

namespace cv::menu {

using namespace render;
using mdlImageFile::RoundEven;

// Rebuilds layer 0 from the shape's record. The mask is painted first and kept, the colours are
// painted over the same bitmap, and the mask then becomes their alpha before halving and turning.
// An object that is not loaded raises 340, and any status that fails a Check ends the render at
// that point.
ShapeRender ObjectRenderers::DrawShape(int index)
{
    ShapeRender out;
    ImageControl& L = LayersOf(m_page, ItemShape, index);
    ShapeInfo& R = m_page.FrontPageShapes[index];
    const SpecialEffectInfo& E = R.specialEffects;

    int w = 0, h = 0;
    // A turned bitmap is larger than the figure in it, so a turned shape starts from the size
    // recorded before its turn and not from its control's box.
    if (R.rotate.rotate && R.rotate.widthBeforeRotation > 0 && R.rotate.heightBeforeRotation > 0) {
        w = R.rotate.widthBeforeRotation;
        h = R.rotate.heightBeforeRotation;
    } else {
        const CanvasControl& box = m_page.Control(ItemShape, index);
        w = RoundEven(box.width / twipsPerPixelX);
        h = RoundEven(box.height / twipsPerPixelY);
    }
    // An empty layer list has no layer 0 to select.
    if (L.LayerCount() != 0)
        Check(L.SetLayerIndex(0));
    // Lengths in pixels are doubled along with the bitmap: a border of 4 is painted 8 wide and
    // comes out 4 wide after the halving.
    const int W = 2 * w, H = 2 * h;
    Check(L.CreateImage(W, H, 32));

    // The mask: the figure and its outline in white (grey when transparent)
    // on black.
    L.ShapeLeft = 3;
    L.ShapeTop = 3;
    // With w = 100, W is 200 and the box is 194 wide, running from 3 to 197.
    L.ShapeWidth = W - 6;
    L.ShapeHeight = H - 6;
    if (R.border.border) {
        L.ShapeOutlineStyle = 1;
        L.ShapeOutlineWidth = 2 * R.border.size;
        L.ShapeOutlineColor = 0xFFFFFF;
    } else {
        L.ShapeOutlineWidth = 0;
        L.ShapeOutlineStyle = 0;
    }
    L.ShapeFillStyle = 0;
    // The mask's grey becomes the alpha. A transparency of 20 gives 255 - 51 = 204, so the fill
    // keeps four fifths of its opacity.
    const cv::RgbLong g = E.transparency ? mdlImageFile::GreyShade(E.transparencyAmount, 255) : 0xFFFFFF;
    L.ShapeFillColor = g;
    L.ShapeBackColor = g;
    L.ShapeShiftX = 0;
    L.ShapeShiftY = 0;
    Check(L.PaintShape(R.shape, {}));
    // Taken before the next fill paints over this bitmap.
    const cv::ImageBitmap mask = L.ImageHandle();

    // The colours, 3 pixels beyond the mask on each side.
    Check(L.FillImage(R.border.border ? R.border.color : R.fill.solidColor));
    L.ShapeLeft = 0;
    L.ShapeTop = 0;
    L.ShapeWidth = W;
    L.ShapeHeight = H;
    ImageControl texture;
    cv::ImageBitmap textureHandle;
    const QString imageFile = WorkingFile(QStringLiteral("shape%1.jpg").arg(index));
    // An image fill whose file is missing ends up in the last branch and is painted in the solid
    // colour.
    if (R.fill.fillType == FillImage && mdlKNVL::FileExists(imageFile)) {
        L.ShapeFillPattern = 3;
        L.ShapeFillStyle = 1;
        Check(mdlImageFile::LoadFileIntoLead(imageFile, texture));
        // A tile is doubled like everything else, so that it has its own size again after the
        // halving. Without tiling the picture is stretched over the whole bitmap.
        if (R.fill.imageTile)
            Check(texture.ResizeImage(texture.ImageWidth() * 2, texture.ImageHeight() * 2, 4));
        else
            Check(texture.ResizeImage(W, H, 4));
        L.TextureLeft = 0;
        L.TextureTop = 0;
        L.TextureWidth = texture.ImageWidth();
        L.TextureHeight = texture.ImageHeight();
        textureHandle = texture.ImageHandle();
    } else if (R.fill.fillType == FillFade) {
        L.ShapeFillPattern = 5;
        L.GradientStartColor = R.fill.fadeFrom;
        L.GradientEndColor = R.fill.fadeTo;
        L.GradientSteps = 255;
        L.GradientStyle = R.fill.fadeStyle;
        L.ShapeFillStyle = 1;
        L.TextureLeft = 0;
        L.TextureTop = 0;
        L.TextureWidth = W;
        L.TextureHeight = H;
    } else {
        L.ShapeFillColor = R.fill.solidColor;
        L.ShapeBackColor = R.fill.solidColor;
        L.ShapeFillStyle = 0;
    }
    L.ShapeOutlineColor = R.border.color;
    // Without a border the width is still the 0 set for the mask, although the style is now 1.
    L.ShapeOutlineStyle = 1;
    // The colour pass's box is 3 pixels larger on each side, so its outline
    // is 3 pixels wider: it then covers the whole ring the mask lets show,
    // rather than leaving the ring's inner part in the fill colour.
    if (R.border.border && R.border.size > 0)
        L.ShapeOutlineWidth = 2 * R.border.size + 3;
    L.ShapeShiftX = 0;
    L.ShapeShiftY = 0;
    Check(L.PaintShape(R.shape, textureHandle));

    // The mask has the doubled size, so it must be attached before the halving.
    Check(L.SetAlphaChannel(mask));
    Check(L.ResizeImage(W / 2, H / 2, 2));
    if (!E.glow && !E.shadow)
        Check(cv::FixAlphaChannelForAPI(L));

    const qint32 angle = mdlImageFile::GetRotateAngle(R.rotate);
    if (angle != 0) {
        const mdlImageFile::RotateSizes s = mdlImageFile::RotateLeadBitmap(L, angle);
        // The next render reads this size back as w and h.
        R.rotate.widthBeforeRotation = static_cast<qint16>(s.widthBefore);
        R.rotate.heightBeforeRotation = static_cast<qint16>(s.heightBefore);
        out.turned = s;
    } else {
        R.rotate.widthBeforeRotation = static_cast<qint16>(w);
        R.rotate.heightBeforeRotation = static_cast<qint16>(h);
    }
    // The effects come after the turn because they are made from the alpha of the turned figure.
    ApplyShapeEffects(index);
    return out;
}

// Builds a shadow and a glow layer from layer 0's alpha, whether or not the record has those
// effects switched on. Returns -1 when the shape has no layer yet, otherwise 0.
int ObjectRenderers::ApplyShapeEffects(int index)
{
    ImageControl& S = LayersOf(m_page, ItemShape, index);
    if (S.LayerCount() == 0)
        return -1;
    const SpecialEffectInfo& E = m_page.FrontPageShapes[index].specialEffects;
    const int shadowRadius = mdlImageFile::ShapeShadowRadius(E.shadowBlur);
    const double factor = mdlImageFile::ShapeRoomFactor(E.shadowBlur);
    // Layers of an earlier run are removed from the end, leaving only the figure; otherwise each
    // run would add two more.
    while (S.LayerCount() >= 2)
        Check(S.DeleteLayers(S.LayerCount() - 1, 1));
    Check(S.SetLayerIndex(0));
    const int w = S.ImageWidth(), h = S.ImageHeight();
    ImageControl X;
    // At shadow level 3 a figure 200 wide gets 200 * 1.05 + 50 = 260 pixels: 20 before it and 40
    // after it.
    Check(X.CreateImage(RoundEven(w * factor + 50), RoundEven(h * factor + 50), 32));

    // The shape's alpha as a grey picture at (20, 20) of the layer.
    cv::ImageBitmap shapeAlpha = S.AlphaChannel();
    if (shapeAlpha.isNull())
        shapeAlpha = OpaqueAlpha(w, h);
    ImageControl fixAlpha;
    fixAlpha.SetImageHandle(shapeAlpha);
    Check(fixAlpha.ConvertColorDepth(32, 1, 0, 0));
    // Starts each effect from the sharp outline, since finishLayer leaves X filled with the
    // previous effect's colour.
    auto outline = [&] {
        Check(X.FillImage(0));
        Check(X.ConvertColorDepth(32, 1, 0, 0));
        Check(X.CombineImages(20, 20, w, h, fixAlpha.ImageHandle(), 0, 0, cv::kImgCombineCopy));
    };
    auto finishLayer = [&](cv::RgbLong colour) {
        // The blurred grey is kept before the fill replaces it, then returns as the alpha of the
        // plain colour.
        const cv::ImageBitmap hold = X.ImageHandle();
        Check(X.FillImage(colour));
        Check(X.SetAlphaChannel(hold));
        Check(cv::FixAlphaChannelForAPI(X));
        Check(S.InsertLayer(1, X.ImageHandle()));
    };

    // The shadow goes first. The glow is then also inserted at 1 and pushes it to 2, giving the
    // order figure, glow, shadow.
    outline();
    Check(X.AdjustIntensity(-150));
    Check(X.BlurImage(mdlImageFile::EffectBlur(shadowRadius)));
    finishLayer(0);

    outline();
    // Drops the alpha that finishLayer attached for the shadow.
    X.SetAlphaChannel({});
    Check(X.BlurImage(mdlImageFile::EffectBlur(mdlImageFile::ShapeGlowRadius(E.glowIntensity))));
    finishLayer(E.glowColor);

    ComposeObjectBitmap(ItemShape, index);
    return 0;
}

} // namespace cv::menu
