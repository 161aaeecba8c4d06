/*
 * Draws two-colour gradients as a fixed number of flat bands. GradientImage mixes the band colours
 * first, then turns each pixel's position into a fraction t from 0 to 1 and picks the band it
 * falls in.
 */
#include "Gradients.h"

#include <algorithm>
#include <cmath>

namespace cv::filters {

// A style accepted here also needs its own case in GradientImage, or it is drawn as
// GradientRightBottom, the default there.
bool IsGradientStyle(int style)
{
    switch (style) {
    case GradientHorizontal:
    case GradientVertical:
    case GradientCircular:
    case GradientLeftTop:
    case GradientLeftBottom:
    case GradientRightTop:
    case GradientRightBottom:
        return true;
    default:
        return false;
    }
}

QImage GradientImage(int width, int height, int style, QRgb start, QRgb end, int steps)
{
    if (width <= 0 || height <= 0 || !IsGradientStyle(style))
        return {};
    // At least two, because the mix divides by steps - 1.
    steps = std::max(2, steps);
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    // Colour of each band, computed once.
    QList<QRgb> bands(steps);
    for (int i = 0; i < steps; ++i) {
        // Rounded to the nearest, halves away from the start, on either side.
        auto mix = [&](int a, int b) {
            // With 3 steps, the middle band from 0 to 255 is (255 + 1) / 2 = 128, and from 255 to
            // 0 it is 255 - 128 = 127.
            const int num = (b - a) * i, den = steps - 1;
            return a + (num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
        };
        bands[i] = qRgb(mix(qRed(start), qRed(end)), mix(qGreen(start), qGreen(end)), mix(qBlue(start), qBlue(end)));
    }
    // The floor of 1 avoids dividing by zero when a side is one pixel long.
    const double wx = std::max(1, width - 1), hy = std::max(1, height - 1);
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    const double maxR = std::max(1e-9, std::hypot(cx, cy));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const double fy = y / hy;
        for (int x = 0; x < width; ++x) {
            const double fx = x / wx;
            double t = 0;
            switch (style) {
            case GradientHorizontal: t = fx; break;
            case GradientVertical: t = fy; break;
            case GradientCircular: t = std::hypot(x - cx, y - cy) / maxR; break;
            case GradientLeftTop: t = (fx + fy) / 2; break;
            case GradientLeftBottom: t = (fx + 1 - fy) / 2; break;
            case GradientRightTop: t = (1 - fx + fy) / 2; break;
            default: t = (2 - fx - fy) / 2; break;
            }
            // At t = 1 the product equals steps, one past the end: with 4 bands, 0.5 gives band 2
            // and 1.0 gives 4, clamped to 3.
            const int band = std::clamp(static_cast<int>(t * steps), 0, steps - 1);
            line[x] = bands[band];
        }
    }
    return out;
}

} // namespace cv::filters
