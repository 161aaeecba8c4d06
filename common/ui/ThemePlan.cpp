/*
 * Works out in pixels, without painting, where background tiles and the pieces of a drop shadow
 * go. TileOrigins covers an area with a grid; PlanShadow takes the piece sizes from
 * ShadowPieceSize and lists the strips along the right and bottom edges before the ends and the
 * corner. No state is kept between calls.
 */
#include "ThemePlan.h"

#include <QSize>

namespace cv {

QList<QPoint> TileOrigins(int widthPx, int heightPx)
{
    QList<QPoint> origins;
    if (widthPx < 0 || heightPx < 0)
        return origins;
    // A 128 x 64 target gives (2 + 1) * (1 + 1) = 6 origins, the exact count of the inclusive
    // loops below.
    origins.reserve((widthPx / kTileSize + 1) * (heightPx / kTileSize + 1));
    for (int x = 0; x <= widthPx; x += kTileSize)
        for (int y = 0; y <= heightPx; y += kTileSize)
            origins.append(QPoint(x, y));
    return origins;
}

QSize ShadowPieceSize(ShadowPiece piece)
{
    switch (piece) {
    case ShadowPiece::Right:
        return {20, 64};
    case ShadowPiece::Bottom:
        return {64, 20};
    case ShadowPiece::TopRight:
        return {20, 40};
    case ShadowPiece::BottomLeft:
        return {40, 20};
    case ShadowPiece::BottomRight:
        return {34, 33};
    }
    return {};
}

QList<ShadowPlacement> PlanShadow(const QRect& c)
{
    const int l = c.x(), t = c.y(), w = c.width(), h = c.height();
    const QSize right = ShadowPieceSize(ShadowPiece::Right);
    const QSize bottom = ShadowPieceSize(ShadowPiece::Bottom);
    const QSize topRight = ShadowPieceSize(ShadowPiece::TopRight);
    const QSize bottomLeft = ShadowPieceSize(ShadowPiece::BottomLeft);
    const QSize corner = ShadowPieceSize(ShadowPiece::BottomRight);
    QList<ShadowPlacement> plan;

    // Right side: whole strips from below the fading top end, then one strip
    // that ends 13 px above the bottom edge (or one as high as the control).
    for (int y = t + topRight.height(); y <= t + h - 13 - right.height(); y += right.height())
        plan.append({ShadowPiece::Right, QRect(QPoint(l + w, y), right)});
    // With h = 200 the loop puts strips at t + 40 and t + 104; the last one, at t + 123, overlaps
    // the second and ends at t + 187. For h below 77, t + h - 77 would lie above the control.
    if (h < 77)
        plan.append({ShadowPiece::Right, QRect(l + w, t, right.width(), h)});
    else
        plan.append({ShadowPiece::Right, QRect(QPoint(l + w, t + h - 77), right)});

    for (int x = l + bottomLeft.width(); x <= l + w - 14 - bottom.width(); x += bottom.width())
        plan.append({ShadowPiece::Bottom, QRect(QPoint(x, t + h), bottom)});
    if (w < 78)
        plan.append({ShadowPiece::Bottom, QRect(l, t + h, w, bottom.height())});
    else
        plan.append({ShadowPiece::Bottom, QRect(QPoint(l + w - 78, t + h), bottom)});

    plan.append({ShadowPiece::TopRight, QRect(QPoint(l + w, t), topRight)});
    plan.append({ShadowPiece::BottomLeft, QRect(QPoint(l, t + h), bottomLeft)});
    // The 34 x 33 corner reaches 20 px past the right and bottom edges, as far as the strips do.
    plan.append({ShadowPiece::BottomRight, QRect(QPoint(l + w - 14, t + h - 13), corner)});
    return plan;
}

} // namespace cv
