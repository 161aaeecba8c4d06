/*
 * Turns slider positions and sizes into numbers and texts, with no state kept between calls. A
 * slider value passes through ResizeFactor into ResizeTargetFor, whose result serves both
 * NewSizeText and ResizeNeedsQuestion. The band function stands apart and clips a rectangle to the
 * view.
 */
#include "PictureEditMath.h"

#include <cmath>

namespace mdlPicEdit {

float BalanceColorValue(qint16 value)
{
    return float(100 - value) / 100.0f;
}

qint16 GetRedEyeThreshold(int sliderValue)
{
    return qint16(std::nearbyint(218.0 - 0.77 * sliderValue)); // halves to even
}

float ResizeFactor(int sliderValue)
{
    if (sliderValue == 0)
        return 1.0f;
    // Slider 25 gives q 0.5 and p 1.140625. Negative positions take the reciprocal, so -25 undoes
    // 25 up to rounding.
    const float q = float(std::abs(sliderValue)) / 50.0f;
    const float p = q * q * q * 1.125f + 1.0f;
    return sliderValue > 0 ? p : 1.0f / p;
}

ResizeTarget ResizeTargetFor(int width, int height, int sliderValue)
{
    const double f = ResizeFactor(sliderValue);
    return {qint64(std::nearbyint(width * f)), qint64(std::nearbyint(height * f))};
}

QString NewSizeText(int width, const ResizeTarget& target)
{
    // The share comes from the already rounded width, and a width of 0 shows 0 % instead of
    // dividing by it.
    const double percent = width > 0 ? double(target.width) * 100.0 / width : 0.0;
    return QStringLiteral("The new size is %1 x %2   (%3%)")
        .arg(target.width)
        .arg(target.height)
        .arg(qint64(std::round(percent))); // a half goes up, as a shown number does
}

QString SizeDescription(int width, int height, int viewWidth)
{
    QString text = QStringLiteral("The image size is currently %1 x %2 (pixels).  ").arg(width).arg(height);
    const float r = viewWidth > 0 ? float(width) / float(viewWidth) : 1.0f;
    if (r < 1.1f)
        return text + QStringLiteral("It is now displayed at its natural size.");
    return text + QStringLiteral("The natural size is about %1 times the size that you see at the left.")
                      .arg(double(r), 0, 'f', 1);
}

bool ResizeNeedsQuestion(const ResizeTarget& target, int sliderValue)
{
    return target.width * target.height > 4000000 && sliderValue > 20;
}

QRect RubberBandInBounds(int left, int top, int width, int height, int viewWidth, int viewHeight)
{
    if (height < 0) {
        top += height;
        height = -height;
    }
    if (width < 0) {
        left += width;
        width = -width;
    }
    // The part beyond the edge comes off the size, so the opposite edge stays put.
    if (left < 0) {
        width += left;
        left = 0;
    }
    if (top < 0) {
        height += top;
        top = 0;
    }
    if (left + width > viewWidth)
        width = viewWidth - left;
    if (top + height > viewHeight)
        height = viewHeight - top;
    // A band wholly outside has a negative size by now: left 250 in a view 200 wide gives -50.
    return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

} // namespace mdlPicEdit
