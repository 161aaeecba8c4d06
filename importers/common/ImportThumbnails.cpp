/*
 * Makes both thumbnails from a single decode. The path is resolved and its thumbnail folder made
 * if absent, then the picture's size is read, the image is loaded at the large size and saved, and
 * the same image object is shrunk and saved again. A failed step ends the run, so the large file
 * may already be written when the small one fails.
 */
#include "ImportThumbnails.h"

#include "AtomicFile.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "mdlRaredoThumbnails.h"

namespace cv::importers {

namespace {
constexpr int kLargeWidth = 180;
constexpr int kLargeHeight = 135;
constexpr int kSmallWidth = 90;
constexpr int kSmallHeight = 67;
constexpr int kBestQuality = 2; // the image control's finest JPEG setting

bool SaveJpeg(const cv::ImageControl& image, const QString& path)
{
    // Encoded in memory first, so a failed encoding never touches the file at path.
    QByteArray bytes;
    if (image.EncodeImage(bytes, cv::ImgFormatJpeg, 24, kBestQuality) != cv::ImgSuccess)
        return false;
    return cv::ReplaceFileContents(path, bytes).ok;
}
} // namespace

bool Createthumbnail(const QString& copyPath)
{
    try {
        const QString path = cv::fs::ResolvePath(copyPath);
        if (path.isEmpty() || !cv::fs::IsFile(path))
            return false;
        const QString folder = mdlRaredo::ThumbnailFolder(path);
        if (!cv::fs::IsFolder(folder) && !cv::fs::MakeFolder(folder).ok)
            return false;
        cv::ImageControl image;
        if (image.ReadFileInfo(path) != cv::ImgSuccess)
            return false;
        // Decoded once at the large size; the small one is resized from it.
        const QSize large
            = mdlRaredo::FitThumbnailSize(image.FileInfoWidth(), image.FileInfoHeight(), kLargeWidth, kLargeHeight);
        if (image.LoadImageFileAtSize(path, large.width(), large.height(), cv::ImgResizeResample, 0) != cv::ImgSuccess)
            return false;
        if (!SaveJpeg(image, mdlRaredo::LargeThumbnailPath(path)))
            return false;
        // Fitted from the large size, not the picture's own: 400 x 300 becomes 180 x 135, then 89
        // x 67.
        const QSize small = mdlRaredo::FitThumbnailSize(large.width(), large.height(), kSmallWidth, kSmallHeight);
        if (image.ResizeImage(small.width(), small.height(), cv::ImgResizeResample) != cv::ImgSuccess)
            return false;
        return SaveJpeg(image, mdlRaredo::SmallThumbnailPath(path));
    } catch (...) {
        return false;
    }
}

} // namespace cv::importers
