#pragma once

#include <QImage>

// One bitmap of the image component: colours and an optional 8-bit alpha
// plane. This is also the component's "bitmap handle": a null bitmap is the
// handle 0, and handing a bitmap to another instance gives that instance its
// own copy (QImage shares pixels until one side writes).
namespace cv {

// An RGB colour as stored in records: red + 256 x green + 65536 x blue.
using RgbLong = int;

constexpr RgbLong MakeRgbLong(int r, int g, int b)
{
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr int RedOf(RgbLong c)
{
    return c & 0xFF;
}
constexpr int GreenOf(RgbLong c)
{
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(RgbLong c)
{
    return (c >> 16) & 0xFF;
}
inline QRgb ToQRgb(RgbLong c)
{
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}
inline RgbLong FromQRgb(QRgb c)
{
    return MakeRgbLong(qRed(c), qGreen(c), qBlue(c));
}

// The "palette index" colour form: &H1000000 + index.
constexpr RgbLong kPaletteIndexFlag = 0x1000000;

struct ImageBitmap final {
    // Format_RGB32 for 24 and 32 bits per pixel, Format_Indexed8 (an opaque
    // palette of up to 256 entries) for 1 to 8 bits per pixel.
    QImage color;
    // Format_Grayscale8 of the same size, or null when the bitmap has none.
    QImage alpha;
    int bitsPerPixel = 0;
    // The palette entry a palette file marks transparent, -1 for none.
    int transparentIndex = -1;

    bool isNull() const { return color.isNull(); }
    int width() const { return color.width(); }
    int height() const { return color.height(); }
    bool isIndexed() const { return color.format() == QImage::Format_Indexed8; }

    // The colour of one pixel (palette resolved); (x, y) must lie inside.
    QRgb pixelRgb(int x, int y) const;
};

// Largest bitmap the component holds: 32767 pixels a side, 200 million in all.
bool BitmapSizeAllowed(qint64 width, qint64 height);

// A grey palette image of the given grey values (index = grey).
QImage GreyIndexed(const QImage& grey8);
// The grey value of every pixel: palette entries or colours reduced to their
// luminance (exact for grey images).
QImage ToGrey8(const QImage& image);
// True when every palette entry i is grey i.
bool HasGreyRamp(const QImage& indexed);
QList<QRgb> GreyRamp();

} // namespace cv
