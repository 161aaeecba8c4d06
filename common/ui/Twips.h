#pragma once

#include <QRect>

// Sizes and places of the described windows are in twips; the screen has
// 15 twips to a pixel.
namespace cv {

constexpr int TwipsPerPixel = 15;

constexpr int PixelsToTwips(int px)
{
    return px * TwipsPerPixel;
}

// Rounds to the nearest pixel (halves away from zero).
constexpr int TwipsToPixels(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

// A place and size in twips, as a rectangle in pixels.
inline QRect TwipsToRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace cv
