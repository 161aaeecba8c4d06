#pragma once

#include <QString>

// The length of a movie (or any media file we can demux), in milliseconds;
// 0 or less when it is unknown or the file cannot be read.
namespace cv {

qint64 MediaDurationMs(const QString& path);

} // namespace cv
