/*
 * Reads text as a whole number within given limits. The characters are scanned first, so that only
 * an optional sign, ASCII digits and one decimal point get through; the digits are then converted
 * as a double, rounded and checked against the limits. Refused text gives nullopt, never a
 * substitute number.
 */
#include "SlideshowNumbers.h"

#include <cmath>

namespace slideshow {

qint64 RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    qint64 whole = static_cast<qint64>(floor);
    // 2.5 has the even floor 2 and stays 2; 3.5 goes up to 4; -2.5 has the odd floor -3 and goes
    // up to -2.
    if (diff > 0.5 || (diff == 0.5 && (whole % 2 != 0)))
        ++whole;
    return whole;
}

std::optional<qint64> ToWholeNumber(const QString& text, qint64 min, qint64 max)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype digitsFrom = i;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    qsizetype wholeDigits = i - digitsFrom;
    qsizetype fractionDigits = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        const qsizetype from = i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            ++i;
        fractionDigits = i - from;
    }
    // ".5" passes, while ".", "1e3" and "1 000" do not. At most 18 whole digits, leading zeros
    // included, keep the value within qint64 for the cast in RoundHalfEven.
    if (i != t.size() || wholeDigits + fractionDigits == 0 || wholeDigits > 18)
        return std::nullopt;
    bool ok = false;
    double value = t.mid(digitsFrom).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const qint64 whole = RoundHalfEven(negative ? -value : value);
    // The limits apply to the rounded value: 32767.4 fits ToInt16, but 32767.5 rounds to 32768 and
    // is refused.
    if (whole < min || whole > max)
        return std::nullopt;
    return whole;
}

} // namespace slideshow
