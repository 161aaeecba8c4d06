#include "ImportFreeSpace.h"

#include "FileSystem.h"

#include <cmath>

namespace {

cv::importers::FreeBytesFunction& FreeBytesSource()
{
    static cv::importers::FreeBytesFunction source;
    return source;
}

} // namespace

namespace cv::importers {

void SetFreeBytesFunction(FreeBytesFunction function)
{
    FreeBytesSource() = std::move(function);
}

} // namespace cv::importers

namespace mdlKNVL {

qint64 FreeSpaceKB(const QString& path)
{
    if (path.isEmpty())
        return 0;
    // The volume of the project itself: folders here are not drive letters,
    // and the project may sit on a disk of its own.
    const std::optional<qint64> bytes = FreeBytesSource() ? FreeBytesSource()(path) : cv::fs::FreeBytes(path);
    if (!bytes || *bytes < 0)
        return 0;
    return std::llrint(double(*bytes) / 1024.0);
}

} // namespace mdlKNVL
