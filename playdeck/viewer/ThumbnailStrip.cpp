/*
 * Finds the thumbnail files for a folder and works out where they stand on the strip. UsePackFor
 * decides on the pack and unpacks it into the single UnpackFolder; its result is meant for
 * ThumbsForFolder as usePack, which then looks there before THUMBS. PlaceThumbs and
 * SetupThumbScrollbar are plain arithmetic on sizes. The unpack folder is shared, so each unpack
 * removes the files of the one before, and paths handed out earlier stop being valid.
 */
#include "ThumbnailStrip.h"

#include "FileSystem.h"
#include "FolderGrid.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ThumbnailStrip {

namespace {

QByteArray g_madeFolder; // for the exit hooks: no allocation there

// Deletes the files and then the folder itself. Names are resolved against the open directory, not
// through the path again. Flag 0 does not remove subdirectories, and rmdir fails while anything is
// left, so the folder then stays.
void RemoveAtExit()
{
    if (g_madeFolder.isEmpty())
        return;
    if (DIR* dir = ::opendir(g_madeFolder.constData())) {
        const int fd = ::dirfd(dir);
        while (dirent* e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ::unlinkat(fd, e->d_name, 0);
        }
        ::closedir(dir);
    }
    ::rmdir(g_madeFolder.constData());
}

// O_EXCL makes an existing name an error, so a second pack entry of the same name fails instead of
// overwriting the first.
bool WriteNewFile(const QString& path, const QByteArray& data)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    // write may take only part of the data: if 4096 of 10000 bytes go out, the next round sends
    // the remaining 5904. A file broken off by an error stays until the folder is next emptied.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += n;
    }
    // close can still report a failed write, so its result counts.
    return ::close(fd) == 0;
}

} // namespace

UnpackFolder& UnpackFolder::Instance()
{
    static UnpackFolder folder;
    return folder;
}

QString UnpackFolder::Path()
{
    if (!m_path.isEmpty() && QFileInfo(m_path).isDir() && !QFileInfo(m_path).isSymLink())
        return m_path;
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/playdeck-thumbs-XXXXXX"));
    // mkdtemp replaces the X characters in this buffer, so afterwards pattern holds the real
    // folder name.
    if (!::mkdtemp(pattern.data())) // made 0700, new
        return m_path = QString();
    // One registration is enough: the hook reads g_madeFolder when it runs, so it finds whichever
    // folder was made last.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        std::atexit(RemoveAtExit);
        std::at_quick_exit(RemoveAtExit);
    }
    g_madeFolder = pattern;
    m_path = QFile::decodeName(pattern) + QLatin1Char('/');
    return m_path;
}

bool UnpackFolder::Empty()
{
    if (m_path.isEmpty())
        return true;
    const QByteArray native = QFile::encodeName(m_path);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return false;
    // A file that cannot be removed does not stop the loop; the rest still go and the result is
    // false.
    bool ok = true;
    const int fd = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (::unlinkat(fd, e->d_name, 0) != 0)
            ok = false;
    }
    ::closedir(dir);
    return ok;
}

void UnpackFolder::Remove()
{
    // Must come before the clearing, as it takes the folder's name from g_madeFolder. With that
    // empty, the exit hook has nothing to do.
    RemoveAtExit();
    g_madeFolder.clear();
    m_path.clear();
}

bool UnpackMasterThumbs(const QString& packPath)
{
    UnpackFolder& folder = UnpackFolder::Instance();
    const QString target = folder.Path();
    // Path comes first because Empty returns true when no folder has been made yet.
    if (target.isEmpty() || !folder.Empty())
        return false;
    const mdlFileFormat::PackReadResult pack = mdlFileFormat::ReadPackFile(packPath);
    for (const mdlFileFormat::PackEntry& e : pack.entries) {
        // The name is joined directly to the target folder, so it must not carry a path of its
        // own. Skipped entries do not make the unpack fail.
        if (e.data.isEmpty() || !cv::fs::IsBareName(e.name))
            continue;
        if (!WriteNewFile(target + e.name, e.data))
            return false;
    }
    return pack.ok;
}

bool UsePackFor(const QString& folderPath, const QString& commandLine)
{
    // folderPath must already end with "/".
    const QString pack = folderPath + QStringLiteral("THUMBS/masterthumbs.cvx");
    if (!commandLine.isEmpty() || !QFileInfo(pack).isFile())
        return false;
    return UnpackMasterThumbs(pack);
}

QList<Thumb> ThumbsForFolder(const FolderGrid& grid, const QString& folder, const QString& folderPath, bool usePack)
{
    QList<Thumb> thumbs;
    // Pictures are counted in a first pass, before any file is looked up: 249 are listed, 250 give
    // an empty list. Rows without a thumbnail file count too.
    int pictures = 0;
    for (int row = 1; row <= grid.RowCount(); ++row) {
        const FolderGridRow& r = grid.Row(row);
        if (r.parentFolder == folder && r.icon == QLatin1String("picture") && !r.IsFolder())
            ++pictures;
    }
    if (pictures > kMostPictures)
        return thumbs;
    const QString unpacked = usePack ? UnpackFolder::Instance().Path() : QString();
    for (int row = 1; row <= grid.RowCount(); ++row) {
        const FolderGridRow& r = grid.Row(row);
        if (r.parentFolder != folder || r.icon != QLatin1String("picture") || r.IsFolder())
            continue;
        // The suffix follows the whole filename: "beach.jpg" looks for
        // "beach.jpg.KNVL_SmallThumb.jpg".
        const QString name = r.filename + QStringLiteral(".KNVL_SmallThumb.jpg");
        QString path;
        if (usePack && !unpacked.isEmpty() && QFileInfo(unpacked + name).isFile())
            path = unpacked + name;
        else if (QFileInfo(folderPath + QStringLiteral("THUMBS/") + name).isFile())
            path = folderPath + QStringLiteral("THUMBS/") + name;
        if (path.isEmpty())
            continue;
        thumbs.append({row, path, QLatin1Char(' ') + r.main + QLatin1Char(' ')});
    }
    return thumbs;
}

// Sizes 100x60 and 80x60 in a viewport 100 high stand at x 10 and 120, both with top 20, and the
// panel is 210 wide. No sizes give a width of 10; a thumbnail taller than the viewport gets a
// negative top.
Placement PlaceThumbs(const QList<QSize>& sizes, int viewportHeight)
{
    Placement p;
    int x = kGapPx;
    for (const QSize& s : sizes) {
        p.places.append(QPoint(x, viewportHeight / 2 - s.height() / 2));
        x += s.width() + kGapPx;
    }
    p.panelWidth = x;
    return p;
}

// A panel of 200 in a viewport of 500 is centred at 150. One of 800 scrolls up to 300 in large
// steps of 250.
Scrolling SetupThumbScrollbar(int panelWidth, int viewportWidth)
{
    Scrolling s;
    if (panelWidth < viewportWidth) {
        s.panelLeft = viewportWidth / 2 - panelWidth / 2;
        return s;
    }
    s.needed = true;
    s.maximum = panelWidth - viewportWidth;
    s.largeStep = viewportWidth / 2;
    return s;
}

} // namespace ThumbnailStrip
