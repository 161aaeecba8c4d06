/*
 * Checks the pure geometry of WindowBorder with tables of inputs and expected answers: which edges
 * a point grabs, what rectangle a drag of those edges gives and which cursor stands for them. A
 * Qt::Edges value links the three tests, since EdgesAt yields it and the other two functions take
 * it.
 */
#include "WindowBorder.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowBorder, TheRimGrabsItsEdgesAndTheCornersTwo)
{
    const QSize window(800, 600);
    struct Case {
        QPoint at;
        Qt::Edges edges;
    };
    // Positions count from 0, so the last column is 799: 796 still grabs the right edge and 795
    // does not, which mirrors 3 and 4 on the left.
    const Case cases[] = {
        {{400, 300}, {}},
        {{0, 300}, Qt::LeftEdge},
        {{3, 300}, Qt::LeftEdge},
        {{4, 300}, {}},
        {{799, 300}, Qt::RightEdge},
        {{796, 300}, Qt::RightEdge},
        {{795, 300}, {}},
        {{400, 0}, Qt::TopEdge},
        {{400, 599}, Qt::BottomEdge},
        {{0, 0}, Qt::LeftEdge | Qt::TopEdge},
        {{7, 1}, Qt::LeftEdge | Qt::TopEdge}, // the corner square is twice the rim
        {{8, 1}, Qt::TopEdge},
        {{799, 599}, Qt::RightEdge | Qt::BottomEdge},
        {{1, 592}, Qt::LeftEdge | Qt::BottomEdge},
        {{798, 5}, Qt::RightEdge | Qt::TopEdge},
        {{-1, 300}, {}},
        {{800, 300}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowBorder::EdgesAt(window, c.at), c.edges) << c.at.x() << "," << c.at.y();
    // A window narrower than both rims takes the nearer edge only.
    EXPECT_EQ(WindowBorder::EdgesAt(QSize(6, 100), QPoint(1, 50)), Qt::LeftEdge);
    EXPECT_EQ(WindowBorder::EdgesAt(QSize(6, 100), QPoint(4, 50)), Qt::RightEdge);
}

TEST(WindowBorder, DraggedEdgesMoveAndStopAtTheSmallestSize)
{
    const QRect start(100, 50, 800, 600);
    const QSize minimum(370, 420);
    struct Case {
        Qt::Edges edges;
        QPoint delta;
        QRect result;
    };
    // An edge follows only its own axis, so the right edge ignores the 40 of {60, 40}. At the
    // smallest size the moving side is worked out from the fixed one: 100 + 800 - 370 = 530 for
    // the left edge, 50 + 600 - 420 = 230 for the top.
    const Case cases[] = {
        {Qt::RightEdge, {60, 40}, QRect(100, 50, 860, 600)},
        {Qt::BottomEdge, {60, 40}, QRect(100, 50, 800, 640)},
        {Qt::LeftEdge, {-30, 0}, QRect(70, 50, 830, 600)},
        {Qt::TopEdge | Qt::LeftEdge, {20, 30}, QRect(120, 80, 780, 570)},
        {Qt::RightEdge | Qt::BottomEdge, {-1000, -1000}, QRect(100, 50, 370, 420)},
        // The left edge stops so that the right edge stays where it was.
        {Qt::LeftEdge, {1000, 0}, QRect(530, 50, 370, 600)},
        {Qt::TopEdge, {0, 1000}, QRect(100, 230, 800, 420)},
        {{}, {50, 50}, start},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowBorder::Resized(start, c.edges, c.delta, minimum), c.result) << int(c.edges);
}

TEST(WindowBorder, ThePointerShowsTheSizingDirection)
{
    EXPECT_EQ(WindowBorder::CursorFor(Qt::LeftEdge), Qt::SizeHorCursor);
    EXPECT_EQ(WindowBorder::CursorFor(Qt::BottomEdge), Qt::SizeVerCursor);
    // Qt's F diagonal runs from top left to bottom right, its B diagonal from top right to bottom
    // left.
    EXPECT_EQ(WindowBorder::CursorFor(Qt::LeftEdge | Qt::TopEdge), Qt::SizeFDiagCursor);
    EXPECT_EQ(WindowBorder::CursorFor(Qt::RightEdge | Qt::TopEdge), Qt::SizeBDiagCursor);
    EXPECT_EQ(WindowBorder::CursorFor({}), Qt::ArrowCursor);
}

} // namespace
