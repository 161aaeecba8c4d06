#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The sizable border of a window that draws its own title bar: which edges
// a point near the rim grabs, and the window rectangle after dragging them.
namespace WindowBorder {

// The rim's width in pixels.
inline constexpr int kBorderPx = 4;

// The edges whose rim holds the point (window coordinates); none inside.
// A corner grabs its two edges; the rim widens to a corner square of twice
// the border so corners are easy to hit.
Qt::Edges EdgesAt(const QSize& window, const QPoint& at, int border = kBorderPx);

// The window's rectangle when the grabbed edges moved by delta from start;
// an edge stops where the window would get smaller than minimum, and the
// opposite edges never move.
QRect Resized(const QRect& start, Qt::Edges edges, const QPoint& delta, const QSize& minimum);

// The pointer shape over the edges.
Qt::CursorShape CursorFor(Qt::Edges edges);

} // namespace WindowBorder
