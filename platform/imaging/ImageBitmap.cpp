/*
 * Reads single pixels, limits bitmap sizes and converts to grey, for pictures held as palette
 * indexes or 32-bit colours. ToGrey8 works out brightness, and GreyIndexed relabels such a picture
 * as Indexed8 with GreyRamp as its table, so that index and brightness are the same number.
 */
#include "ImageBitmap.h"

#include <cstring>

namespace cv {

// x and y must lie inside the picture, as they aren't checked. An index without a table entry
// reads as black.
QRgb ImageBitmap::pixelRgb(int x, int y) const
{
    if (isIndexed()) {
        const int i = color.constScanLine(y)[x];
        const QList<QRgb> table = color.colorTable();
        return i < table.size() ? table[i] : qRgb(0, 0, 0);
    }
    return reinterpret_cast<const QRgb*>(color.constScanLine(y))[x];
}

// The 64-bit parameters keep the product from overflowing. 20000 x 10000 just passes, while 32767
// x 32767 meets both side limits but fails on area.
bool BitmapSizeAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= 32767 && height <= 32767 && width * height <= 200'000'000;
}

QList<QRgb> GreyRamp()
{
    QList<QRgb> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = qRgb(i, i, i);
    return ramp;
}

// Alpha is ignored. A table shorter than 256 passes if its entries match, and so does an empty
// one.
bool HasGreyRamp(const QImage& indexed)
{
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < table.size(); ++i) {
        if ((table[i] & 0xFFFFFF) != (qRgb(i, i, i) & 0xFFFFFF))
            return false;
    }
    return true;
}

QImage GreyIndexed(const QImage& grey8)
{
    QImage out(grey8.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setColorTable(GreyRamp());
    // Copied row by row, width bytes each, so row padding doesn't matter.
    for (int y = 0; y < grey8.height(); ++y)
        std::memcpy(out.scanLine(y), grey8.constScanLine(y), static_cast<size_t>(grey8.width()));
    return out;
}

QImage ToGrey8(const QImage& image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    QImage out(image.size(), QImage::Format_Grayscale8);
    if (out.isNull())
        return out;
    if (image.format() == QImage::Format_Indexed8) {
        const QList<QRgb> table = image.colorTable();
        // Weighs each palette entry once instead of each pixel. Pure red gives 255 * 77 >> 8 = 76,
        // and indexes past the table give 0.
        uchar lut[256];
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < table.size() ? table[i] : 0;
            lut[i] = static_cast<uchar>((qRed(c) * 77 + qGreen(c) * 150 + qBlue(c) * 29) >> 8);
        }
        for (int y = 0; y < image.height(); ++y) {
            const uchar* s = image.constScanLine(y);
            uchar* d = out.scanLine(y);
            for (int x = 0; x < image.width(); ++x)
                d[x] = lut[s[x]];
        }
        return out;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* d = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            // The weights add up to 256, so a grey pixel keeps its exact value.
            d[x] = static_cast<uchar>((qRed(s[x]) * 77 + qGreen(s[x]) * 150 + qBlue(s[x]) * 29) >> 8);
    }
    return out;
}

} // namespace cv
