/*
 * Carries out the viewer's bitmap calls on the cv::ImageControl inside a LeadBitmap and paints the
 * result with QPainter. An empty image stands for no picture: a failed load and a free both end
 * there, and painting skips it. One display mode, shared by all bitmaps, decides whether scaled
 * painting is smooth.
 */
#include "LeadImaging.h"

#include <QPainter>

namespace LeadImaging {

namespace {
int g_displayMode = kDisplayResample;
}

void InitBitmap(LeadBitmap& bitmap)
{
    bitmap.image.SetImageHandle(cv::ImageBitmap());
}

int LoadBitmap(const QString& path, LeadBitmap& bitmap)
{
    const int status = bitmap.image.LoadImageFile(path, 32);
    if (status != 0)
        InitBitmap(bitmap);
    return status;
}

void FreeBitmap(LeadBitmap& bitmap)
{
    InitBitmap(bitmap);
}

int CreateBitmap(LeadBitmap& bitmap, int width, int height)
{
    return bitmap.image.CreateImage(width, height, 32);
}

int FillBitmap(LeadBitmap& bitmap, cv::RgbLong color)
{
    return bitmap.image.FillImage(color);
}

int CopyBitmap(LeadBitmap& destination, const LeadBitmap& source)
{
    destination.image.SetImageHandle(source.image.ImageHandle());
    return 0;
}

int SizeBitmap(LeadBitmap& bitmap, int width, int height, int flags)
{
    return bitmap.image.ResizeImage(width, height, flags & kSizeResample ? cv::ImgResizeResample : cv::ImgResizeNearest);
}

int CombineBitmap(LeadBitmap& destination, int x, int y, int width, int height, const LeadBitmap& source,
    int sourceX, int sourceY, int flags)
{
    // The whole value is compared, not a bit. For white, the source and its offsets are ignored
    // and a temporary white bitmap of the rectangle's size is combined instead.
    if (flags == kCombineWhite) {
        LeadBitmap white;
        CreateBitmap(white, width, height);
        FillBitmap(white, cv::MakeRgbLong(255, 255, 255));
        return destination.image.CombineImages(x, y, width, height, white.image.ImageHandle(), 0, 0);
    }
    return destination.image.CombineImages(x, y, width, height, source.image.ImageHandle(), sourceX, sourceY);
}

void PaintDC(QPainter& painter, const LeadBitmap& bitmap, const QRect& source, const QRect& destination)
{
    if (!bitmap.image.HasImage())
        return;
    // Save and restore keep the smoothing hint from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, (g_displayMode & kDisplayResample) != 0);
    painter.drawImage(destination, bitmap.image.ImageAsPicture(), source);
    painter.restore();
}

void SetDisplayMode(int mask, int state)
{
    // Bits outside the mask keep their value: mask 512 with state 0 clears smooth painting alone.
    g_displayMode = (g_displayMode & ~mask) | (state & mask);
}

int DisplayMode()
{
    return g_displayMode;
}

} // namespace LeadImaging
