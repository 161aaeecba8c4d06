// Merging an object's layers into its composed bitmap, and where the object
// sits in it.
#include "ObjectRenderers.h"

#include "ErrorReport.h"
#include "RenderSteps.h"

namespace cv::menu {

using namespace render;

namespace {

// Largest composed side a bitmap holds.
constexpr int kMaxComposedSide = 32767;

} // namespace

// Works out how large the composed bitmap must be and where the base layer's top left corner falls
// in it. A 100 x 50 base with shadow depth 5 gives offset 20 and 170 x 120; glow on top of that
// raises the offset to 30 and the size to 180 x 130.
std::optional<ComposedPlacement> ObjectRenderers::FindPictureSizeAndOffset(int index, bool isShape)
{
    if (index < 0 || index >= kObjectSlots)
        return std::nullopt;
    // The base layer and the number of layers place it: layers a quick load
    // deferred need not be decoded for that.
    const FrontPageItemType kind = isShape ? ItemShape : ItemPicture;
    ImageControl* L = m_page.LayersAsPainted(kind, index);
    if (!L)
        return std::nullopt; // the object's control does not exist: nothing to place
    const int layerCount = m_page.LayerCount(kind, index);
    const SpecialEffectInfo& E
        = isShape ? m_page.FrontPageShapes[index].specialEffects : m_page.FrontPagePictures[index].specialEffects;
    if (L->LayerCount() > 0)
        L->SetLayerIndex(0);
    // A picture's own bitmap already holds its border (the renderer frames
    // it inside the box), so the border makes no further room.
    qint64 offset = 0, width = L->ImageWidth(), height = L->ImageHeight();
    const qint64 o0 = offset, w0 = width, h0 = height;
    // An effect takes up room when it is switched on and its layer is also present: the shadow
    // needs three layers, the glow two.
    if (layerCount >= 3 && E.shadow) {
        offset = offset - 2 * E.shadowDepth + 30;
        width += 2 * E.shadowDepth + 60;
        height += 2 * E.shadowDepth + 60;
    }
    if (layerCount >= 2 && E.glow) {
        if (offset < o0 + 30) {
            width += o0 + 30 - offset;
            height += o0 + 30 - offset;
            offset = o0 + 30;
        }
        // Glow alone moves the offset from 0 to 30, which widens a 100 pixel base to 130; this
        // then brings it to 160, leaving 30 on both sides.
        width = std::max(width, w0 + 60);
        height = std::max(height, h0 + 60);
    }
    // The sums are kept in 64 bits so they can be tested before they are narrowed to int. A side
    // of 32767 passes and 32768 is reported, and the caller then leaves the composed bitmap as it
    // was.
    if (width > kMaxComposedSide || height > kMaxComposedSide || width < 0 || height < 0) {
        cv::ReportError(QStringLiteral("FindPictureSizeAndOffset"), cv::ErrOverflow, QStringLiteral("Overflow"),
            QStringLiteral("theNumber: %1").arg(index));
        return std::nullopt;
    }
    return ComposedPlacement {int(width), int(height), int(offset)};
}

// Paints the layers from last to first, so the base ends up on top. For pictures and shapes layer
// 0 is the base, 1 the glow and 2 the shadow. For texts the last layer is the shadow and those
// between it and the base are glow. A second bitmap gathers the coverage and becomes the alpha
// channel.
void ObjectRenderers::ComposeObjectBitmap(FrontPageItemType kind, int index)
{
    ImageControl& S = LayersOf(m_page, kind, index);
    ImageControl* T = m_page.Composed(kind, index);
    if (!T)
        throw cv::RaisedError(kErrNoSuchElement, QStringLiteral("ObjectRenderers"),
            QStringLiteral("Control array element %1 doesn't exist").arg(index));
    const bool picture = kind == ItemPicture, shape = kind == ItemShape, text = kind == ItemText;
    const bool borderedPicture = picture && m_page.FrontPagePictures[index].border.border;
    SpecialEffectInfo E;
    ComposedPlacement place;
    int d = 0;
    if (picture || shape) {
        const std::optional<ComposedPlacement> found = FindPictureSizeAndOffset(index, shape);
        if (!found)
            return;
        place = *found;
        E = picture ? m_page.FrontPagePictures[index].specialEffects : m_page.FrontPageShapes[index].specialEffects;
    } else {
        E = m_page.FrontPageTexts[index].specialEffects;
        d = E.shadow ? E.shadowDepth : 0;
    }

    // With a single layer there is nothing to merge, so the layer's bitmap is taken over directly.
    // A bordered picture is composed even then.
    if (S.LayerCount() < 2 && !borderedPicture) {
        T->SetImageHandle(S.ImageHandle());
        return;
    }

    if (S.LayerCount() > 0)
        S.SetLayerIndex(0);
    // ImageWidth and ImageHeight report the current layer, hence the switch to layer 0 first. A
    // text grows by the shadow depth only: 200 x 40 with depth 4 becomes 204 x 44, and its shadow
    // is drawn at 4, 4.
    const int width = text ? S.ImageWidth() + d : place.width;
    const int height = text ? S.ImageHeight() + d : place.height;
    Check(T->CreateImage(width, height, 32));
    ImageControl gathered; // the union of the layers' alphas
    Check(gathered.CreateImage(width, height, 32));

    bool plainBase = false, weightedBase = false;
    if (picture) {
        const PictureInfo& R = m_page.FrontPagePictures[index];
        const bool edgeMask = EdgeMaskInUse(index);
        // An unrotated picture with no transparency, alpha or edge mask covers its whole
        // rectangle, so it can be copied without blending. This choice is tested before
        // weightedBase when painting.
        plainBase = mdlImageFile::GetRotateAngle(R.rotate) == 0 && !E.transparency && !R.hasAlpha && !edgeMask;
        // A masked picture without effects was weighted by its alpha already.
        weightedBase = !E.shadow && !E.glow && !(R.border.border && R.border.size > 0)
            && (AlphaMaskInUse(index) || edgeMask);
    } else if (shape) {
        weightedBase = !E.shadow && !E.glow;
    }

    const int last = S.LayerCount() - 1;
    for (int i = last; i >= 0; --i) {
        Check(S.SetLayerIndex(i));
        if (!S.HasImage())
            continue;
        const cv::ImageBitmap layer = S.ImageHandle();
        cv::ImageBitmap mask = S.AlphaChannel();
        // A layer without an alpha channel counts as fully covering.
        if (mask.isNull())
            mask = OpaqueAlpha(layer.width(), layer.height());
        ImageControl recoloured;
        recoloured.SetImageHandle(layer);
        int q = 0;
        bool twice = false, fill = true;
        cv::RgbLong colour = 0;
        if (picture || shape) {
            if (i == 0) {
                q = place.offset;
                fill = false;
            } else if (i == 1) {
                if (!E.glow)
                    continue;
                colour = E.glowColor;
                q = shape ? 10 : 0;
                twice = true;
            } else if (i == 2) {
                if (!E.shadow)
                    continue;
                colour = 0;
                // Glow moves the base from 30 - 2 * depth to 30, so the shadow moves by the same 2
                // * depth and keeps its distance. With depth 5 the base goes from 20 to 30 and a
                // picture's shadow from 0 to 10.
                q = (E.glow ? 2 * E.shadowDepth : 0) + (shape ? 10 : 0);
            } else {
                continue;
            }
        } else if (i == 0) {
            colour = m_page.FrontPageTexts[index].text.color;
        } else if (i == last) {
            if (!E.shadow)
                continue;
            colour = 0;
            q = E.shadowDepth;
        } else {
            if (!E.glow)
                continue;
            colour = E.glowColor;
            twice = E.glowIntensity == 3;
        }
        // Glow, shadow and text layers supply only their mask; the colour comes from this fill.
        // The base of a picture or shape keeps its own pixels.
        if (fill)
            Check(recoloured.FillImage(colour));
        const int w = layer.width(), h = layer.height();
        const bool plain = i == 0 && plainBase;
        const bool weighted = i == 0 && weightedBase;
        // A second pass makes soft edges denser: where the mask covers half, one pass leaves half
        // of what lies below and two leave a quarter.
        for (int pass = 0; pass < (twice ? 2 : 1); ++pass) {
            if (plain)
                Check(T->CombineImages(q, q, w, h, layer, 0, 0, cv::kImgCombineCopy));
            else if (weighted)
                Check(T->AlphaBlend(q, q, layer));
            else
                Check(T->BlendThroughMask(q, q, w, h, recoloured.ImageHandle(), 0, 0, mask));
        }
        // Whitening has to wait until the layer is painted, because the blend above still needs
        // its colours. The passes below repeat the same position and count, so the alpha matches
        // what was painted.
        Check(recoloured.FillImage(0xFFFFFF));
        for (int pass = 0; pass < (twice ? 2 : 1); ++pass) {
            if (plain)
                Check(gathered.CombineImages(q, q, w, h, recoloured.ImageHandle(), 0, 0, cv::kImgCombineCopy));
            else
                Check(gathered.BlendThroughMask(q, q, w, h, recoloured.ImageHandle(), 0, 0, mask));
        }
    }
    S.SetLayerIndex(0);
    Check(T->SetAlphaChannel(gathered.ImageHandle()));
}

} // namespace cv::menu
