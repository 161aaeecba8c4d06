// The shape drawing of the image component.
#include "ImageControl.h"

#include "Gradients.h"
#include "ImageFiles.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace cv {

namespace {

constexpr int kFillSolid = 0;
constexpr int kFillPatterned = 1;
constexpr int kPatternTexture = 3;
constexpr int kPatternGradient = 5;
constexpr int kOutlineSolid = 1;

} // namespace

// Every check that can refuse the call comes before the bitmap's colour image is assigned, so a
// failure leaves the picture as it was. The figure is painted into a working copy, fill first and
// outline over it, and the copy replaces the image at the end.
int ImageControl::PaintShape(int shapeCode, const ImageBitmap& texture)
{
    ImageBitmap* b = Current();
    if (!b)
        return ImgErrNoBitmap;
    const QRectF box(ShapeLeft + ShapeShiftX, ShapeTop + ShapeShiftY, ShapeWidth, ShapeHeight);
    if (box.width() <= 0 || box.height() <= 0)
        return ImgErrInvalidParameter;
    const std::optional<QPainterPath> figure = shapes::ShapePath(shapeCode, box);
    if (!figure)
        return ImgErrInvalidParameter;

    // The plain colour is also the fallback: a patterned fill keeps it when its pattern is neither
    // texture nor gradient, or when the texture is null.
    QBrush brush(QColor(ToQRgb(ShapeFillColor)));
    if (ShapeFillStyle == kFillPatterned && ShapeFillPattern == kPatternGradient) {
        // A texture size of 0 or less means one gradient spans the box; a smaller positive size
        // makes the gradient repeat as a tile.
        const int tw = qRound(TextureWidth > 0 ? TextureWidth : box.width());
        const int th = qRound(TextureHeight > 0 ? TextureHeight : box.height());
        if (!filters::IsGradientStyle(GradientStyle))
            return ImgErrInvalidParameter;
        if (!BitmapSizeAllowed(tw, th))
            return ImgErrNoMemory;
        brush = QBrush(filters::GradientImage(tw, th, GradientStyle, ToQRgb(GradientStartColor),
            ToQRgb(GradientEndColor), GradientSteps));
        // Tiles are anchored in bitmap coordinates, not at the box, so shifting the shape does not
        // shift its pattern.
        brush.setTransform(QTransform::fromTranslate(TextureLeft, TextureTop));
    } else if (ShapeFillStyle == kFillPatterned && ShapeFillPattern == kPatternTexture && !texture.isNull()) {
        QImage tile = texture.isIndexed() ? texture.color.convertToFormat(QImage::Format_RGB32) : texture.color;
        const int tw = qRound(TextureWidth), th = qRound(TextureHeight);
        if (tw > 0 && th > 0 && tile.size() != QSize(tw, th)) {
            if (!BitmapSizeAllowed(tw, th))
                return ImgErrNoMemory;
            tile = tile.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        brush = QBrush(tile);
        brush.setTransform(QTransform::fromTranslate(TextureLeft, TextureTop));
    } else if (ShapeFillStyle != kFillSolid && ShapeFillStyle != kFillPatterned) {
        return ImgErrInvalidParameter;
    }

    QImage work = b->isIndexed() ? b->color.convertToFormat(QImage::Format_RGB32) : b->color;
    // Gives the copy its own pixels, as QImage shares them until written. The block below ends the
    // painter before the result is read.
    work.detach();
    {
        QPainter p(&work);
        if (!p.isActive())
            return ImgErrNoMemory;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.fillPath(*figure, brush);
        if (ShapeOutlineStyle == kOutlineSolid && ShapeOutlineWidth > 0) {
            // The stroke is twice as wide and centred on the edge; what lies
            // inside the figure is an outline of the asked width that never
            // leaves the box. Inner lines (the star's) are kept.
            QPainterPathStroker stroker;
            stroker.setWidth(2.0 * ShapeOutlineWidth);
            stroker.setJoinStyle(Qt::MiterJoin);
            QPainterPath filled = *figure;
            // With the winding rule the middle of a self-crossing figure counts as inside, so the
            // pentagram's inner lines survive the intersection.
            filled.setFillRule(Qt::WindingFill);
            const QPainterPath ring = stroker.createStroke(*figure).intersected(filled.simplified());
            p.fillPath(ring, QColor(ToQRgb(ShapeOutlineColor)));
        }
    }
    if (b->isIndexed())
        b->color = imagefiles::ToIndexed8(work);
    else
        b->color = work;
    return ImgSuccess;
}

} // namespace cv
