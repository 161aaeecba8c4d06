#pragma once

#include "FileSystem.h"

namespace cv::fs {

// Gives the copy the execute bits of its source, so a program copied into
// the player's or the readers' folder, or onto a disc, stays a program.
// Nothing for a source without them.
Result KeepExecuteBits(const QString& source, const QString& copy);

} // namespace cv::fs
