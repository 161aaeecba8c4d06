#pragma once

#include <QByteArray>
#include <QString>

namespace cv::TextCodec {

// Text in Windows-1252, for the few files whose readers know no other code
// page (the autorun file); a character it lacks becomes "?".
QByteArray EncodeWindows1252(const QString& text);

} // namespace cv::TextCodec
