#pragma once

#include <QString>

// A disc, a published folder or an imported tree is read only inside
// itself: a symbolic link in it that leads out counts as missing.
namespace cv::fs {

// True when path, every link on its way followed, is an existing entry
// inside root (itself followed the same way). The root itself is not inside.
bool LiesWithin(const QString& path, const QString& root);

} // namespace cv::fs
