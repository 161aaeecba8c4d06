/*
 * Wraps the POSIX calls for looking at, listing and removing entries and turns their errno values
 * into FileResult with a classic error number. KindOf rests on lstat, and ListFolder uses it to
 * sort out what callers may see. Removal is split into unlink and rmdir, so neither call can take
 * away a folder that still has something in it.
 */
#include "UninstallFileAccess.h"

#include "ErrorReport.h"
#include "FileSystem.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv::uninstall {

namespace {

// The caller passes errno at once, before another call can change it. The folder flag only decides
// how ENOENT is reported: path not found for a folder, file not found otherwise. Errors without a
// case of their own, such as removing a folder that is not empty, become a path/file access error.
FileResult Failure(int error, bool folder)
{
    FileResult r;
    r.ok = false;
    switch (error) {
    case ENOENT:
        r.number = folder ? ErrPathNotFound : ErrFileNotFound;
        break;
    case ENOTDIR:
        r.number = ErrPathNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        r.number = ErrPermissionDenied;
        break;
    default:
        r.number = ErrPathFileAccess;
        break;
    }
    r.message = fs::ErrorDescription(r.number);
    return r;
}

bool LStat(const QString& path, struct stat& st)
{
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

EntryKind KindOf(const QString& path)
{
    struct stat st { };
    if (!LStat(path, st))
        return EntryKind::Missing;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return EntryKind::Other;
}

bool IsHiddenName(const QString& name)
{
    return fs::IsHiddenName(name);
}

FileResult ListFolder(const QString& folder, QList<Entry>& entries, bool includeHidden)
{
    // Cleared before the folder is opened, so a failed call never leaves entries of an earlier
    // listing behind.
    entries.clear();
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return Failure(errno, true);
    QString prefix = folder;
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    while (const dirent* d = ::readdir(dir)) {
        const QString name = QFile::decodeName(d->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (!includeHidden && IsHiddenName(name))
            continue;
        // An entry that vanishes between readdir and this look comes back as Missing and is
        // skipped.
        const EntryKind kind = KindOf(prefix + name);
        if (kind == EntryKind::Missing || kind == EntryKind::Other)
            continue;
        entries.append(Entry {name, kind});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return fs::NameLess(a.name, b.name); });
    return {};
}

QString FindName(const QString& folder, const QString& name)
{
    QList<Entry> entries;
    if (!ListFolder(folder, entries, true).ok)
        return name;
    // The whole list is searched for the exact name first: with "temp" and "Temp" both present,
    // "Temp" must find itself and not the entry sorted first.
    for (const Entry& e : entries) {
        if (e.name == name)
            return name;
    }
    for (const Entry& e : entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.name;
    }
    return name;
}

FileResult RemoveEntry(const QString& path)
{
    // For an empty path unlink is not called and errno means nothing, so ENOENT is supplied
    // instead.
    if (path.isEmpty() || ::unlink(QFile::encodeName(path).constData()) != 0)
        return Failure(path.isEmpty() ? ENOENT : errno, false);
    return {};
}

FileResult RemoveEmptyFolder(const QString& path)
{
    if (path.isEmpty() || ::rmdir(QFile::encodeName(path).constData()) != 0)
        return Failure(path.isEmpty() ? ENOENT : errno, true);
    return {};
}

bool IsReadOnly(const QString& path)
{
    struct stat st { };
    return LStat(path, st) && !S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

FileResult ClearReadOnly(const QString& path)
{
    struct stat st { };
    if (!LStat(path, st))
        return Failure(errno, false);
    if (S_ISLNK(st.st_mode))
        return {};
    // Rights are only added, and the special bits in 07777 are kept: a file with 0444 becomes
    // 0644. A folder also needs the execute bit, without which its entries cannot be reached.
    mode_t mode = st.st_mode & 07777;
    mode |= S_IRUSR | S_IWUSR;
    if (S_ISDIR(st.st_mode))
        mode |= S_IXUSR;
    // Leaving out a needless chmod matters for another user's file, where the call would fail
    // although the mode already suffices.
    if (mode == (st.st_mode & 07777))
        return {};
    // chmod follows links; the entry was just found to be none.
    if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
        return Failure(errno, false);
    return {};
}

} // namespace cv::uninstall
