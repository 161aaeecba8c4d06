/*
 * Builds the outlines of the numbered shapes as painter paths. Each figure is first made in the
 * unit square, with y growing downward, from small helpers for polygons, stars, pies and arrows;
 * ShapePath then stretches it over the caller's box. A code without a figure yields no path, which
 * callers must tell from a drawn one. The list of codes at the end is kept by hand beside the
 * switch, so a new shape has to be added to both.
 */
#include "ShapePaths.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace cv::shapes {

namespace {

constexpr double kPi = 3.14159265358979323846;

using Points = QList<QPointF>;

// Closing the subpath gives the outline a proper join at the first corner instead of two loose
// ends.
QPainterPath Polygon(const Points& unit)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(unit));
    p.closeSubpath();
    return p;
}

// Points on a circle (angle 0 at the top, clockwise), scaled so that their
// bounding box is the unit square.
Points FitUnit(Points pts)
{
    // The bounds are taken before any point changes. The points must differ in both x and y, or
    // the division is by zero. A regular pentagon is about 1.902 wide and 1.809 high, so its top
    // corner (0, -1) becomes (0.5, 0).
    QRectF r = QPolygonF(pts).boundingRect();
    for (QPointF& p : pts)
        p = QPointF((p.x() - r.left()) / r.width(), (p.y() - r.top()) / r.height());
    return pts;
}

// Vertices alternate between radius 1 and the inner radius, so 4 points make 8 vertices 45 degrees
// apart. Subtracting kPi / 2 puts the first tip at the top.
Points Star(int points, double inner)
{
    Points pts;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = kPi * i / points - kPi / 2;
        const double r = (i % 2) ? inner : 1.0;
        pts << QPointF(r * std::cos(a), r * std::sin(a));
    }
    return FitUnit(pts);
}

Points RegularPolygon(int corners)
{
    Points pts;
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * kPi * i / corners - kPi / 2;
        pts << QPointF(std::cos(a), std::sin(a));
    }
    return FitUnit(pts);
}

// The five corners joined every second one, filled as a whole: the outline
// then shows the star's inner lines.
QPainterPath Pentagram()
{
    const Points c = RegularPolygon(5);
    // The line crosses itself and runs twice round the middle pentagon. The odd-even rule would
    // leave that part empty; the winding rule fills it.
    QPainterPath p = Polygon({c[0], c[2], c[4], c[1], c[3]});
    p.setFillRule(Qt::WindingFill);
    return p;
}

// arm is the thickness of the bars as a share of the side: 0.4 gives a = 0.3 and b = 0.7, so both
// bars run from 0.3 to 0.7.
Points Cross(double arm)
{
    const double a = (1 - arm) / 2, b = 1 - a;
    return {{a, 0}, {b, 0}, {b, a}, {1, a}, {1, b}, {b, b}, {b, 1}, {a, 1}, {a, b}, {0, b}, {0, a}, {a, a}};
}

// Arrows in the unit square are unions of shafts and heads.
constexpr double kShaft = 0.2; // half the shaft's thickness
constexpr double kHead = 0.3; // length of a head
constexpr double kHalfHead = 0.5; // half a head's width, for straight arrows

QPainterPath Rect(double l, double t, double r, double b)
{
    QPainterPath p;
    p.addRect(QRectF(QPointF(l, t), QPointF(r, b)));
    return p;
}

// A head with its tip at (x, y) pointing dx, dy (one of them 0).
QPainterPath Head(double x, double y, int dx, int dy, double half)
{
    // A tip at (1, 0.5) with dx = 1 and half = 0.5 has its base at x = 0.7, from y = 0 to y = 1.
    if (dx != 0)
        return Polygon({{x, y}, {x - dx * kHead, y - half}, {x - dx * kHead, y + half}});
    return Polygon({{x, y}, {x - half, y - dy * kHead}, {x + half, y - dy * kHead}});
}

// A horizontal arm along y from x0 to x1 with heads where asked.
QPainterPath HArm(double y, double x0, double x1, bool headLeft, bool headRight, double half, double shaft)
{
    // The shaft reaches 0.01 into each head, so that the union merges overlapping areas rather
    // than shapes that merely touch. With a left head at x0 = 0 the head ends at 0.3 and the shaft
    // starts at 0.29.
    QPainterPath p = Rect(headLeft ? x0 + kHead - 0.01 : x0, y - shaft, headRight ? x1 - kHead + 0.01 : x1, y + shaft);
    if (headLeft)
        p = p.united(Head(x0, y, -1, 0, half));
    if (headRight)
        p = p.united(Head(x1, y, 1, 0, half));
    return p;
}

