#include "mdlKNVLPullFolder.h"

#include "FileSystem.h"
#include "mdlKNVL.h"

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

bool IsPicture(const QString& fileName)
{
    static const QString kPictures
        = QStringLiteral("|BMP|DIB|EMF|GIF|PNG|ICO|JPG|JPE|JPEG|TIF|TIFF|CPT|WMF|ANI|CUR|JP2|JPC|J2K|TGA|PCX|RAS|");
    if (!fileName.contains(QLatin1Char('.')))
        return false;
    const QString extension = fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
    if (extension.isEmpty() || extension.contains(QLatin1Char('|')))
        return false;
    return kPictures.contains(QLatin1Char('|') + extension + QLatin1Char('|'));
}

} // namespace mdlKNVL
