/*
 * Turns byte counts into the rounded, comma-grouped figures, bar percentage and disc advice that
 * are shown to the user, with no state kept between calls.
 */
#include "PublishFigures.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace PublishFigures {

namespace {

QString Grouped(double value)
{
    QLocale locale = QLocale::c();
    // The C locale leaves group separators out by default, so the option is cleared to get
    // "1,234".
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 0);
}

} // namespace

double WholeMegabytes(double bytes)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(bytes / 1024.0 / 1024.0 + 1.0);
}

QString MegabytesText(double bytes)
{
    return MegabytesTextOf(WholeMegabytes(bytes));
}

QString MegabytesTextOf(double megabytes)
{
    return Grouped(std::nearbyint(megabytes)) + QStringLiteral(" MB");
}

QString CountText(qint64 count)
{
    return Grouped(double(count));
}

double SpaceBarPercent(double bytes)
{
    return std::clamp(bytes / 1000000.0 / kBarMegabytes * 100.0, 0.0, 100.0);
}

QString JpegAdvice(qint64 bytes, const QString& spaceText)
{
    // Not rounded, so 629.6 still counts as below 630 although the rounded figure reads 630.
    const double megabytes = double(bytes) / 1024.0 / 1024.0 + 1.0;
    QString advice;
    if (megabytes < 630)
        advice = QStringLiteral("Although you may burn a DVD-ROM if you like, a CD-ROM will do fine with only ") + spaceText
            + QStringLiteral(" needed.");
    else if (megabytes >= 720)
        advice = QStringLiteral("This definitely will not fit on a CD-ROM.  A DVD-ROM is needed.");
    else
        advice = QStringLiteral("This may be able to fit on a CD-ROM, but to be safe use a DVD-ROM.");
    return advice + QStringLiteral("\r\n\r\nClick \"Next\" to start burning!");
}

} // namespace PublishFigures