// The vertical counterpart of HArm, with the same overlap; y0 is the upper end.
QPainterPath VArm(double x, double y0, double y1, bool headUp, bool headDown, double half, double shaft)
{
    QPainterPath p = Rect(x - shaft, headUp ? y0 + kHead - 0.01 : y0, x + shaft, headDown ? y1 - kHead + 0.01 : y1);
    if (headUp)
        p = p.united(Head(x, y0, 0, -1, half));
    if (headDown)
        p = p.united(Head(x, y1, 0, 1, half));
    return p;
}

QPainterPath Arrow(int code)
{
    // Arms of bent and many-headed arrows are thinner, so their heads fit.
    const double s = 0.1, h = 0.2;
    // An axis at 0.2 or 0.8 leaves a head of half width 0.2 just touching the edge of the square.
    // In bent arrows each shaft runs on by s past the other's axis, which fills the outer corner
    // instead of leaving a notch.
    switch (code) {
    case 11000: return HArm(0.5, 0, 1, true, false, kHalfHead, kShaft);
    case 11001: return HArm(0.5, 0, 1, false, true, kHalfHead, kShaft);
    case 11002: return VArm(0.5, 0, 1, true, false, kHalfHead, kShaft);
    case 11003: return VArm(0.5, 0, 1, false, true, kHalfHead, kShaft);
    case 11004: return HArm(0.5, 0, 1, true, true, kHalfHead, kShaft);
    case 11005: return VArm(0.5, 0, 1, true, true, kHalfHead, kShaft);
    // Bent arrows: the corner opposite both heads.
    case 11006: return VArm(0.8, 0, 0.8 + s, true, false, h, s).united(HArm(0.8, 0, 0.8 + s, true, false, h, s));
    case 11007: return VArm(0.8, 0.2 - s, 1, false, true, h, s).united(HArm(0.2, 0, 0.8 + s, true, false, h, s));
    case 11008: return VArm(0.2, 0, 0.8 + s, true, false, h, s).united(HArm(0.8, 0.2 - s, 1, false, true, h, s));
    case 11009: return VArm(0.2, 0.2 - s, 1, false, true, h, s).united(HArm(0.2, 0.2 - s, 1, false, true, h, s));
    // Three heads: a double arrow with an arm from its middle.
    case 11010: return HArm(0.8, 0, 1, true, true, h, s).united(VArm(0.5, 0, 0.8, true, false, h, s));
    // The side arm starts on the axis of the double arrow, inside its shaft, so no gap shows
    // between them.
    case 11011: return VArm(0.2, 0, 1, true, true, h, s).united(HArm(0.5, 0.2, 1, false, true, h, s));
    case 11012: return HArm(0.2, 0, 1, true, true, h, s).united(VArm(0.5, 0.2, 1, false, true, h, s));
    case 11013: return VArm(0.8, 0, 1, true, true, h, s).united(HArm(0.5, 0, 0.8, true, false, h, s));
    case 11014: return HArm(0.5, 0, 1, true, true, h, s).united(VArm(0.5, 0, 1, true, true, h, s));
    default: return {};
    }
}

// arcTo joins the centre to the start of the arc with a straight line, and closing the path draws
// the other radius. Pie(90, 90) runs from the top to nine o'clock, the upper left quarter.
QPainterPath Pie(double startDegrees, double sweepDegrees)
{
    QPainterPath p;
    p.moveTo(0.5, 0.5);
    p.arcTo(QRectF(0, 0, 1, 1), startDegrees, sweepDegrees);
    p.closeSubpath();
    return p;
}

