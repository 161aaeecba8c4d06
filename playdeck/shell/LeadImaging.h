#pragma once

#include "ImageControl.h"

#include <QRect>
#include <QString>

class QPainter;

// The viewer's picture calls: load, create, fill, copy, resize, combine and
// paint bitmaps, over cv::ImageControl and QPainter. Colours are RgbLong
// (red in the low byte); rectangles are pixels. No call's result needs to be
// checked: a failed load leaves a bitmap of width and height 0.
struct LeadBitmap {
    cv::ImageControl image;
    int Width() const { return image.HasImage() ? image.ImageWidth() : 0; }
    int Height() const { return image.HasImage() ? image.ImageHeight() : 0; }
};

namespace LeadImaging {

// CombineBitmap flags: the destination rectangle becomes white, or the
// source rectangle is copied unchanged.
constexpr int kCombineWhite = 0x3000;
constexpr int kCombineCopy = 0x320;
// SizeBitmap flag: resample (else the nearest pixel).
constexpr int kSizeResample = 2;
// The display-mode flag of smooth scaled painting.
constexpr int kDisplayResample = 512;

void InitBitmap(LeadBitmap& bitmap);
int LoadBitmap(const QString& path, LeadBitmap& bitmap);
void FreeBitmap(LeadBitmap& bitmap);
// A new 32-bit bitmap, black.
int CreateBitmap(LeadBitmap& bitmap, int width, int height);
int FillBitmap(LeadBitmap& bitmap, cv::RgbLong color);
int CopyBitmap(LeadBitmap& destination, const LeadBitmap& source);
int SizeBitmap(LeadBitmap& bitmap, int width, int height, int flags);
int CombineBitmap(LeadBitmap& destination, int x, int y, int width, int height, const LeadBitmap& source,
    int sourceX, int sourceY, int flags);
// Draws the source part of the bitmap scaled into the destination rectangle;
// smooth while the display mode has kDisplayResample.
void PaintDC(QPainter& painter, const LeadBitmap& bitmap, const QRect& source, const QRect& destination);
// Sets the flags of mask to those of state, for all later painting.
void SetDisplayMode(int mask, int state);
int DisplayMode();

} // namespace LeadImaging
