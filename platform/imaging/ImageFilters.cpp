/*
 * Picture filters on QImage and the colour arithmetic that goes with them: blur, turn, scale,
 * sharpen and trim work on whole pictures, while the matrix, table and red-eye functions work on
 * single colours or byte values. The blur approximates a Gaussian with three box averages:
 * BoxSizesForRadius picks their widths, BlurInPlace runs BoxRows and then BoxColumns for each, and
 * Sharpen reuses the same two passes at radius 1. Colour rows are read as QRgb, so colour pictures
 * must have 32 bits per pixel, and alpha or shadow planes are Format_Grayscale8. The input picture
 * is left unchanged, though it may itself be returned when there is nothing to do. Nothing is kept
 * between calls, and a Progress that is empty is skipped.
 */
#include "ImageFilters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace cv::filters {

namespace {

inline uchar Clamp255(int v)
{
    return static_cast<uchar>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
// Rounds to the nearest integer before clamping, where a plain cast would cut the fraction off and
// darken results.
inline uchar Clamp255(double v)
{
    return Clamp255(static_cast<int>(std::lround(v)));
}

// One box pass along rows of an interleaved image: channels bytes of each
// pixel, step bytes apart.
void BoxRows(const uchar* src, uchar* dst, int width, int height, qsizetype bpl, int step, int channels, int r)
{
    // The window is 2r+1 pixels wide, and adding half of that before the division rounds to
    // nearest. src and dst must be different buffers with the same bpl, because the running sum
    // still reads source pixels to the left of those already written.
    const int n = 2 * r + 1;
    const int half = n / 2;
    for (int y = 0; y < height; ++y) {
        const uchar* s = src + y * bpl;
        uchar* d = dst + y * bpl;
        for (int c = 0; c < channels; ++c) {
            // Positions beyond either end repeat the edge pixel, so a window wider than the row
            // still reads valid memory.
            auto at = [&](int x) { return int(s[std::clamp(x, 0, width - 1) * step + c]); };
            // The sum for x = 0 covers -r to r; the r positions left of the edge and pixel 0
            // itself all read pixel 0, hence r + 1 copies of it.
            int acc = (r + 1) * at(0);
            for (int i = 1; i <= r; ++i)
                acc += at(i);
            for (int x = 0; x < width; ++x) {
                d[x * step + c] = static_cast<uchar>((acc + half) / n);
                // Slides the window by one pixel, so the cost does not grow with r. With r = 1 and
                // the row 10, 20, 60 the sums are 40, 90 and 140, which are written as 13, 30 and
                // 47.
                acc += at(x + r + 1) - at(x - r);
            }
        }
        // Bytes beyond the averaged channels, the fourth of an RGB32 pixel, are carried over as
        // they are so that dst is filled completely.
        if (step > channels) {
            for (int x = 0; x < width; ++x)
                for (int c = channels; c < step; ++c)
                    d[x * step + c] = s[x * step + c];
        }
    }
}

// One box pass down the columns, row by row, with one running sum per byte of
// a row so the memory is read in order.
void BoxColumns(const uchar* src, uchar* dst, int width, int height, qsizetype bpl, int step, int channels, int r)
{
    const int n = 2 * r + 1;
    const int half = n / 2;
    const int rowBytes = width * step;
    std::vector<int> acc(static_cast<size_t>(rowBytes), 0);
    // Rows above the top or below the bottom repeat the edge row, the same rule as BoxRows uses
    // along a row.
    auto row = [&](int y) { return src + std::clamp(y, 0, height - 1) * bpl; };
    for (int i = 0; i < rowBytes; ++i) {
        int a = (r + 1) * row(0)[i];
        for (int k = 1; k <= r; ++k)
            a += row(k)[i];
        acc[static_cast<size_t>(i)] = a;
    }
    for (int y = 0; y < height; ++y) {
        uchar* d = dst + y * bpl;
        // For row y the sums cover y - r to y + r. Once a byte is written, row y + r + 1 enters
        // and row y - r leaves, ready for the next row.
        const uchar* add = row(y + r + 1);
        const uchar* sub = row(y - r);
        const uchar* self = src + y * bpl;
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < step; ++c) {
                const int i = x * step + c;
                if (c < channels) {
                    d[i] = static_cast<uchar>((acc[static_cast<size_t>(i)] + half) / n);
                    acc[static_cast<size_t>(i)] += add[i] - sub[i];
                } else {
                    d[i] = self[i];
                }
            }
        }
    }
}

