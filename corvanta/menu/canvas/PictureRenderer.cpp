// Pictures: the base bitmap from the working files, and its effect layers.
#include "ObjectRenderers.h"

#include "AlphaPremultiply.h"
#include "ErrorReport.h"
#include "RenderHost.h"
#include "RenderSteps.h"
#include "mdlKNVL.h"

namespace cv::menu {

using namespace render;
using mdlImageFile::RoundEven;

// The page and the host are held by reference and must outlive this object.
ObjectRenderers::ObjectRenderers(MenuPage& page, RenderHost& host)
    : workingFolder(MenuPage::WorkingFolder()), m_page(page), m_host(host)
{
}

QString ObjectRenderers::WorkingFile(const QString& name) const
{
    // Supplies the separator if a caller's folder lacks it. An empty folder stays empty, which
    // makes the name relative to the current directory.
    QString folder = workingFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + name;
}

int ObjectRenderers::ReadPictureInfo(const QString& file, ImageControl& lead)
{
    return mdlImageFile::ReadPictureInfo(file, lead);
}

bool ObjectRenderers::EdgeMaskInUse(int index) const
{
    // The record's flag alone is not enough: without the mask file the picture counts as a plain
    // rectangle when its effects are outlined.
    return m_page.FrontPagePictures[index].edge
        && mdlKNVL::FileExists(WorkingFile(QStringLiteral("picture%1.edge.jpg").arg(index)));
}

bool ObjectRenderers::AlphaMaskInUse(int index) const
{
    return m_page.FrontPagePictures[index].hasAlpha
        && mdlKNVL::FileExists(WorkingFile(QStringLiteral("picture%1.alpha.jpg").arg(index)));
}

PictureRender ObjectRenderers::LoadPictureAtCorrectSize(int index)
{
    // A failed load of the picture or its mask ends the work with its number in status. An error
    // raised by a later image operation is reported in the catch and leaves status as it was, so a
    // status of 0 does not rule one out.
    PictureRender out;
    const QString proc = QStringLiteral("LoadPictureAtCorrectSize");
    try {
        ImageControl& P = LayersOf(m_page, ItemPicture, index);
        PictureInfo& R = m_page.FrontPagePictures[index];
        const SpecialEffectInfo& E = R.specialEffects;
        // Removes the alpha of an earlier load before the new picture comes in.
        P.SetAlphaChannel({});

        // The size with the border, before turning.
        int boxW = 0, boxH = 0;
        // A turned picture is loaded at the size remembered from before its turning. Starting from
        // the larger turned size would make it grow with each load.
        if (R.rotate.rotate && R.rotate.widthBeforeRotation > 0 && R.rotate.heightBeforeRotation > 0) {
            boxW = R.rotate.widthBeforeRotation;
            boxH = R.rotate.heightBeforeRotation;
        } else {
            const CanvasControl& box = m_page.Control(ItemPicture, index);
            boxW = RoundEven(box.width / twipsPerPixelX);
            boxH = RoundEven(box.height / twipsPerPixelY);
        }
        // The border lies inside the box: a box 200 wide with a border of 10 loads the picture at
        // 180, and framing brings it back to 200.
        const int border = R.border.border ? R.border.size : 0;
        const int W = boxW - 2 * border;
        const int H = boxH - 2 * border;

        const int loaded = P.LoadImageFileAtSize(WorkingFile(QStringLiteral("picture%1.jpg").arg(index)), W, H, 4, 32);
        if (loaded != 0) {
            cv::ReportError(proc, loaded, cv::ImageStatusText(loaded));
            out.status = loaded;
            return out;
        }

        QString mask;
        const QString alphaFile = WorkingFile(QStringLiteral("picture%1.alpha.jpg").arg(index));
        const QString edgeFile = WorkingFile(QStringLiteral("picture%1.edge.jpg").arg(index));
        // One mask at most is used, and the alpha file wins over the edge file.
        if (R.hasAlpha && mdlKNVL::FileExists(alphaFile))
            mask = alphaFile;
        else if (R.edge && mdlKNVL::FileExists(edgeFile))
            mask = edgeFile;
        const int w = P.ImageWidth(), h = P.ImageHeight();
        const bool transparent = E.transparency && E.transparencyAmount != 0;
        bool masked = false;

        // A bordered picture's mask decides where the border colour shows.
        ImageControl borderMask;
        bool haveBorderMask = false;
        // Clearing the name sends a bordered picture down the framing branch below, where the mask
        // shapes the picture inside its frame and does not become the alpha. If this load fails,
        // status keeps the number and the picture is framed without a mask.
        if (!mask.isEmpty() && R.border.border && R.border.size > 0) {
            out.status = borderMask.LoadImageFileAtSize(mask, w, h, 4, 32);
            haveBorderMask = out.status == 0;
            mask.clear();
        }

        if (!mask.isEmpty()) {
            ImageControl work2;
            // The mask is loaded at the size the picture really got, so the two match pixel for
            // pixel. On failure the picture stays loaded but is neither masked nor turned.
            const int m = work2.LoadImageFileAtSize(mask, w, h, 4, 32);
            if (m != 0) {
                cv::ReportError(proc, m, cv::ImageStatusText(m));
                out.status = m;
                return out;
            }
            // Darkening the mask lowers the alpha and lets more of the page through; an amount of
            // 30 gives an adjustment of -300.
            if (transparent)
                Check(work2.AdjustIntensity(-10 * E.transparencyAmount));
            Check(P.SetAlphaChannel(work2.ImageHandle()));
            // With a glow or a shadow the base keeps its colours unmultiplied at this stage.
            if (!E.glow && !E.shadow)
                Check(cv::FixAlphaChannelForAPI(P));
            masked = true;
        } else {
            if (R.border.border) {
                ImageControl framed;
                Check(framed.CreateImage(w + 2 * border, h + 2 * border, 32));
                Check(framed.FillImage(R.border.color));
                if (haveBorderMask)
                    Check(framed.BlendThroughMask(border, border, w, h, P.ImageHandle(), 0, 0, borderMask.ImageHandle()));
                else
                    Check(framed.CombineImages(border, border, w, h, P.ImageHandle(), 0, 0, cv::kImgCombineCopy));
                P.SetImageHandle(framed.ImageHandle());
            }
            // A white bitmap stands for a fully opaque alpha, and transparency darkens it. Without
            // transparency, masked stays false, which the turning below relies on.
            ImageControl work2;
            Check(work2.CreateImage(P.ImageWidth(), P.ImageHeight(), 32));
            Check(work2.FillImage(0xFFFFFF));
            if (transparent) {
                Check(work2.AdjustIntensity(-10 * E.transparencyAmount));
                masked = true;
            }
            Check(P.SetAlphaChannel(work2.ImageHandle()));
        }

        const qint32 angle = mdlImageFile::GetRotateAngle(R.rotate);
        if (angle != 0) {
            // A picture with neither mask nor transparency has just the plain white alpha from
            // above, which is replaced by an opaque one before turning.
            if (!masked)
                Check(P.SetAlphaChannel(OpaqueAlpha(P.ImageWidth(), P.ImageHeight())));
            // The sizes from before the turn go into the record, where the next load finds them
            // and starts from the unturned picture again.
            const mdlImageFile::RotateSizes s = mdlImageFile::RotateLeadBitmap(P, angle);
            R.rotate.widthBeforeRotation = static_cast<qint16>(s.widthBefore);
            R.rotate.heightBeforeRotation = static_cast<qint16>(s.heightBefore);
            out.turned = s;
        } else {
            // The bordered size, so that turning on and off keeps the size.
            R.rotate.widthBeforeRotation = static_cast<qint16>(boxW);
            R.rotate.heightBeforeRotation = static_cast<qint16>(boxH);
        }
    } catch (const cv::RaisedError& e) {
        cv::ReportError(proc, static_cast<int>(e.number()), e.description());
    }
    return out;
}

void ObjectRenderers::ApplyPictureEffects(int index)
{
    // Needs the loaded base layer, since the effects take their size and, for turned or masked
    // pictures, their shape from it. With neither effect on, the layers stay as they are and the
    // picture is just composed.
    try {
        ImageControl& P = LayersOf(m_page, ItemPicture, index);
        const PictureInfo& R = m_page.FrontPagePictures[index];
        const SpecialEffectInfo& E = R.specialEffects;
        if (P.LayerCount() > 0)
            P.SetLayerIndex(0);
        if (E.shadow || E.glow) {
            // Without a bitmap there is nothing to outline, and the picture is not composed
            // either.
            if (P.LayerCount() == 0)
                return;
            P.SetLayerIndex(0);
            // The picture was framed by its border already: the outline is
            // its own size.
            const int w = P.ImageWidth(), h = P.ImageHeight();
            // Earlier effect layers go first; otherwise each call would stack two more on top of
            // the base.
            while (P.LayerCount() > 1)
                P.DeleteLayers(1, P.LayerCount() - 1);

            // The outline whose blurred copies are the layers' alpha.
            ImageControl work;
            // Leaves 30 pixels on each side for the blur to spread into: a picture of 100 by 80
            // gets an outline bitmap of 160 by 140.
            Check(work.CreateImage(w + 60, h + 60, 8));
            Check(work.FillImage(0));
            work.AreaColor = E.transparency ? mdlImageFile::GreyShade(E.transparencyAmount, 200)
                                            : cv::MakeRgbLong(200, 200, 200);
            work.OutlineStyle = cv::ImgStyleNone;
            work.AreaStyle = cv::ImgStyleSolid;
            // A turned or masked picture no longer fills its rectangle, so its alpha gives the
            // outline and is then darkened to weaken the effect. Other pictures are outlined by a
            // plain rectangle in the grey chosen above.
            if (mdlImageFile::GetRotateAngle(R.rotate) != 0 || EdgeMaskInUse(index) || R.hasAlpha) {
                const cv::ImageBitmap alpha = P.AlphaChannel();
                if (!alpha.isNull())
                    Check(work.CombineImages(30, 30, alpha.width(), alpha.height(), alpha, 0, 0, cv::kImgCombineCopy));
                Check(work.AdjustIntensity(-150));
            } else {
                Check(work.DrawRectangle(30, 30, w, h));
            }
            Check(work.ConvertToGrey(8));
            // Keeps the sharp outline, because the shadow's blur overwrites the work bitmap and
            // the glow has to start from the unblurred shape.
            const cv::ImageBitmap outline = work.ImageHandle();

            Check(work.BlurImage(mdlImageFile::EffectBlur(mdlImageFile::PictureShadowRadius(E.shadowBlur))));
            // The blurred outline is taken out before the fill replaces it with black, and then
            // returns as the alpha of that black layer.
            cv::ImageBitmap hold = work.ImageHandle();
            Check(work.FillImage(0));
            Check(work.SetAlphaChannel(hold));
            Check(P.InsertLayer(1, work.ImageHandle()));

            work.SetImageHandle(outline);
            Check(work.BlurImage(mdlImageFile::EffectBlur(mdlImageFile::PictureGlowRadius(E.glowIntensity))));
            hold = work.ImageHandle();
            Check(work.FillImage(E.glowColor));
            Check(work.SetAlphaChannel(hold));
            // Both layers are inserted at index 1, the shadow first, so this insertion pushes the
            // shadow up to 2 and leaves the glow at 1. Swapping the two blocks would swap the
            // layers. Both are built even if one effect is on, which keeps the indexes fixed.
            Check(P.InsertLayer(1, work.ImageHandle()));
        }
        ComposeObjectBitmap(ItemPicture, index);
    } catch (const cv::RaisedError& e) {
        cv::ReportError(QStringLiteral("ApplyPictureEffects"), static_cast<int>(e.number()), e.description());
    }
}

} // namespace cv::menu
