#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where the common look paints its pictures, in pixels: the background tiles
// and the five pieces of a drop shadow. Kept apart from painting so that the
// plans can be checked on their own.
namespace cv {

inline constexpr int kTileSize = 64;

// Top-left corners of the background tiles for a target of the given size,
// columns first. The bound is inclusive: a tile starting exactly at the right
// or bottom edge is still listed.
QList<QPoint> TileOrigins(int widthPx, int heightPx);

enum class ShadowPiece { Right, Bottom, TopRight, BottomLeft, BottomRight };

struct ShadowPlacement {
    ShadowPiece piece;
    QRect rect; // where and at what size the piece is painted
    friend bool operator==(const ShadowPlacement&, const ShadowPlacement&) = default;
};

// Natural sizes of the pieces.
QSize ShadowPieceSize(ShadowPiece piece);

// The pieces of the shadow of a control at controlRect, in painting order.
// Later pieces cover earlier ones where they overlap.
QList<ShadowPlacement> PlanShadow(const QRect& controlRect);

} // namespace cv
