// Effect codes, block sizes, the progress curve and the frame of a
// transition.
#include "mdlImageFile.h"

#include "ErrorReport.h"
#include "TransitionCompositor.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace mdlImageFile {

// Turns a transition number into the effect code that DoTransition passes to Compose. Numbers 1 to
// 3 are their own codes, scattered ones come from the switch and consecutive ones from the runs; a
// number outside 1 to kTransitionCount gives 0.
int TransitionEffectCode(int n)
{
    if (n < 1 || n > kTransitionCount)
        return 0;
    if (n <= 3)
        return n;
    switch (n) {
    case 4: return 107;
    case 5: return 101;
    case 6: return 102;
    case 7: return 103;
    case 20: return 105;
    case 21: return 106;
    case 26: return 301;
    case 27: return 303;
    case 28: return 302;
    case 29: return 304;
    case 46: return 701;
    case 47: return 702;
    case 48: return 705;
    case 49: return 706;
    case 50: return 703;
    case 51: return 704;
    case 52: return 707;
    case 53: return 708;
    case 70: return 1107;
    case 71: return 1108;
    case 98: return 4901;
    case 99: return 4101;
    case 100: return 4102;
    default: break;
    }
    struct Run {
        int first, last, firstCode;
    };
    // Within a run the code rises in step with the number: 40 lies in 38 to 45, so it becomes 601
    // + (40 - 38) = 603. The runs share no number with each other or with the switch, so their
    // order does not matter.
    static constexpr Run kRuns[] = {
        {8, 19, 108},    {22, 25, 201},   {30, 35, 401},   {36, 37, 501},   {38, 45, 601},
        {54, 59, 801},   {60, 61, 901},   {62, 69, 1001},  {72, 75, 1201},  {76, 77, 1301},
        {78, 81, 1401},  {82, 85, 1501},  {86, 87, 1601},  {88, 95, 1701},  {96, 97, 1801},
        {101, 104, 2405}, {105, 108, 4501}, {109, 114, 3001},
    };
    for (const Run& r : kRuns)
        if (n >= r.first && n <= r.last)
            return r.firstCode + (n - r.first);
    return 0;
}

namespace {

// Nearest whole number, halves to the even neighbour.
int RoundHalfEven(double v)
{
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5)
        return int(f) + 1;
    if (diff < 0.5)
        return int(f);
    // Exactly halfway the even neighbour wins: 12.5 gives 12 and 13.5 gives 14.
    return (std::fmod(f, 2.0) == 0.0) ? int(f) : int(f) + 1;
}

} // namespace

// A 720 x 480 frame gives 180 x 120 for 2, 144 x 480 for 36 and 720 x 96 for 37. Numbers without a
// case get the whole frame as one block.
QSize TransitionBlockSize(int n, int width, int height)
{
    switch (n) {
    case 2:
    case 3:
        return {RoundHalfEven(width * 0.25), RoundHalfEven(height * 0.25)};
    case 36:
    case 60:
    case 76:
    case 86:
        return {RoundHalfEven(width * 0.2), height};
    case 37:
    case 61:
    case 77:
    case 87:
        return {width, RoundHalfEven(height * 0.2)};
    default:
        return {width, height};
    }
}

double TransitionProgress(double elapsedMs, double transitionMs, bool bounce, int rate)
{
    // Written as a negation so that NaN is caught along with zero and negative times, before the
    // division.
    if (!(transitionMs > 0))
        return 1.0;
    double p = std::clamp(elapsedMs / transitionMs, 0.0, 1.0);
    // With bounce the curve reaches 1 at 10/11 of the time. Beyond that the parabola takes over
    // and the rate plays no part: p = 1.05 gives q = 0 and 0.95, p = 1.1 gives q = 1 and 1.0
    // again.
    if (bounce)
        p *= 1.1;
    if (p > 1.0) {
        const double q = (p - 1.0) * 20.0 - 1.0;
        return q * q / 20.0 + 0.95;
    }
    // Halfway, 0.5 becomes about 0.06 here and about 0.76 with the slow-down power; both leave 0
    // and 1 in place.
    if (rate == kRateSpeedUp)
        return std::pow(p, 4.0);
    if (rate == kRateSlowDown)
        return std::pow(p, 0.4);
    return p;
}

void DoTransition(cv::TransitionCompositor& compose, const QImage& imageA, const QImage& imageB, QImage& imageOut,
                  double progress, int number, int width, int height)
{
    const QSize size(width, height);
    const auto usable = [&](const QImage& image) {
        return image.size() == size
               && (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32);
    };
    if (width <= 0 || height <= 0 || !usable(imageA) || !usable(imageB) || !usable(imageOut)) {
        // The claim decides only whether this refusal is reported; either way imageOut stays as it
        // was.
        if (compose.ClaimSizeReport())
            cv::ReportError(QStringLiteral("DoTransition"), cv::ErrInvalidProcedureCall,
                            QStringLiteral("The pictures of a transition frame differ in size: %1 x %2, %3 x %4 "
                                           "and %5 x %6 for a frame of %7 x %8 pixels.")
                                .arg(imageA.width()).arg(imageA.height())
                                .arg(imageB.width()).arg(imageB.height())
                                .arg(imageOut.width()).arg(imageOut.height())
                                .arg(width).arg(height));
        return;
    }
    try {
        const QSize block = TransitionBlockSize(number, width, height);
        compose.SetBlockWidth(block.width());
        compose.SetBlockHeight(block.height());
        // std::clamp would let NaN through, since its comparisons with NaN are false, so NaN is
        // turned into 0 first.
        const double p = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
        compose.Compose(imageA, imageB, imageOut, p, TransitionEffectCode(number));
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("DoTransition"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

} // namespace mdlImageFile
