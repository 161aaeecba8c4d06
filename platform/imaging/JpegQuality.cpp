/*
 * Converts the component's quality factor to libjpeg's scale by interpolating in a table, whose
 * factors must rise strictly for the search and the division to work.
 */
#include "JpegQuality.h"

#include <cmath>
#include <iterator>

namespace cv {

namespace {

struct QualityPoint {
    int factor;
    int quality;
};

// Between two points the quality falls in a straight line.
constexpr QualityPoint kQualityTable[] = {
    {0, 100},
    {2, 95},
    {5, 90},
    {10, 85},
    {20, 78},
    {40, 65},
    {80, 45},
    {120, 30},
    {160, 18},
    {200, 10},
    {255, 2},
};

} // namespace

int LibJpegQualityForFactor(int factor)
{
    if (factor <= kQualityTable[0].factor)
        return kQualityTable[0].quality;
    for (auto it = std::begin(kQualityTable) + 1; it != std::end(kQualityTable); ++it) {
        if (factor <= it->factor) {
            const QualityPoint& lo = *(it - 1);
            const int span = it->factor - lo.factor;
            // Factor 30 lies between 20 and 40: 78 + round(-13 x 10 / 20) = 78 - 7 = 71.
            return lo.quality
                + static_cast<int>(std::lround(double(it->quality - lo.quality) * (factor - lo.factor) / span));
        }
    }
    // Factors above 255 get the last quality, 2.
    return std::prev(std::end(kQualityTable))->quality;
}

} // namespace cv
