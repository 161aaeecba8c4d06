/*
 * Makes the large and the small JPEG thumbnail of a picture file and works out where they are
 * stored. CreateThumbnail resolves the item's path, makes sure that the THUMBS folder and the item
 * file exist, and compares file times to see which thumbnails need making. It then decodes the
 * picture once into a single work image, saves that as the large thumbnail and shrinks the same
 * image for the small one, so the order of the two saves matters. A failing step is reported
 * through Fail and ends the call; a thumbnail saved before it stays.
 */
#include "mdlRaredoThumbnails.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageControl.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace mdlRaredo {

namespace {

constexpr int kLargeWidth = 180;
constexpr int kLargeHeight = 135;
constexpr int kSmallWidth = 90;
constexpr int kSmallHeight = 67;
constexpr int kNoCounter = -50;
constexpr int kNoProgressBar = -100;
constexpr int kThumbnailQuality = 2; // the component's finest JPEG setting

// Stored paths may still carry backslashes.
// A stored path as it stands on disk: "\" as separator, names in any case
// (a folder "thumbs" made on another system is found as "THUMBS").
QString FileSystemPath(const QString& path)
{
    const QString resolved = cv::fs::ResolvePath(path);
    if (!resolved.isEmpty())
        return resolved;
    // Without a resolved path the given one is used with its separators converted, so callers can
    // still build the name of a file that is yet to be written.
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

int RoundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, by default to nearest with ties to even: 67.5
    // gives 68, 66.5 gives 66.
    return static_cast<int>(std::nearbyint(v));
}

void Fail(const QString& itemPath, int number, const QString& description)
{
    cv::ReportError(QStringLiteral("CreateThumbnail"), number, description, QStringLiteral("file: ") + itemPath, false);
}

} // namespace

QSize FitThumbnailSize(int width, int height, int maxWidth, int maxHeight)
{
    // Doubles keep the ratio from being cut to a whole number. 3000 x 4000 into 180 x 135: the
    // width step gives 180 x 240, the height step 180 / 240 * 135 = 101.25, so the result is 101 x
    // 135.
    double w = width;
    double h = height;
    if (w > maxWidth) {
        // The height needs the old width, so w is overwritten after it. 5000 x 10 gives 0.36 here,
        // which rounds to 0 and is raised to 1.
        h = std::max(1, RoundHalfEven(h / w * maxWidth));
        w = maxWidth;
    }
    // Tests the height the width step left, which rounding alone can push over the limit: 180 x
    // 135 into 90 x 67 gives 67.5, rounded to 68, so the width becomes 90 / 68 * 67 = 88.7 and the
    // result is 89 x 67.
    if (h > maxHeight) {
        w = std::max(1, RoundHalfEven(w / h * maxHeight));
        h = maxHeight;
    }
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

QString ThumbnailFolder(const QString& itemPath)
{
    const QString path = FileSystemPath(itemPath);
    // Keeps the path up to and including its last slash. Without a slash lastIndexOf gives -1,
    // nothing is kept and the folder is a relative "THUMBS".
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("THUMBS");
}

QString LargeThumbnailPath(const QString& itemPath)
{
    const QString path = FileSystemPath(itemPath);
    // The item's extension stays in the name, so "a.png" and "a.jpg" get separate thumbnails, the
    // first being "a.png.KNVL_LargeThumb.jpg".
    return ThumbnailFolder(path) + QLatin1Char('/') + path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)
        + QStringLiteral(".KNVL_LargeThumb.jpg");
}

QString SmallThumbnailPath(const QString& itemPath)
{
    const QString path = FileSystemPath(itemPath);
    return ThumbnailFolder(path) + QLatin1Char('/') + path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)
        + QStringLiteral(".KNVL_SmallThumb.jpg");
}

bool ThumbnailIsCurrent(const QString& itemPath, const QString& thumbnailPath)
{
    const QFileInfo thumb(FileSystemPath(thumbnailPath));
    if (!thumb.isFile())
        return false;
    const QFileInfo item(FileSystemPath(itemPath));
    // Equal times count as current.
    return item.lastModified() <= thumb.lastModified();
}

