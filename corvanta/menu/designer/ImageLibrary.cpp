/*
 * Turns a picture folder on disk into a flat list of tree nodes linked by index, and a picture's
 * path into the path of a small JPEG to show for it. The object holds just two folder paths,
 * stripped of trailing slashes so that later joins can add their own; listings are read from disk
 * on each call. GetThumbFilename drives the cache: it gets the place from ThumbnailCachePath,
 * compares file times and, when needed, decodes, flattens and saves the picture. A failure on that
 * way falls back to the original picture and is not reported.
 */
#include "ImageLibrary.h"

#include "AppInfo.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "Module3.h"
#include "SettingsStore.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoThumbnails.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace cv::menu {

namespace {

// Gives paths one form, so that they can be compared by prefix and joined with "/". A lone "/" is
// kept, since cutting it would leave an empty path.
QString WithoutSlash(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QStringList Subfolders(const QString& folder)
{
    QStringList names;
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Folders);
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind == cv::fs::Kind::Folder && !e.isLink)
            names << e.name;
    }
    return names;
}

// A picture put on white where it is see-through.
void PutOnWhite(cv::ImageControl& picture)
{
    const cv::ImageBitmap alpha = picture.AlphaChannel();
    if (alpha.isNull() || !picture.AlphaInUse())
        return;
    cv::ImageControl white;
    // When a step fails, the picture is left as it was and the caller goes on to save it
    // unflattened.
    if (white.CreateImage(picture.ImageWidth(), picture.ImageHeight(), 32) != 0 || white.FillImage(0xFFFFFF) != 0)
        return;
    if (white.BlendThroughMask(0, 0, picture.ImageWidth(), picture.ImageHeight(), picture.ImageHandle(), 0, 0, alpha)
        != 0)
        return;
    white.SetAlphaChannel(cv::ImageBitmap());
    picture.SetImageHandle(white.ImageHandle());
}

} // namespace

ImageLibrary::ImageLibrary(QString root, QString thumbs) : m_root(WithoutSlash(root)), m_thumbs(WithoutSlash(thumbs)) { }

ImageLibrary ImageLibrary::ForCurrentUser()
{
    // No separator is added before "Images", so the data folder has to end with one.
    return ImageLibrary(Module3::GetDataFolder(2) + QStringLiteral("Images"),
        mdlRaredo::GetFolder(mdlRaredo::ImageLibraryThumbsFolderKind, 0));
}

QSize ImageLibrary::ThumbnailFit(int width, int height)
{
    const QSize fit = mdlRaredo::FitThumbnailSize(width, height, kThumbWidth, kThumbHeight);
    // A very long strip can round to nothing: 2000 x 5 narrowed to 105 gives a height of 0.26, so
    // 0, which is raised to 1 here.
    return QSize(std::max(1, fit.width()), std::max(1, fit.height()));
}

QList<LibraryFolder> ImageLibrary::Folders() const
{
    QList<LibraryFolder> nodes;
    for (const QString& name : Subfolders(m_root))
        nodes.append({name, m_root + QLatin1Char('/') + name, -1});
    // Nodes known to have no subfolders are not asked again.
    QList<bool> done(nodes.size(), false);
    // Each pass starts again from the front and stops at the first node that yields subfolders.
    // With A and B under the root, holding A1 and B1, the order becomes A, B, A1, B1 with parents
    // -1, -1, 0, 1. A parent thus stands before its children, and a pass that adds nothing ends
    // the walk.
    for (;;) {
        int added = 0;
        for (int i = 0; i < nodes.size() && added == 0; ++i) {
            if (done[i])
                continue;
            done[i] = true;
            // A copy, because appending to nodes below may move the elements and leave a reference
            // dangling.
            const QString tag = nodes[i].tag;
            for (const QString& name : Subfolders(tag)) {
                nodes.append({name, tag + QLatin1Char('/') + name, i});
                // done must grow in step with nodes, as both are read with the same index.
                done.append(false);
                ++added;
            }
        }
        if (added == 0)
            break;
    }
    return nodes;
}

