#pragma once

#include <QString>

#include <functional>

// The coded dates of Fennick media rows, as readable text for the items'
// "date" field. The newer files code a date as a kind letter, a direction
// letter and up to two dates (era sign, YYYYMMDD digits, quality letter);
// the older ones as a fixed 22-character record of digit codes.
namespace cv::importers::fennick {

// The word of a direction letter ("A" → "After "), empty for any other.
QString DateDirection(const QString& s);
// The word of a quality letter ("A" → "About "), empty for any other.
QString DateQuality(const QString& s);
// An eight-digit date YYYYMMDD as "Mar 3, 1900"; empty unless s has
// eight characters and a value other than 0. Parts that are not digits
// raise FennickError.
QString DateFromString(const QString& s);

// The readable text of a stored date. A fault in the text is told to warn
// ("FennickDate error: " and its description) and the text built so far is
// returned.
QString FennickDate(const QString& s, bool isSQLite, const std::function<void(const QString&)>& warn = {});

} // namespace cv::importers::fennick
