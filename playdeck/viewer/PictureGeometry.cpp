/*
 * Works out, without any state, where a picture, its zoomed part, its overview, the slider knob
 * and the face labels go. FitPicture serves the fitted view and ZoomView the zoomed one; both give
 * a pictureRect, the whole picture's place in box pixels, which may reach outside the box when
 * zoomed. PlaceLabel and CentreAt take that rectangle with the shown size to go from picture to
 * screen and back. The mix of float, double, floor and half-to-even rounding decides single
 * pixels, so changing a type or a rounding moves things.
 */
#include "PictureGeometry.h"

#include <cfenv>
#include <cmath>

namespace PictureGeometry {

int RoundEven(double value)
{
    const double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5)
        return int(whole) + 1;
    if (rest < 0.5)
        return int(whole);
    return std::fmod(whole, 2.0) == 0 ? int(whole) : int(whole) + 1;
}

namespace {

// Rounds down also below zero: -0.5 gives -1, where a plain cast would give 0.
int Int(double value)
{
    return int(std::floor(value));
}

} // namespace

// The margin is a 25th of the width and is taken off both directions. A 4000 x 2000 picture in a
// 1000 x 800 box has margin 40, so it becomes 960 x 480 at left 20, top 160, with zoom 0.24.
Fit FitPicture(float aw, float ah, int w, int h)
{
    Fit f;
    f.margin = RoundEven(aw / 25.0f);
    f.canvasWidth = RoundEven(aw);
    f.canvasHeight = RoundEven(ah);
    const float b = float(f.margin);
    float fw = float(w), fh = float(h);
    if ((aw - b) < fw || (ah - b) < fh) {
        f.scaled = true;
        if ((aw - b) < fw) {
            fw = float(Int(aw - b));
            fh = float(Int(float(h) / float(w) * fw));
        }
        // Tests the height left by the width step, not the original. A 2000 x 4000 picture in that
        // box is first 960 x 1920, then 380 x 760.
        if ((ah - b) < fh) {
            fh = float(Int(ah - b));
            fw = float(Int(float(w) / float(h) * fh));
        }
        f.fitZoom = w > 0 ? double(fw) / double(w) : 0;
        f.fitWidth = RoundEven(fw);
        f.fitHeight = RoundEven(fh);
        f.fitLeft = Int(float(f.canvasWidth) / 2 - fw / 2 + 0.5f);
        f.fitTop = Int(float(f.canvasHeight) / 2 - fh / 2 + 0.5f);
    } else {
        f.fitLeft = Int(float(f.canvasWidth) / 2 - fw / 2 + 0.5f);
        // No half is added here, unlike for the left: a 101 x 101 picture on a 1000 x 800 canvas
        // goes to left 450 but top 349.
        f.fitTop = Int(float(f.canvasHeight) / 2 - fh / 2);
        f.fitWidth = int(fw);
        f.fitHeight = int(fh);
        f.fitZoom = 1;
    }
    f.shownWidth = fw;
    f.shownHeight = fh;
    f.pictureRect = {f.fitLeft, f.fitTop, f.fitLeft + f.fitWidth, f.fitTop + f.fitHeight};
    return f;
}

// Takes a box-sized window round the centre, in picture pixels, and pushes it back inside the
// picture. With an 800 x 600 box, a 1000 x 1000 picture, z 2 and centre (100, 500), the window
// -100..300 by 350..650 becomes 0..400 by 350..650, and pictureRect starts at (0, -700). z is a
// divisor and must be above zero.
Zoomed ZoomView(float aw, float ah, int w, int h, double z, int centerX, int centerY)
{
    Zoomed v;
    v.shownWidth = w * z;
    v.shownHeight = h * z;
    const double hx = aw / (2 * z), hy = ah / (2 * z);
    Edges s {RoundEven(centerX - hx), RoundEven(centerY - hy), RoundEven(hx + centerX), RoundEven(hy + centerY)};
    if (s.left < 0) {
        s.right -= s.left;
        s.left = 0;
    }
    if (s.top < 0) {
        s.bottom -= s.top;
        s.top = 0;
    }
    // The left and top shifts come first and may push the far edge out. A window larger than the
    // picture therefore ends as 0..w here, with the near edge held at 0.
    if (s.right > w) {
        s.left -= s.right - w;
        s.right = w;
        if (s.left < 0)
            s.left = 0;
    }
    if (s.bottom > h) {
        s.top -= s.bottom - h;
        s.bottom = h;
        if (s.top < 0)
            s.top = 0;
    }
    v.source = s;
    v.wholeInView = s == Edges {0, 0, w, h};
    if (aw < float(v.shownWidth)) {
        v.dest.left = 0;
        v.dest.right = RoundEven(aw);
    } else {
        v.dest.left = RoundEven(aw / 2 - v.shownWidth / 2);
        v.dest.right = RoundEven(v.dest.left + v.shownWidth);
    }
    if (ah < float(v.shownHeight)) {
        v.dest.top = 0;
        v.dest.bottom = RoundEven(ah);
    } else {
        v.dest.top = RoundEven(ah / 2 - v.shownHeight / 2);
        v.dest.bottom = RoundEven(v.dest.top + v.shownHeight);
    }
    // A picture narrower than the box starts at its centring gap; otherwise its left edge lies as
    // far left of the box as the hidden part is wide.
    v.pictureRect.left = v.dest.left > 0 ? v.dest.left : RoundEven(-(double(s.left) / w) * v.shownWidth);
    v.pictureRect.top = v.dest.top > 0 ? v.dest.top : RoundEven(-(double(s.top) / h) * v.shownHeight);
    v.pictureRect.right = RoundEven(v.pictureRect.left + v.shownWidth);
    v.pictureRect.bottom = RoundEven(v.pictureRect.top + v.shownHeight);
    return v;
}