// Spreads one grey plane over three equal channels, which lets BlueToGrey recover it from blue
// alone.
QImage GreyToRgb(const QImage& grey)
{
    QImage out(grey.size(), QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* s = grey.constScanLine(y);
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < grey.width(); ++x)
            d[x] = qRgb(s[x], s[x], s[x]);
    }
    return out;
}

// Only right for pictures whose three channels are equal, since red and green are dropped without
// a look; callers must make sure of that first.
QImage BlueToGrey(const QImage& rgb)
{
    QImage out(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* d = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            d[x] = static_cast<uchar>(qBlue(s[x]));
    }
    return out;
}

} // namespace

// Splits a Gaussian of sigma radius / 3 over three odd box widths, m of them wl and the rest wu =
// wl + 2, so that their combined variance comes close to sigma squared. Radius 9 has sigma 3 and
// an ideal width of 6.08, so wl is 5 and wu 7; mIdeal is 1.5, m becomes 2 and the sizes are 5, 5,
// 7.
void BoxSizesForRadius(int radius, int sizes[3])
{
    const double sigma = std::max(radius, 0) / 3.0;
    const int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int wl = static_cast<int>(std::floor(ideal));
    // Only an odd width has a centre pixel; an even one would shift the picture by half a pixel.
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12.0 * sigma * sigma - n * wl * wl - 4.0 * n * wl - 3.0 * n) / (-4.0 * wl - 4.0);
    const int m = static_cast<int>(std::lround(mIdeal));
    for (int i = 0; i < n; ++i)
        sizes[i] = i < m ? wl : wu;
}

