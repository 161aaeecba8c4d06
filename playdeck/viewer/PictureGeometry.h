#pragma once

#include <QRect>
#include <QString>

#include <optional>

// Where the viewer puts a picture: fitted into the picture box with a margin
// or at its own size, the zoomed view around a centre, the zoom limits, the
// zoom slider's fifth-power knob, the overview picture's size and the face
// label boxes over the picture. Pure arithmetic in the precision the viewer
// has always used (single precision, halves rounded to even).
namespace PictureGeometry {

// Nearest integer, halves to the even neighbour (0.5 → 0, 1.5 → 2, 2.5 → 2).
int RoundEven(double value);

// Left, top, right, bottom, in pixels.
struct Edges {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Edges&) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The canvas of a W x H picture in a box of aw x ah pixels.
struct Fit {
    int margin = 0;
    bool scaled = false; // false: the picture keeps its own size
    int canvasWidth = 0, canvasHeight = 0;
    int fitLeft = 0, fitTop = 0, fitWidth = 0, fitHeight = 0;
    double fitZoom = 1;
    double shownWidth = 0, shownHeight = 0;
    Edges pictureRect;
    // The white border: a one-pixel frame just outside the picture.
    QRect Border() const { return QRect(fitLeft - 1, fitTop - 1, fitWidth + 2, fitHeight + 2); }
};
Fit FitPicture(float aw, float ah, int w, int h);

// The zoomed view at zoom z around (centerX, centerY), picture pixels.
struct Zoomed {
    double shownWidth = 0, shownHeight = 0;
    Edges source; // the part of the picture painted
    Edges dest; // where it goes in the box
    Edges pictureRect; // the whole picture at this zoom, box pixels
    bool wholeInView = false;
};
Zoomed ZoomView(float aw, float ah, int w, int h, double z, int centerX, int centerY);

// The view rectangle in the overview picture of panWidth x panHeight pixels.
QRect PanRectangle(const Edges& source, int w, int h, int panWidth, int panHeight);

// The overview picture: the longer side becomes a seventh of the screen
// width (a square smaller than that keeps its size).
struct Overview {
    float width = 0, height = 0; // unrounded
    int widthPx = 0, heightPx = 0;
};
Overview OverviewSize(int w, int h, float screenWidthPx);

// ZoomMin (the shorter side about 30 pixels) and ZoomMax, percent; nothing
// for a picture without size.
struct ZoomLimits {
    int zoomMin = 0, zoomMax = 2000;
};
std::optional<ZoomLimits> FindZoomFactorMaxMin(int w, int h);

// The zoom slider in twips: the knob's left edge travels from trackStart
// over travel.
struct Slider {
    float trackStart = 480;
    float trackEnd = 2400;
    float knobWidth = 150;
    float Travel() const { return trackEnd - (knobWidth + trackStart); }
    // The left edge kept between the stops.
    float Clamp(float left) const;
    // The zoom factor (1 = 100 %) the knob's left edge stands for.
    double ZoomAt(float left, const ZoomLimits& limits) const;
    // The knob's left edge for a zoom factor; the nearer stop outside.
    float KnobFor(double zoom, const ZoomLimits& limits) const;
    // One large step (twice the knob's width) towards plus or minus, clamped.
    float LargeStep(float left, bool zoomIn) const { return Clamp(left + (zoomIn ? 2 : -2) * knobWidth); }
};

// "Zoom - 150%".
QString ZoomCaption(double zoom);

// A face label's box over the picture and its caption under it, in twips.
struct LabelPlace {
    float left = 0, top = 0, width = 0, height = 0;
    float captionLeft = 0, captionTop = 0;
};
LabelPlace PlaceLabel(double boxLeft, double boxTop, double boxWidth, double boxHeight, const Edges& pictureRect,
    double shownWidth, double shownHeight, float captionWidth, int twipsPerPixelX, int twipsPerPixelY);

// The centre, in picture pixels, of a press at (x, y) box pixels on the
// zoomed picture.
QPoint CentreAt(float x, float y, const Edges& pictureRect, double shownWidth, double shownHeight, int w, int h);

} // namespace PictureGeometry
