#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace mdlKNVL {

// Free space, in KB rounded half to even, of the volume that holds the path;
// 0 for "" or when there is no such volume.
qint64 FreeSpaceKB(const QString& path);

} // namespace mdlKNVL

namespace cv::importers {

// Where FreeSpaceKB takes its figure: cv::fs::FreeBytes unless a test
// installs its own. An empty function restores the real one.
using FreeBytesFunction = std::function<std::optional<qint64>(const QString& path)>;
void SetFreeBytesFunction(FreeBytesFunction function);

} // namespace cv::importers