namespace {

// The three box passes over the whole of a (detached) image.
void BlurInPlace(QImage& a, const int sizes[3], const Progress& progress)
{
    const bool grey = a.format() == QImage::Format_Grayscale8;
    // Scratch picture: each pass averages the rows from a into b and the columns from b back into
    // a, so the result ends in a.
    QImage b(a.size(), a.format());
    const int step = grey ? 1 : 4;
    const int channels = grey ? 1 : 3;
    for (int pass = 0; pass < 3; ++pass) {
        const int r = (sizes[pass] - 1) / 2;
        // A width of 1 changes nothing. Small radii give such widths, for example 1, 1, 3 for
        // radius 2, where only the last pass does any work.
        if (r <= 0)
            continue;
        BoxRows(a.constBits(), b.bits(), a.width(), a.height(), a.bytesPerLine(), step, channels, r);
        BoxColumns(b.constBits(), a.bits(), a.width(), a.height(), a.bytesPerLine(), step, channels, r);
        if (progress)
            progress((pass + 1) * 100 / 3);
    }
}

// The bounds of the pixels whose colour differs from the top-left one (empty
// when there are none), and whether every pixel is grey.
QRect UnlikeCorner(const QImage& a, bool& allGrey)
{
    // The picture must have at least one pixel, because the corner is read before any size is
    // looked at.
    const bool grey = a.format() == QImage::Format_Grayscale8;
    allGrey = true;
    int left = a.width(), right = -1, top = -1, bottom = -1;
    if (grey) {
        const uchar corner = a.constScanLine(0)[0];
        for (int y = 0; y < a.height(); ++y) {
            const uchar* s = a.constScanLine(y);
            int x0 = 0, x1 = a.width() - 1;
            while (x0 <= x1 && s[x0] == corner)
                ++x0;
            if (x0 > x1)
                continue;
            // Needs no bound of its own: s[x0] is known to differ from the corner, so the scan
            // stops there at the latest.
            while (s[x1] == corner)
                --x1;
            left = std::min(left, x0);
            right = std::max(right, x1);
            if (top < 0)
                top = y;
            bottom = y;
        }
    } else {
        // The top byte is masked off here and below, so pixels that differ only in the unused byte
        // of RGB32 count as equal.
        const QRgb corner = reinterpret_cast<const QRgb*>(a.constScanLine(0))[0] & 0xFFFFFFu;
        // Judging the corner here covers all pixels equal to it, which the loop skips. Unlike the
        // grey branch, the loop must visit the whole row, since a coloured pixel may lie between
        // the two ends.
        allGrey = qRed(corner) == qGreen(corner) && qGreen(corner) == qBlue(corner);
        for (int y = 0; y < a.height(); ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            int x0 = -1, x1 = -1;
            for (int x = 0; x < a.width(); ++x) {
                const QRgb c = s[x] & 0xFFFFFFu;
                if (c == corner)
                    continue;
                if (allGrey && (qRed(c) != qGreen(c) || qGreen(c) != qBlue(c)))
                    allGrey = false;
                if (x0 < 0)
                    x0 = x;
                x1 = x;
            }
            if (x0 < 0)
                continue;
            left = std::min(left, x0);
            right = std::max(right, x1);
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QImage GaussianBlur(const QImage& image, int radius, const Progress& progress)
{
    if (radius <= 0 || image.isNull())
        return image;
    const bool grey = image.format() == QImage::Format_Grayscale8;
    // This may share its pixels with the caller's picture, so a is detached before anything is
    // written to it.
    QImage a = grey ? image : image.convertToFormat(QImage::Format_RGB32);
    int sizes[3];
    BoxSizesForRadius(radius, sizes);
    // Each pass spreads a pixel by half its box width, and the three add up: sizes 5, 5, 7 reach 2
    // + 2 + 3 = 7 pixels.
    int reach = 0;
    for (int s : sizes)
        reach += std::max(0, (s - 1) / 2);
    // A box of one colour averages to that colour, so only the pixels within
    // the blur's reach of a pixel unlike the corner can change: a large strip
    // with a little text on a plain ground costs only the text's area. A
    // grey picture (a shadow) blurs as one plane instead of three.
    bool allGrey = false;
    const QRect unlike = UnlikeCorner(a, allGrey);
    if (unlike.isEmpty()) {
        if (progress)
            progress(100);
        return a;
    }
    // The margin also makes the edge repetition in the box passes correct for a cut-out. A border
    // of work inside the picture still has the corner colour when the last pass starts, just like
    // the pixels beyond it; a border on the picture's own edge repeats as it would in a full blur.
    const QRect work = unlike.adjusted(-reach, -reach, reach, reach).intersected(a.rect());
    // With the whole area to blur, a cut-out would only cost a copy. A colour picture holding only
    // greys still takes the path below, for the saving of a single plane.
    if (work == a.rect() && (grey || !allGrey)) {
        a.detach();
        BlurInPlace(a, sizes, progress);
        return a;
    }
    QImage part = !grey && allGrey ? BlueToGrey(a.copy(work)) : a.copy(work);
    BlurInPlace(part, sizes, progress);
    a.detach();
    for (int y = 0; y < work.height(); ++y) {
        if (grey || !allGrey) {
            std::memcpy(a.scanLine(work.top() + y) + work.left() * (grey ? 1 : 4), part.constScanLine(y),
                static_cast<size_t>(work.width()) * (grey ? 1 : 4));
            continue;
        }
        const uchar* s = part.constScanLine(y);
        auto* d = reinterpret_cast<QRgb*>(a.scanLine(work.top() + y)) + work.left();
        for (int x = 0; x < work.width(); ++x)
            d[x] = qRgb(s[x], s[x], s[x]);
    }
    return a;
}

// angle is in hundredths of a degree and its sign does not matter here, as only the absolute sine
// and cosine are used. A 100 by 50 picture at 4500 needs 150 * 0.7071 = 106.07, so 107 pixels each
// way.
QSize RotatedSize(int width, int height, int angle)
{
    const double rad = (angle % 36000) / 100.0 * M_PI / 180.0;
    const double c = std::fabs(std::cos(rad));
    const double s = std::fabs(std::sin(rad));
    // The turned picture must fit whole; rounding noise at right angles must
    // not add a pixel.
    const int w = static_cast<int>(std::ceil(width * c + height * s - 1e-6));
    const int h = static_cast<int>(std::ceil(width * s + height * c - 1e-6));
    return QSize(std::max(w, 1), std::max(h, 1));
}

Rotated Rotate(
    const QImage& color, const QImage& alpha, int angle, bool grow, bool smooth, QRgb fill, const Progress& progress)
{
    Rotated out;
    const int w = color.width();
    const int h = color.height();
    const bool hasAlpha = !alpha.isNull();
    // Brings the angle into 0 to 35999, since % keeps the sign: -9000 becomes 27000, three quarter
    // turns clockwise.
    int a = angle % 36000;
    if (a < 0)
        a += 36000;

    // Quarter turns move pixels without any resampling, so they lose nothing and ignore smooth. At
    // 9000 and 27000 the sides swap, which fits the unchanged size demanded without grow only when
    // the picture is square. This path makes no progress calls.
    if (a % 9000 == 0 && (grow || a == 0 || a == 18000 || w == h)) {
        const int quarter = a / 9000;
        const int ow = quarter % 2 ? h : w;
        const int oh = quarter % 2 ? w : h;
        out.color = QImage(ow, oh, QImage::Format_RGB32);
        if (hasAlpha)
            out.alpha = QImage(ow, oh, QImage::Format_Grayscale8);
        for (int y = 0; y < oh; ++y) {
            auto* dc = reinterpret_cast<QRgb*>(out.color.scanLine(y));
            uchar* da = hasAlpha ? out.alpha.scanLine(y) : nullptr;
            for (int x = 0; x < ow; ++x) {
                int sx = x, sy = y;
                switch (quarter) {
                // A quarter turn clockwise: the source's top-left pixel is fetched for x = h - 1,
                // y = 0, the top-right corner of the result.
                case 1:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 2:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 3:
                    sx = w - 1 - y;
                    sy = x;
                    break;
                default:
                    break;
                }
                dc[x] = reinterpret_cast<const QRgb*>(color.constScanLine(sy))[sx];
                if (da)
                    da[x] = alpha.constScanLine(sy)[sx];
            }
        }
        return out;
    }

    const QSize size = grow ? RotatedSize(w, h, a) : QSize(w, h);
    const int ow = size.width();
    const int oh = size.height();
    out.color = QImage(ow, oh, QImage::Format_RGB32);
    // A size that cannot be allocated gives a null picture; the caller sees this as a null color
    // in the result.
    if (out.color.isNull())
        return out;
    if (hasAlpha)
        out.alpha = QImage(ow, oh, QImage::Format_Grayscale8);
    const double rad = a / 100.0 * M_PI / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    // Both pictures turn about their exact centres. Together with the 0.5 added to x and y below,
    // which addresses pixel centres, this keeps the result from drifting by half a pixel.
    const double cxo = ow / 2.0, cyo = oh / 2.0, cxi = w / 2.0, cyi = h / 2.0;
    const QRgb fillRgb = fill | 0xFF000000u;

    for (int y = 0; y < oh; ++y) {
        auto* dc = reinterpret_cast<QRgb*>(out.color.scanLine(y));
        uchar* da = hasAlpha ? out.alpha.scanLine(y) : nullptr;
        const double dy = y + 0.5 - cyo;
        for (int x = 0; x < ow; ++x) {
            const double dx = x + 0.5 - cxo;
            // Back from the turned position to the source (a clockwise turn
            // on a y-down screen).
            const double sx = c * dx + s * dy + cxi;
            const double sy = -s * dx + c * dy + cyi;
            if (!smooth) {
                // floor rather than a cast, which would round -0.4 up to 0 and smear the edge
                // pixels outward.
                const int ix = static_cast<int>(std::floor(sx));
                const int iy = static_cast<int>(std::floor(sy));
                if (ix >= 0 && iy >= 0 && ix < w && iy < h) {
                    dc[x] = reinterpret_cast<const QRgb*>(color.constScanLine(iy))[ix];
                    if (da)
                        da[x] = alpha.constScanLine(iy)[ix];
                } else {
                    dc[x] = fillRgb;
                    if (da)
                        da[x] = 0;
                }
                continue;
            }
            // Pixel i has its centre at i + 0.5, so taking off 0.5 makes the whole part the left
            // or upper neighbour and the fraction its distance.
            const double fx = sx - 0.5, fy = sy - 0.5;
            const int x0 = static_cast<int>(std::floor(fx));
            const int y0 = static_cast<int>(std::floor(fy));
            // -1 and w - 1 are let through, because one of the two neighbours is then still inside
            // the picture and the edge blends softly.
            if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                dc[x] = fillRgb;
                if (da)
                    da[x] = 0;
                continue;
            }
            const double tx = fx - x0, ty = fy - y0;
            double r = 0, g = 0, b = 0, al = 0;
            // Bit 0 of k picks the column and bit 1 the row of the four neighbours, with weights
            // that sum to 1. For tx 0.25 and ty 0.5 they are 0.375, 0.125, 0.375 and 0.125. A
            // neighbour outside the picture counts as the fill colour with alpha 0.
            for (int k = 0; k < 4; ++k) {
                const int px = x0 + (k & 1);
                const int py = y0 + (k >> 1);
                const double wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                QRgb v = fillRgb;
                int av = 0;
                if (px >= 0 && py >= 0 && px < w && py < h) {
                    v = reinterpret_cast<const QRgb*>(color.constScanLine(py))[px];
                    av = da ? alpha.constScanLine(py)[px] : 255;
                }
                r += wgt * qRed(v);
                g += wgt * qGreen(v);
                b += wgt * qBlue(v);
                al += wgt * av;
            }
            dc[x] = qRgb(Clamp255(r), Clamp255(g), Clamp255(b));
            if (da)
                da[x] = Clamp255(al);
        }
        // Reports every 256 rows and stays below 100, as y is always less than oh.
        if (progress && (y & 255) == 0)
            progress(y * 100 / oh);
    }
    return out;
}

QImage Scale(const QImage& image, int width, int height, bool smooth)
{
    // Returned in whatever format it came; only pictures that are really scaled are sure to be
    // Grayscale8 or RGB32.
    if (image.width() == width && image.height() == height)
        return image;
    const Qt::TransformationMode mode = smooth ? Qt::SmoothTransformation : Qt::FastTransformation;
    // The grey plane is scaled as RGB with equal channels, so taking blue afterwards gives the
    // plane back.
    if (image.format() == QImage::Format_Grayscale8)
        return BlueToGrey(GreyToRgb(image).scaled(width, height, Qt::IgnoreAspectRatio, mode));
    return image.convertToFormat(QImage::Format_RGB32)
        .scaled(width, height, Qt::IgnoreAspectRatio, mode)
        .convertToFormat(QImage::Format_RGB32);
}

QImage Sharpen(const QImage& rgb32, int amount)
{
    QImage blur(rgb32.size(), QImage::Format_RGB32);
    QImage tmp(rgb32.size(), QImage::Format_RGB32);
    QImage src = rgb32.convertToFormat(QImage::Format_RGB32);
    // A 3 by 3 box average of the picture, the reference each pixel is compared with below.
    BoxRows(src.constBits(), tmp.bits(), src.width(), src.height(), src.bytesPerLine(), 4, 3, 1);
    BoxColumns(tmp.constBits(), blur.bits(), src.width(), src.height(), src.bytesPerLine(), 4, 3, 1);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const auto* bl = reinterpret_cast<const QRgb*>(blur.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // Positive amounts push a value away from its local average, negative ones pull it
            // towards it, and -1000 gives the average itself. For v 120 and b 100, amount 500
            // gives 120 + 20 * 500 / 250 = 160 and -500 gives 110.
            auto mix = [&](int v, int b) {
                return amount >= 0 ? Clamp255(v + (v - b) * amount / 250) : Clamp255(v + (b - v) * -amount / 1000);
            };
            d[x] = qRgb(mix(qRed(s[x]), qRed(bl[x])), mix(qGreen(s[x]), qGreen(bl[x])), mix(qBlue(s[x]), qBlue(bl[x])));
        }
    }
    return out;
}

QRect TrimRect(const QImage& rgb32, int threshold)
{
    const int w = rgb32.width();
    const int h = rgb32.height();
    const QRect whole(0, 0, w, h);
    if (w == 0 || h == 0)
        return whole;
    // The top-left pixel sets the background. A pixel belongs to it when each channel is within
    // threshold, inclusive: at threshold 10 against 250, 240 counts as background and 239 does
    // not.
    const QRgb bg = rgb32.pixel(0, 0);
    auto near = [&](int x, int y) {
        const QRgb c = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y))[x];
        return std::abs(qRed(c) - qRed(bg)) <= threshold && std::abs(qGreen(c) - qGreen(bg)) <= threshold
            && std::abs(qBlue(c) - qBlue(bg)) <= threshold;
    };
    auto rowEmpty = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (!near(x, y))
                return false;
        return true;
    };
    int top = 0;
    while (top < h && rowEmpty(top))
        ++top;
    // A picture that is all background is kept whole rather than trimmed to nothing.
    if (top == h)
        return whole;
    int bottom = h - 1;
    while (bottom > top && rowEmpty(bottom))
        --bottom;
    // Rows outside top to bottom are already known to be background, so columns are tested only
    // between them. At least one column there has content, which ends the scan from the left.
    auto colEmpty = [&](int x) {
        for (int y = top; y <= bottom; ++y)
            if (!near(x, y))
                return false;
        return true;
    };
    int left = 0;
    while (left < w && colEmpty(left))
        ++left;
    int right = w - 1;
    while (right > left && colEmpty(right))
        --right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// m is stored row by row, one row for each output channel. Results are rounded and clamped, and
