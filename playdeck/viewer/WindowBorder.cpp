/*
 * Works out which edges of a window a pointer on its rim grabs, which cursor shape suits them, and
 * what rectangle a drag of them gives. The functions keep no state: the edges EdgesAt returns are
 * what CursorFor and Resized take. Resized works from the rectangle at the start of the drag, so
 * its delta is the whole movement since then, not the last step.
 */
#include "WindowBorder.h"

#include <algorithm>

namespace WindowBorder {

Qt::Edges EdgesAt(const QSize& window, const QPoint& at, int border)
{
    Qt::Edges edges;
    if (at.x() < 0 || at.y() < 0 || at.x() >= window.width() || at.y() >= window.height())
        return edges;
    const int corner = 2 * border;
    const bool left = at.x() < border, right = at.x() >= window.width() - border;
    const bool top = at.y() < border, bottom = at.y() >= window.height() - border;
    const bool nearLeft = at.x() < corner, nearRight = at.x() >= window.width() - corner;
    const bool nearTop = at.y() < corner, nearBottom = at.y() >= window.height() - corner;
    // With a border of 4 the point (6, 2) lies in the top rim and within 8 of the left side, so it
    // grabs top and left; (6, 6) lies in no rim and grabs nothing.
    if (left || (nearLeft && (top || bottom)))
        edges |= Qt::LeftEdge;
    if (right || (nearRight && (top || bottom)))
        edges |= Qt::RightEdge;
    if (top || (nearTop && (left || right)))
        edges |= Qt::TopEdge;
    if (bottom || (nearBottom && (left || right)))
        edges |= Qt::BottomEdge;
    // A window too narrow for both rims takes the nearer one.
    if ((edges & Qt::LeftEdge) && (edges & Qt::RightEdge))
        edges &= at.x() < window.width() / 2 ? ~Qt::Edges(Qt::RightEdge) : ~Qt::Edges(Qt::LeftEdge);
    if ((edges & Qt::TopEdge) && (edges & Qt::BottomEdge))
        edges &= at.y() < window.height() / 2 ? ~Qt::Edges(Qt::BottomEdge) : ~Qt::Edges(Qt::TopEdge);
    return edges;
}

QRect Resized(const QRect& start, Qt::Edges edges, const QPoint& delta, const QSize& minimum)
{
    int left = start.left(), top = start.top();
    // One past the last pixel, because QRect::right() is left + width - 1; this way the width is
    // simply right - left.
    int right = start.left() + start.width(), bottom = start.top() + start.height();
    // The right side stays put: with left 100, width 300 and a minimum width of 200, a delta of
    // 150 gives min(250, 200) = 200.
    if (edges & Qt::LeftEdge)
        left = std::min(left + delta.x(), right - minimum.width());
    if (edges & Qt::RightEdge)
        right = std::max(right + delta.x(), left + minimum.width());
    if (edges & Qt::TopEdge)
        top = std::min(top + delta.y(), bottom - minimum.height());
    if (edges & Qt::BottomEdge)
        bottom = std::max(bottom + delta.y(), top + minimum.height());
    return QRect(left, top, right - left, bottom - top);
}

Qt::CursorShape CursorFor(Qt::Edges edges)
{
    const bool h = edges & (Qt::LeftEdge | Qt::RightEdge), v = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (h && v) {
        const bool mainDiagonal = ((edges & Qt::LeftEdge) && (edges & Qt::TopEdge))
            || ((edges & Qt::RightEdge) && (edges & Qt::BottomEdge));
        return mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (h)
        return Qt::SizeHorCursor;
    if (v)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

} // namespace WindowBorder
