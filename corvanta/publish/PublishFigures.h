#pragma once

#include <QString>

// The megabyte figures and space advice of the publishing windows.
namespace PublishFigures {

// bytes / 1024 / 1024 + 1 rounded to the nearest whole number (halves to
// even): so 0 bytes is 1 MB.
double WholeMegabytes(double bytes);
// "#,0 MB" of WholeMegabytes.
QString MegabytesText(double bytes);
// "#,0 MB" of a number that is already megabytes.
QString MegabytesTextOf(double megabytes);
// "#,0".
QString CountText(qint64 count);

// The space bar: its full width is 5000 megabytes of 1,000,000 bytes.
constexpr double kBarMegabytes = 5000;
constexpr double kCdMegabytes = 650;
constexpr double kDvdMegabytes = 4700;
// 0 to 100.
double SpaceBarPercent(double bytes);

// The picture disc's advice for the pictures' bytes (with the "Click "Next"
// to start burning!" ending), given the space text shown.
QString JpegAdvice(qint64 bytes, const QString& spaceText);
inline const QString kNoJpegAdvice = QStringLiteral("No JPEG files found in project!  Click \"Back\" or \"Cancel\".");

} // namespace PublishFigures