// the returned colour is opaque whatever alpha c had.
QRgb ApplyMatrix(QRgb c, const float m[9])
{
    const float r = qRed(c), g = qGreen(c), b = qBlue(c);
    return qRgb(Clamp255(double(m[0] * r + m[1] * g + m[2] * b)), Clamp255(double(m[3] * r + m[4] * g + m[5] * b)),
        Clamp255(double(m[6] * r + m[7] * g + m[8] * b)));
}

void HueMatrix(int degrees, float m[9])
{
    // At 0 degrees the terms below reduce to the identity matrix. Each row sums to 1 at every
    // angle, which is why greys come through unchanged.
    const double a = degrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Turns the hue about the grey axis, keeping the luminance.
    const double v[9] = {0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928,
        0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140, 0.072 - c * 0.072 - s * 0.283,
        0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072};
    for (int i = 0; i < 9; ++i)
        m[i] = static_cast<float>(v[i]);
}

void SaturationMatrix(int amount, float m[9])
{
    // -1000 gives grey, 1000 three times the colourfulness.
    const double s = amount < 0 ? 1.0 + amount / 1000.0 : 1.0 + amount / 500.0;
    // s = 1 gives the identity. At s = 0 the three rows are all 0.213, 0.715, 0.072, so each
    // channel gets the same luminance. Rows sum to 1 for any s, which keeps greys as they are.
    const double v[9] = {0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s, 0.213 - 0.213 * s, 0.715 + 0.285 * s,
        0.072 - 0.072 * s, 0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s};
    for (int i = 0; i < 9; ++i)
        m[i] = static_cast<float>(v[i]);
}

