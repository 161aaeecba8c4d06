#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The clip-art library of the menu designer without its window: the folder
// tree under the library root, the pictures of a folder, and the small JPEG
// kept for each picture in the thumbnail cache.
namespace cv::menu {

struct LibraryFolder {
    QString text; // the folder's name (or the outside collection's caption)
    QString tag; // the folder's path without a trailing "/"; empty for no folder
    int parent = -1; // index of the parent node, -1 for a root node
};

class ImageLibrary final {
public:
    // The largest size a thumbnail may have.
    static constexpr int kThumbWidth = 105;
    static constexpr int kThumbHeight = 92;

    // root: the library folder; thumbs: the thumbnail cache folder.
    ImageLibrary(QString root, QString thumbs);

    // The per-user library ("Images" of the local data folder) and cache.
    static ImageLibrary ForCurrentUser();

    const QString& Root() const { return m_root; }
    const QString& ThumbsFolder() const { return m_thumbs; }

    // The size a w x h picture is shown at: narrowed to 105 first, then
    // lowered to 92, each time the other side rounded half to even; smaller
    // pictures keep their size.
    static QSize ThumbnailFit(int width, int height);

    // Every folder below the root, to any depth, in node order: the root's
    // subfolders as listed, then again and again the subfolders of the first
    // node that has none yet and whose folder has some. Linked folders are not
    // walked into, so a link loop still gives a finite tree.
    QList<LibraryFolder> Folders() const;

    // The outside clip-art collection: a root node captioned name (no tag)
    // with "Backgrounds" and "Embellishments" under it for the folders that
    // exist. Nothing when neither exists.
    static QList<LibraryFolder> OutsideCollection(
        const QString& name, const QString& backgroundsFolder, const QString& embellishmentsFolder, int firstIndex);
    // The same from the settings (all empty unless set).
    static QList<LibraryFolder> OutsideCollectionFromSettings(int firstIndex);

    // The folder's files that are not hidden, whatever their extension.
    static QStringList FolderFiles(const QString& folder);

    // Where the thumbnail of a picture is kept: below the cache folder under
    // the picture's own path below the library root (other pictures under
    // "Other" and their whole path), its extension kept and ".jpg" added, so
    // no two pictures share one.
    QString ThumbnailCachePath(const QString& picture) const;

    // The file to show for a picture: its cached thumbnail, made or remade
    // when missing or older than the picture, else the picture itself.
    QString GetThumbFilename(const QString& picture) const;

private:
    QString m_root;
    QString m_thumbs;
};

} // namespace cv::menu
