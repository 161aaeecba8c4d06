/*
 * Turns a size and a capacity into the numbers and texts of the space display, without touching
 * the window.
 */
#include "SpaceFigures.h"

#include <algorithm>
#include <cmath>

SpaceFigures ComputeSpaceFigures(double sizeBytes, qint64 capacityMB, qint64 barMaximum)
{
    constexpr double kMegabyte = 1048576.0;
    SpaceFigures f;
    const double size = sizeBytes >= 0 ? sizeBytes : 0;
    const double megabytes = size / kMegabyte + 1;
    f.used = static_cast<qint64>(std::floor(megabytes));
    f.hasCapacity = capacityMB > 0;
    // The whole percent in integers: 611 of 650 is 94 exactly, not 93.99...
    if (f.hasCapacity) {
        // The added one lets a full project pass 100: 650 of 650 gives 101.
        f.percent = f.used * 100 / capacityMB + 1;
        f.paintPercent = static_cast<float>(static_cast<double>(f.used) / static_cast<double>(capacityMB) * 100.0 + 1.0);
        f.caption = QString::number(f.percent) + QStringLiteral(" %");
    }
    // Unlike used, this rounds: 2.5 MB plus one is 3.5, so used is 3 and the bar gets 4. The
    // limits below hold it to 0 when there is no capacity.
    f.barValue = static_cast<qint64>(std::nearbyint(megabytes)); // the default rounding is half to even
    f.barValue = std::min({f.barValue, std::max<qint64>(capacityMB, 0), std::max<qint64>(barMaximum, 0)});
    f.toolTip = QStringLiteral("  ") + QString::number(f.used) + QStringLiteral(" of ") + QString::number(capacityMB)
        + QStringLiteral(" MB   (Click to change project size)  ");
    return f;
}

QColor SpaceNormalColor() { return QColor(61, 94, 109); }
QColor SpaceWarningColor() { return QColor(170, 34, 37); }
