/*
 * Multiplies a bitmap's colours by its alpha plane and stores the result back in the control.
 * FixAlphaChannelForAPI checks that both planes match in size before PremultiplyColors, which
 * indexes alpha by the colour picture's size.
 */
#include "AlphaPremultiply.h"

#include "ImageControl.h"

namespace cv {

namespace filters {

QImage PremultiplyColors(const QImage& rgb32, const QImage& alpha)
{
    QImage out = rgb32.convertToFormat(QImage::Format_RGB32);
    // The conversion shares pixels when the input is already RGB32.
    out.detach();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const uchar* a = alpha.constScanLine(y);
        for (int x = 0; x < out.width(); ++x) {
            const int m = a[x];
            // Channel 200 under alpha 128 gives 25600 / 255 = 100.
            line[x] = qRgb(qRed(line[x]) * m / 255, qGreen(line[x]) * m / 255, qBlue(line[x]) * m / 255);
        }
    }
    return out;
}

} // namespace filters

int FixAlphaChannelForAPI(ImageControl& lead)
{
    if (!lead.HasImage())
        return ImgErrNoBitmap;
    ImageBitmap b = lead.ImageHandle();
    if (b.alpha.isNull())
        return ImgSuccess;
    if (b.alpha.size() != b.color.size())
        return ImgErrInvalidParameter;
    ImageBitmap fixed = b;
    fixed.color = filters::PremultiplyColors(b.isIndexed() ? b.color.convertToFormat(QImage::Format_RGB32) : b.color,
        b.alpha);
    if (fixed.color.isNull())
        return ImgErrNoMemory;
    // The colours are now RGB32, so palette depths become 32.
    fixed.bitsPerPixel = b.bitsPerPixel > 8 ? b.bitsPerPixel : 32;
    fixed.transparentIndex = -1;
    lead.SetImageHandle(fixed);
    return ImgSuccess;
}

} // namespace cv