// firstIndex is the position the caption node will take in the caller's combined list. With 12
// nodes already there it must be 12, so that both children name the caption as their parent.
QList<LibraryFolder> ImageLibrary::OutsideCollection(
    const QString& name, const QString& backgroundsFolder, const QString& embellishmentsFolder, int firstIndex)
{
    const bool backgrounds = !backgroundsFolder.isEmpty() && cv::fs::IsFolder(backgroundsFolder);
    const bool embellishments = !embellishmentsFolder.isEmpty() && cv::fs::IsFolder(embellishmentsFolder);
    QList<LibraryFolder> nodes;
    if (!backgrounds && !embellishments)
        return nodes;
    nodes.append({name.isEmpty() ? QStringLiteral("Clip Art Collection") : name, QString(), -1});
    if (backgrounds)
        nodes.append({QStringLiteral("Backgrounds"), WithoutSlash(backgroundsFolder), firstIndex});
    if (embellishments)
        nodes.append({QStringLiteral("Embellishments"), WithoutSlash(embellishmentsFolder), firstIndex});
    return nodes;
}

QList<LibraryFolder> ImageLibrary::OutsideCollectionFromSettings(int firstIndex)
{
    auto setting = [](const char* key) {
        // A missing setting becomes an empty string, which OutsideCollection takes as the default
        // caption or as no folder.
        return cv::Settings().read(App::Title(), QStringLiteral("Image Library"), QString::fromLatin1(key)).value_or(QString());
    };
    return OutsideCollection(setting("Clip Art Collection Name"), setting("Clip Art Backgrounds Folder"),
        setting("Clip Art Embellishments Folder"), firstIndex);
}

QStringList ImageLibrary::FolderFiles(const QString& folder)
{
    QStringList names;
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind == cv::fs::Kind::File)
            names << e.name;
    }
    return names;
}

QString ImageLibrary::ThumbnailCachePath(const QString& picture) const
{
    const QString path = WithoutSlash(picture);
    QString relative;
    // The added "/" keeps a sibling such as "/u/Images2" from counting as inside "/u/Images".
    // Below that root, "/u/Images/Flowers/rose.png" is kept as "Library/Flowers/rose.png.jpg",
    // while "/mnt/a.png" goes to "Other/mnt/a.png.jpg".
    if (!m_root.isEmpty() && path.startsWith(m_root + QLatin1Char('/')))
        relative = QStringLiteral("Library/") + path.mid(m_root.size() + 1);
    else
        relative = QStringLiteral("Other/") + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
    // No step of it may climb out of the cache.
    QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (QString& part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            part = QStringLiteral("_");
    }
    return m_thumbs + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QStringLiteral(".jpg");
}

QString ImageLibrary::GetThumbFilename(const QString& picture) const
{
    const QString cache = ThumbnailCachePath(picture);
    const cv::fs::Info source = cv::fs::Stat(picture);
    if (source.kind != cv::fs::Kind::File)
        return picture;
    const cv::fs::Info cached = cv::fs::Stat(cache);
    if (cached.kind == cv::fs::Kind::File) {
        // Equal times count as up to date; only a picture changed later than its thumbnail is done
        // again.
        if (source.modifiedMs <= cached.modifiedMs)
            return cached.path;
        cv::fs::RemoveFile(cache);
    }
    if (!cv::fs::MakeFolders(QFileInfo(cache).path()).ok)
        return picture;
    cv::ImageControl lead;
    // The picture's dimensions are needed first, so that the load below can ask for the final
    // thumbnail size directly.
    if (lead.ReadFileInfo(picture, 0, 1) != 0)
        return picture;
    const QSize fit = ThumbnailFit(lead.FileInfoWidth(), lead.FileInfoHeight());
    if (lead.LoadImageFileAtSize(picture, fit.width(), fit.height(), 2, 0) != 0)
        return picture;
    // JPEG has no transparency, so the flattening has to come before the save.
    PutOnWhite(lead);
    if (lead.SaveImageFile(cache, cv::ImgFormatJpeg, 24, 2, 0) != 0) {
        // A half-written file would be newer than the picture and be taken for a good thumbnail on
        // the next call.
        cv::fs::RemoveFile(cache);
        return picture;
    }
    return cache;
}

} // namespace cv::menu