void CreateThumbnail(ThumbnailWait* hostForm, const QString& itemPath, const QString& caption, bool hideWaitWhenDone,
    int index, int count)
{
    const QString path = FileSystemPath(itemPath);
    const QString folder = ThumbnailFolder(path);
    if (!cv::fs::IsFolder(folder) && !cv::fs::MakeFolder(folder).ok) {
        Fail(itemPath, cv::ErrPathFileAccess, QStringLiteral("The folder %1 could not be created.").arg(folder));
        return;
    }
    if (!cv::fs::IsFile(path)) {
        Fail(itemPath, cv::ErrFileNotFound, QStringLiteral("File not found"));
        return;
    }
    const QString smallPath = SmallThumbnailPath(path);
    const QString largePath = LargeThumbnailPath(path);
    // An out-of-date thumbnail stays until its replacement is written, so the
    // item never loses its thumbnail to a failure.
    const bool makeSmall = !ThumbnailIsCurrent(path, smallPath);
    const bool makeLarge = !ThumbnailIsCurrent(path, largePath);
    if (!makeSmall && !makeLarge)
        return;

    // The panel is first touched here, once there is work to do; a null hostForm means no progress
    // is shown.
    if (hostForm) {
        if (index != kNoCounter && count != kNoCounter)
            hostForm->ShowWait(QStringLiteral("Creating thumbnail %1 of %2").arg(index).arg(count), index, count);
        else if (!caption.isEmpty())
            hostForm->ShowWait(QStringLiteral("Creating thumbnail for ") + caption + QStringLiteral("..."),
                kNoProgressBar, kNoProgressBar);
        else
            hostForm->ShowWait(QStringLiteral("Creating thumbnail..."), kNoProgressBar, kNoProgressBar);
    }

    cv::ImageControl work;
    // The dimensions must be known before decoding, because the size to decode at is worked out
    // from them.
    int status = work.ReadFileInfo(path);
    if (status != cv::ImgSuccess) {
        Fail(itemPath, status, cv::ImageStatusText(status));
        return;
    }
    const QSize large = FitThumbnailSize(work.FileInfoWidth(), work.FileInfoHeight(), kLargeWidth, kLargeHeight);
    // Decoded once, straight at the large size; the small one comes from it.
    status = work.LoadImageFileAtSize(path, large.width(), large.height(), cv::ImgResizeResample, 0);
    if (status != cv::ImgSuccess) {
        Fail(itemPath, status, cv::ImageStatusText(status));
        return;
    }
    // Encodes the work image at whatever size it has at the moment of the call. False means the
    // failure has already been reported.
    auto save = [&](const QString& target) {
        QByteArray bytes;
        const int encoded = work.EncodeImage(bytes, cv::ImgFormatJpeg, 24, kThumbnailQuality);
        if (encoded != cv::ImgSuccess) {
            Fail(itemPath, encoded, cv::ImageStatusText(encoded));
            return false;
        }
        const cv::WriteResult written = cv::ReplaceFileContents(target, bytes);
        if (!written.ok) {
            Fail(itemPath, written.errorNumber, written.message);
            return false;
        }
        return true;
    };
    // Must come before the resize below, which shrinks the only decoded copy of the picture.
    if (makeLarge && !save(largePath))
        return;
    if (makeSmall) {
        // Fitted from the large size because that is what the work image holds, also when only the
        // small thumbnail is being made.
        const QSize small = FitThumbnailSize(large.width(), large.height(), kSmallWidth, kSmallHeight);
        status = work.ResizeImage(small.width(), small.height(), cv::ImgResizeResample);
        if (status != cv::ImgSuccess) {
            Fail(itemPath, status, cv::ImageStatusText(status));
            return;
        }
        if (!save(smallPath))
            return;
    }
    if (hideWaitWhenDone && hostForm)
        hostForm->HideWait();
}

} // namespace mdlRaredo