QRect PanRectangle(const Edges& source, int w, int h, int panWidth, int panHeight)
{
    if (w <= 0 || h <= 0)
        return {};
    const double left = double(source.left) / w * panWidth, top = double(source.top) / h * panHeight;
    const double width = double(source.Width()) / w * panWidth, height = double(source.Height()) / h * panHeight;
    return QRect(RoundEven(left), RoundEven(top), RoundEven(width), RoundEven(height));
}

Overview OverviewSize(int w, int h, float screenWidthPx)
{
    const float m = screenWidthPx / 7.0f;
    float ow = float(w), oh = float(h);
    // Small pictures are enlarged too. With m 200, 400 x 300 gives 200 x 150 and 100 x 50 gives
    // 200 x 100; a 300 x 400 one is first 200 x 266.7, then the next step makes it 150 x 200.
    if (ow > m || (ow < m && oh < m && ow > oh)) {
        ow = m;
        oh = float(h) / float(w) * m;
    }
    if (oh > m || (ow < m && oh < m && oh > ow)) {
        oh = m;
        ow = float(w) / float(h) * m;
    }
    return {ow, oh, RoundEven(ow), RoundEven(oh)};
}

std::optional<ZoomLimits> FindZoomFactorMaxMin(int w, int h)
{
    if (w <= 0 || h <= 0)
        return std::nullopt;
    ZoomLimits z;
    // The larger of the two percentages wins, which is the shorter side's: 600 x 300 gives 10, not
    // 5.
    z.zoomMin = RoundEven(30.0 / h * 100);
    if (30.0 / w * 100 > z.zoomMin)
        z.zoomMin = RoundEven(30.0 / w * 100);
    z.zoomMax = 2000;
    return z;
}

float Slider::Clamp(float left) const
{
    if (left < trackStart)
        left = trackStart;
    if (trackEnd - knobWidth < left)
        left = trackEnd - knobWidth;
    return left;
}

// The fifth power gives low zooms most of the travel: halfway (left 1365 with the default track)
// and limits 10 to 2000 give 1990 / 32 + 10, about 72 %. The position is not clamped here, so pass
// it through Clamp first.
double Slider::ZoomAt(float left, const ZoomLimits& limits) const
{
    const float f = (left - trackStart) / Travel();
    const float p = float(qint16(limits.zoomMax - limits.zoomMin)) * std::pow(f, 5.0f) + float(limits.zoomMin);
    return double(p) / 100;
}

float Slider::KnobFor(double zoom, const ZoomLimits& limits) const
{
    float f = 0;
    if (zoom != 0 && limits.zoomMax != limits.zoomMin) {
        f = float((zoom * 100 - limits.zoomMin) / (limits.zoomMax - limits.zoomMin));
        // Written as a negation so that a NaN also ends at 0; the fifth root below undoes the
        // power in ZoomAt.
        if (!(f >= 0))
            f = 0;
        if (f > 1)
            f = 1;
        f = std::pow(f, 1.0f / 5.0f);
    }
    return f * Travel() + trackStart;
}

QString ZoomCaption(double zoom)
{
    return QStringLiteral("Zoom - %1%").arg(Int(zoom * 100));
}

// The box is given in fractions of the shown picture. With pictureRect.left 100, shown width 800,
// boxLeft 0.25 and 15 twips per pixel, left is 1500 + 3000 = 4500.
LabelPlace PlaceLabel(double boxLeft, double boxTop, double boxWidth, double boxHeight, const Edges& pictureRect,
    double shownWidth, double shownHeight, float captionWidth, int twipsPerPixelX, int twipsPerPixelY)
{
    LabelPlace p;
    p.left = float(twipsPerPixelX * pictureRect.left + boxLeft * shownWidth * twipsPerPixelX);
    p.top = float(twipsPerPixelY * pictureRect.top + boxTop * shownHeight * twipsPerPixelY);
    p.width = float(boxWidth * shownWidth * twipsPerPixelX);
    p.height = float(boxHeight * shownHeight * twipsPerPixelY);
    p.captionLeft = p.left + p.width / 2 - captionWidth / 2;
    p.captionTop = p.top + p.height;
    return p;
}

// A press outside the picture gives a centre outside it; ZoomView moves the window back in.
QPoint CentreAt(float x, float y, const Edges& pictureRect, double shownWidth, double shownHeight, int w, int h)
{
    if (shownWidth <= 0 || shownHeight <= 0)
        return {};
    return QPoint(
        RoundEven((x - pictureRect.left) / shownWidth * w), RoundEven((y - pictureRect.top) / shownHeight * h));
}

} // namespace PictureGeometry