void IntensityTable(int amount, uchar table[256])
{
    // Scales by (1000 + amount) / 1000, with 500 added to round. Amount 500 turns 100 into 150,
    // -1000 turns everything black, and 1000 doubles, so 200 is capped at 255.
    for (int v = 0; v < 256; ++v)
        table[v] = Clamp255((v * (1000 + amount) + 500) / 1000);
}

void BrightnessTable(int amount, uchar table[256])
{
    // The full range of 1000 maps to a shift of 255, enough to turn every value white, or black at
    // -1000. Amount 500 shifts by 127.5, rounded to 128.
    const int shift = static_cast<int>(std::lround(amount * 255.0 / 1000.0));
    for (int v = 0; v < 256; ++v)
        table[v] = Clamp255(v + shift);
}

void ContrastTable(int amount, uchar table[256])
{
    // Below 0 the tones close in on middle grey (-1000 is flat grey); above 0
    // they spread, up to a hard threshold at 1000.
    const double f = amount < 0 ? (1000.0 + amount) / 1000.0 : 1000.0 / std::max(1, 1000 - amount);
    // 127.5 is the middle of 0 to 255 and stays fixed. Amount 500 gives f = 2 and takes 150 to
    // 172.5, stored as 173; at 1000 f is 1000, so 127 becomes 0 and 128 becomes 255.
    for (int v = 0; v < 256; ++v)
        table[v] = Clamp255((v - 127.5) * f + 127.5);
}

bool IsRedEye(QRgb c, int threshold)
{
    // threshold is on the scale of red's share times 255, compared by multiplication to avoid
    // rounding. For 200, 60, 60 the share is about 159.4, so the pixel passes at 159 and fails at
    // 160.
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const int sum = r + g + b;
    // The share of red in the pixel, 85 for grey and 255 for pure red; dark
    // pixels are left alone.
    return r >= 50 && sum > 0 && r * 255 >= threshold * sum;
}

QRgb RedEyeReplacement(QRgb c, QRgb newColor, int lightness)
{
    Q_UNUSED(c);
    // lightness is a percentage of newColor: 100 keeps it, 50 takes a channel of 150 to 75, and
    // 200 takes it to 300, which is clamped to 255. The pixel's old colour has no influence.
    const int l = std::clamp(lightness, 0, 200);
    return qRgb(
        Clamp255(qRed(newColor) * l / 100), Clamp255(qGreen(newColor) * l / 100), Clamp255(qBlue(newColor) * l / 100));
}

} // namespace cv::filters
