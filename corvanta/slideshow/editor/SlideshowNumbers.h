#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The number conversions of the slideshow file: a text read as a whole
// number the way the file's readers always have (blanks around it allowed,
// a sign, a fraction rounded halves to even), refused when it is no number
// or does not fit.
namespace slideshow {

std::optional<qint64> ToWholeNumber(const QString& text, qint64 min, qint64 max);
inline std::optional<qint64> ToInt16(const QString& text)
{
    return ToWholeNumber(text, -32768, 32767);
}
inline std::optional<qint64> ToInt32(const QString& text)
{
    return ToWholeNumber(text, -2147483647LL - 1, 2147483647LL);
}
// Nearest whole number, halves to the even one.
qint64 RoundHalfEven(double value);

} // namespace slideshow