// The figure in the unit square.
std::optional<QPainterPath> UnitPath(int code, const QRectF& box)
{
    switch (code) {
    case 2000: return Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    case 2001: {
        // The corners stay round (not oval) whatever the box's proportions.
        const double r = 0.15 * std::min(box.width(), box.height());
        QPainterPath p;
        // The radii are divided by the box's sides because the later scaling multiplies them
        // again. A 200 x 100 box has r = 15, giving 0.075 and 0.15 here and 15 both ways once
        // scaled.
        p.addRoundedRect(QRectF(0, 0, 1, 1), box.width() > 0 ? r / box.width() : 0,
            box.height() > 0 ? r / box.height() : 0);
        return p;
    }
    case 3000: return Polygon({{0, 0}, {0.75, 0}, {1, 1}, {0.25, 1}});
    case 3001: return Polygon({{0.25, 0}, {1, 0}, {0.75, 1}, {0, 1}});
    case 3002: return Polygon({{0, 0.25}, {1, 0}, {1, 0.75}, {0, 1}});
    case 3003: return Polygon({{0, 0}, {1, 0.25}, {1, 1}, {0, 0.75}});
    case 4000: return Polygon({{0, 0.25}, {1, 0}, {1, 1}, {0, 0.75}});
    case 4001: return Polygon({{0, 0}, {1, 0.25}, {1, 0.75}, {0, 1}});
    case 4002: return Polygon({{0.25, 0}, {0.75, 0}, {1, 1}, {0, 1}});
    case 4003: return Polygon({{0, 0}, {1, 0}, {0.75, 1}, {0.25, 1}});
    case 5004: return Polygon({{0, 0.5}, {1, 0}, {1, 1}});
    case 5005: return Polygon({{0, 0}, {1, 0.5}, {0, 1}});
    case 5006: return Polygon({{0.5, 0}, {1, 1}, {0, 1}});
    case 5007: return Polygon({{0, 0}, {1, 0}, {0.5, 1}});
    case 5008: return Polygon({{0, 0}, {1, 0}, {0, 1}});
    case 5009: return Polygon({{0, 0}, {1, 1}, {0, 1}});
    case 5010: return Polygon({{0, 0}, {1, 0}, {1, 1}});
    case 5011: return Polygon({{1, 0}, {1, 1}, {0, 1}});
    case 6000: {
        // Cutting k, about 0.293, off each corner makes all eight sides equal in a square box: 1 -
        // 2k and k x sqrt(2) are both about 0.414.
        const double k = 1 - std::sqrt(0.5);
        return Polygon({{k, 0}, {1 - k, 0}, {1, k}, {1, 1 - k}, {1 - k, 1}, {k, 1}, {0, 1 - k}, {0, k}});
    }
    case 6001: return Polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
    case 6002: return Polygon(RegularPolygon(5));
    case 6003: return Polygon({{0, 0.5}, {0.25, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0.25, 1}});
    case 8000: {
        QPainterPath p;
        p.addEllipse(QRectF(0, 0, 1, 1));
        return p;
    }
    // Angles count counter-clockwise from three o'clock.
    case 8001: return Pie(90, 90);
    case 8002: return Pie(180, 90);
    case 8003: return Pie(0, 90);
    case 8004: return Pie(270, 90);
    case 8005: return Pie(90, 180);
    case 8006: return Pie(270, 180);
    case 8007: return Pie(0, 180);
    case 8008: return Pie(180, 180);
    // The three-quarter pies 8009 to 8012 leave out the quarters that 8001 to 8004 fill, in the
    // same order.
    case 8009: return Pie(180, 270);
    case 8010: return Pie(270, 270);
    case 8011: return Pie(90, 270);
    case 8012: return Pie(0, 270);
    case 9000: return Polygon(Star(4, 0.35));
    case 9001: return Pentagram();
    case 9002: return Polygon(Star(8, 0.55));
    case 9003: return Polygon(Star(16, 0.7));
    case 9004: return Polygon(Star(24, 0.78));
    case 9005: return Polygon(Star(32, 0.82));
    case 10000: return Polygon(Cross(0.2));
    case 10001: return Polygon(Cross(0.4));
    case 10002: return Polygon(Cross(0.7));
    default:
        if (code >= 11000 && code <= 11014)
            return Arrow(code);
        return std::nullopt;
    }
}

} // namespace

std::optional<QPainterPath> ShapePath(int code, const QRectF& box)
{
    std::optional<QPainterPath> unit = UnitPath(code, box);
    if (!unit)
        return std::nullopt;
    QTransform t;
    // QTransform applies the call made last first, so points are scaled and then moved. In a box
    // at (10, 20) of 100 x 50, (0.5, 1) lands on (60, 70).
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    QPainterPath p = t.map(*unit);
    // Carries the fill rule over explicitly, since the pentagram depends on its winding rule.
    p.setFillRule(unit->fillRule());
    return p;
}

const QList<int>& AllShapeCodes()
{
    // Built once, on the first call; later calls return a reference to the same list.
    static const QList<int> codes = [] {
        QList<int> c {2000, 2001};
        for (int from : {3000, 4000, 6000})
            for (int i = 0; i < 4; ++i)
                c << from + i;
        for (int i = 5004; i <= 5011; ++i)
            c << i;
        for (int i = 8000; i <= 8012; ++i)
            c << i;
        for (int i = 9000; i <= 9005; ++i)
            c << i;
        for (int i = 10000; i <= 10002; ++i)
            c << i;
        for (int i = 11000; i <= 11014; ++i)
            c << i;
        // The 6000 codes went in before the 5000 ones, so sorting is what puts the list in
        // ascending order.
        std::sort(c.begin(), c.end());
        return c;
    }();
    return codes;
}

} // namespace cv::shapes
