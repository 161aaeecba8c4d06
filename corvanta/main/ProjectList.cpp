/*
 * Builds the project list by walking the folder once and gathering the texts, size and picture of
 * each project into a row. The walk also changes the disk: empty folders are removed before the
 * names are read, and a project's old information file is converted before its record is looked
 * for, so both show in the same pass. Missing or unreadable details become defaults, while an
 * exception ends the walk and is reported. Nothing is kept between calls except compiled patterns.
 */
#include "ProjectList.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "ProjectInfoConversion.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoThumbnails.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <exception>

#include <unistd.h>

namespace mdlProjects {

namespace {
// A coarse filter for both the clean-up and the listing; ListProjects narrows it with
// IsProjectFolderName, the clean-up does not.
const QString kProjectPattern = QStringLiteral("KVP*.*");
const QString kMenuThumb = QStringLiteral("FrontPg/FrontPageThumb.jpg");
const QString kMenuBitmap = QStringLiteral("FrontPg/FrontPage.bmp");
const QString kDvdMenuThumb = QStringLiteral("DVDMenu/FrontPageThumb.jpg");
constexpr int kThumbWidth = 180;
constexpr int kThumbHeight = 135;
constexpr int kThumbQualityFactor = 40;

// Takes exactly "KVP" and five digits in either letter case: "kvp00012" passes, "KVP123" and
// "KVP00012 copy" do not.
bool IsProjectFolderName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^KVP[0-9]{5}$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QImage LoadPicture(const QString& path)
{
    cv::ImageControl image;
    if (image.LoadImageFile(path, 24) != 0)
        return {};
    return image.ImageAsPicture();
}

QImage ThumbnailFromBitmap(const QString& projectFolder)
{
    cv::ImageControl image;
    if (image.LoadImageFile(projectFolder + kMenuBitmap, 24) != 0)
        return {};
    const QSize fit
        = mdlRaredo::FitThumbnailSize(image.ImageWidth(), image.ImageHeight(), kThumbWidth, kThumbHeight);
    // A bitmap that already has the fitted size skips the resampling and is saved as it is.
    if (fit != QSize(image.ImageWidth(), image.ImageHeight())
        && image.ResizeImage(fit.width(), fit.height(), cv::ImgResizeResample) != 0)
        return {};
    // The small file is what every later listing loads; a project on a disc
    // that cannot take it still shows its picture.
    image.SaveImageFile(projectFolder + kMenuThumb, cv::ImgFormatJpeg, 24, kThumbQualityFactor);
    return image.ImageAsPicture();
}
} // namespace

double TryToGetSize(const QString& sizeFile)
{
    try {
        if (!cv::fs::IsFile(sizeFile))
            return 0;
        QByteArray bytes;
        if (!cv::fs::ReadWholeFile(sizeFile, bytes).ok)
            return 0;
        const QString text = mdlFileFormat::TrimWS(QString::fromLatin1(bytes));
        // Anchored at the start only, so text after the number is ignored: "12.5 MB" gives 12.5,
        // ".5" gives 0.5, "MB 12" gives no match.
        static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?"));
        const QRegularExpressionMatch m = number.match(text);
        if (!m.hasMatch())
            return 0;
        const double value = m.captured(0).toDouble();
        // A number too large for a double, such as "1e999", counts as 0.
        return std::isfinite(value) ? value : 0;
    } catch (...) {
        return 0;
    }
}

qint64 MegabytesShown(double bytes)
{
    // Written as a negated comparison so that NaN ends here too, along with zero and negative
    // sizes.
    if (!(bytes > 0))
        return 1;
    // Not a plain rounding up: 1048575 bytes give 1, but exactly 1048576 give 2.
    return static_cast<qint64>(std::floor(bytes / 1024.0 / 1024.0 + 1.0));
}

void DeleteEmptyProjectFolders(const QString& projectsFolder)
{
    const cv::fs::Listing listing = cv::fs::List(projectsFolder, kProjectPattern, cv::fs::ListFlag::Folders);
    if (!listing.ok)
        return;
    for (const cv::fs::Entry& entry : listing.entries) {
        // A link is left alone even when the folder it points to is empty.
        if (entry.isLink)
            continue;
        const QString path = listing.folder + QLatin1Char('/') + entry.name;
        // Hidden entries count too: rmdir takes only a folder that holds nothing.
        const cv::fs::Listing inside = cv::fs::List(path, QStringLiteral("*"),
            cv::fs::ListFlags(cv::fs::ListFlag::Files) | cv::fs::ListFlag::Folders | cv::fs::ListFlag::Hidden);
        // rmdir refuses a folder that gained an entry since the listing, so nothing with contents
        // is lost.
        if (inside.ok && inside.entries.isEmpty())
            ::rmdir(QFile::encodeName(path).constData());
    }
    cv::fs::ForgetListings();
}

// The first file that exists decides. If it cannot be loaded the result is null; the later ones
// are not tried.
QImage ProjectThumbnail(const QString& projectFolder)
{
    if (cv::fs::IsFile(projectFolder + kMenuThumb))
        return LoadPicture(projectFolder + kMenuThumb);
    if (cv::fs::IsFile(projectFolder + kMenuBitmap))
        return ThumbnailFromBitmap(projectFolder);
    if (cv::fs::IsFile(projectFolder + kDvdMenuThumb))
        return LoadPicture(projectFolder + kDvdMenuThumb);
    return {};
}

ProjectListing ListProjects(const QString& listedFolder)
{
    ProjectListing listing;
    try {
        DeleteEmptyProjectFolders(listedFolder);
        const QString folder = mdlFileFormat::TrimWS(listedFolder);
        // Every name first: reading a project lists folders itself.
        const cv::fs::Listing names = cv::fs::List(folder, kProjectPattern, cv::fs::ListFlag::Folders);
        for (const cv::fs::Entry& entry : names.entries) {
            if (!IsProjectFolderName(entry.name))
                continue;
            ProjectListRow row;
            row.folderName = entry.name;
            // The name check guarantees five digits here, so "KVP00012" gives 12.
            row.number = entry.name.right(5).toInt();
            const QString projectFolder = names.folder + QLatin1Char('/') + entry.name + QLatin1Char('/');
            ConvertOldInfoFileIfAlone(projectFolder);
            // A project without a record still gets its row, with empty texts.
            if (cv::fs::IsFile(projectFolder + kRecordFile)) {
                const ParsedRecord record = mdlFileFormat::ReadRecordFile(projectFolder + kRecordFile).record;
                row.title = mdlFileFormat::GetField(record, QStringLiteral("title"), QString());
                row.author = mdlFileFormat::GetField(record, QStringLiteral("author"), QString());
                row.notes = mdlFileFormat::GetField(record, QStringLiteral("notes"), QString());
            }
            // A missing "size.dat" reads as 0 bytes and shows as 1 megabyte.
            row.megabytes = MegabytesShown(TryToGetSize(projectFolder + QStringLiteral("size.dat")));
            row.thumbnail = ProjectThumbnail(projectFolder);
            // Appended only once it is complete, so an exception midway leaves no half-filled row.
            listing.rows.append(std::move(row));
        }
    } catch (const cv::RaisedError& e) {
        listing.complete = false;
        mdlRaredo::LogError(static_cast<qint32>(e.number()), e.description(), QStringLiteral("FillProjectList"),
            QString(), false);
    } catch (const std::exception& e) {
        listing.complete = false;
        mdlRaredo::LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()),
            QStringLiteral("FillProjectList"), QString(), false);
    }
    return listing;
}

} // namespace mdlProjects
