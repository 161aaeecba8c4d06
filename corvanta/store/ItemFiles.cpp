/*
 * Finds, names and moves the files that belong to an item: its thumbnails, designer file,
 * narration and movie, kept in subfolders and named after the item's file. The path helpers and
 * Find functions work on one item at a time, while FolderSnapshot reads the folder and its
 * subfolders once and answers from memory. FreeName uses two snapshots, source and destination, to
 * pick a name under which the item and its companions all fit. The native functions then act on
 * the disk and return their result as a FileOutcome. Folder arguments must end with a slash, as
 * names are appended directly.
 */
#include "ItemFiles.h"

#include "FileSystem.h"
#include "mdlKNVL.h"

namespace ItemFiles {

namespace {
// The first plain file of the folder whose name is the prefix followed by a
// rest that the test accepts, compared without regard to case.
template <typename Test>
QString FindFirst(const QString& folder, const QString& prefix, Test accept)
{
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries) {
        // The name must be longer than the prefix, so the rest handed to the test is never empty.
        if (e.name.size() <= prefix.size() || !e.name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        if (accept(e.name.mid(prefix.size())))
            return e.name;
    }
    return QString();
}
} // namespace

QString SmallThumb(const QString& folder, const QString& file)
{
    return folder + QStringLiteral("THUMBS/") + file + QStringLiteral(".KNVL_SmallThumb.jpg");
}

QString LargeThumb(const QString& folder, const QString& file)
{
    return folder + QStringLiteral("THUMBS/") + file + QStringLiteral(".KNVL_LargeThumb.jpg");
}

QString ImageDesigner(const QString& folder, const QString& file)
{
    return folder + QStringLiteral("ImageDesigner/") + file + QStringLiteral(".fim");
}

// The dot belongs to the prefix: for "a.jpg" the file "A.JPG.wav" matches and "a.jpg2.wav" does
// not. Returns an empty string when there is none.
QString FindNarration(const QString& folder, const QString& file)
{
    const QString found = FindFirst(folder + QStringLiteral("Sounds"), file + QLatin1Char('.'), [](const QString&) { return true; });
    return found.isEmpty() ? QString() : folder + QStringLiteral("Sounds/") + found;
}

QString FindMovie(const QString& folder, const QString& file)
{
    // "<file>.*.???": any run, a dot and exactly three characters.
    const QString found = FindFirst(folder + QStringLiteral("SlideShowMovies"), file + QLatin1Char('.'),
        [](const QString& rest) { return rest.size() >= 4 && rest[rest.size() - 4] == QLatin1Char('.'); });
    return found.isEmpty() ? QString() : folder + QStringLiteral("SlideShowMovies/") + found;
}

} // namespace ItemFiles

namespace ItemFiles {

namespace {
// Makes the key used in m_sizes: with folder "/d/", "/d/THUMBS/A.jpg" becomes "thumbs/a.jpg". The
// folder part is compared with regard to case; a path that does not start with it is folded whole.
QString Inside(const QString& folder, const QString& path)
{
    return (path.startsWith(folder) ? path.mid(folder.size()) : path).toCaseFolded();
}
} // namespace

// Later changes on disk are not seen; only Added brings a new path in.
FolderSnapshot::FolderSnapshot(const QString& folder)
    : m_folder(folder)
{
    auto read = [this](const QString& sub, QHash<QString, QString>* narrations, QHash<QString, QString>* movies) {
        const cv::fs::Listing listing = cv::fs::List(m_folder + sub, QStringLiteral("*"), cv::fs::ListFlag::Files);
        const QString prefix = sub.isEmpty() ? QString() : listing.folder.mid(listing.folder.lastIndexOf(QLatin1Char('/')) + 1) + QLatin1Char('/');
        for (const cv::fs::Entry& e : listing.entries) {
            if (e.kind != cv::fs::Kind::File)
                continue;
            m_sizes.insert(QString(prefix + e.name).toCaseFolded(), e.size);
            if (!narrations && !movies)
                continue;
            // Every "<item>." the name begins with: first match in name order.
            for (qsizetype at = e.name.indexOf(QLatin1Char('.')); at > 0; at = e.name.indexOf(QLatin1Char('.'), at + 1)) {
                const QString item = e.name.left(at).toCaseFolded();
                const qsizetype rest = e.name.size() - at - 1;
                if (narrations && rest > 0 && !narrations->contains(item))
                    narrations->insert(item, m_folder + sub + QLatin1Char('/') + e.name);
                if (movies && rest >= 4 && e.name[e.name.size() - 4] == QLatin1Char('.') && !movies->contains(item))
                    movies->insert(item, m_folder + sub + QLatin1Char('/') + e.name);
            }
        }
    };
    read(QString(), nullptr, nullptr);
    read(QStringLiteral("THUMBS"), nullptr, nullptr);
    read(QStringLiteral("ImageDesigner"), nullptr, nullptr);
    read(QStringLiteral("Sounds"), &m_narrations, nullptr);
    read(QStringLiteral("SlideShowMovies"), nullptr, &m_movies);
}

bool FolderSnapshot::Has(const QString& path) const { return m_sizes.contains(Inside(m_folder, path)); }

// Marks a path as taken, with size 0, so that a later FreeName passes over it. The narration and
// movie tables are not changed.
void FolderSnapshot::Added(const QString& path) { m_sizes.insert(Inside(m_folder, path), 0); }

QString FolderSnapshot::Narration(const QString& file) const { return m_narrations.value(file.toCaseFolded()); }

QString FolderSnapshot::Movie(const QString& file) const { return m_movies.value(file.toCaseFolded()); }

// -1 means not in the snapshot, which keeps it apart from an empty file's 0.
qint64 FolderSnapshot::SizeOf(const QString& path) const { return m_sizes.value(Inside(m_folder, path), -1); }

// Lists where the item's file and companions would go in this folder under the new name. The four
// fixed paths are listed whether or not the source has such files; narration and movie only when
// from has them.
QStringList FolderSnapshot::DestinationPaths(const FolderSnapshot& from, const QString& file, const QString& newName) const
{
    QStringList out { m_folder + newName, SmallThumb(m_folder, newName), LargeThumb(m_folder, newName),
        ImageDesigner(m_folder, newName) };
    const QString narration = from.Narration(file);
    // Only the last suffix is kept: "a.jpg.wav" copied as "1a.jpg" becomes "Sounds/1a.jpg.wav".
    if (!narration.isEmpty())
        out << m_folder + QStringLiteral("Sounds/") + newName + QLatin1Char('.')
                + narration.mid(narration.lastIndexOf(QLatin1Char('.')) + 1);
    const QString movie = from.Movie(file);
    if (!movie.isEmpty())
        out << m_folder + QStringLiteral("SlideShowMovies/") + newName + QLatin1Char('.') + mdlKNVL::GetVideoKind(movie)
                + QLatin1Char('.') + movie.right(3);
    return out;
}

// Tries "a.jpg", then "1a.jpg", "2a.jpg" and so on up to 32767, and returns an empty string when
// all are taken. One leftover thumbnail is enough to rule a name out. The name is not reserved:
// call Added for its paths before asking for the next one.
QString FolderSnapshot::FreeName(const FolderSnapshot& from, const QString& file) const
{
    for (int n = 0; n <= 32767; ++n) {
        const QString name = n == 0 ? file : QString::number(n) + file;
        bool free = true;
        for (const QString& path : DestinationPaths(from, file, name))
            if (Has(path)) {
                free = false;
                break;
            }
        if (free)
            return name;
    }
    return QString();
}

} // namespace ItemFiles

#include "ErrorReport.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ItemFiles {

namespace {
// Turns an errno value into the error numbers and texts of the file layer. Codes not listed, such
// as EXDEV for a rename across volumes, become ErrPathFileAccess.
FileOutcome FromErrno(int err)
{
    FileOutcome o;
    switch (err) {
    case ENOENT:
        o.errorNumber = cv::ErrFileNotFound;
        break;
    case EEXIST:
    case ENOTEMPTY:
        o.errorNumber = cv::ErrFileAlreadyExists;
        break;
    case EACCES:
    case EPERM:
    case EBUSY:
        o.errorNumber = cv::ErrPermissionDenied;
        break;
    case ENOSPC:
        o.errorNumber = cv::ErrDiskFull;
        break;
    default:
        o.errorNumber = cv::ErrPathFileAccess;
        break;
    }
    o.message = cv::fs::ErrorDescription(o.errorNumber);
    return o;
}
} // namespace

// Resolves only the folder part and appends the file name as given. Existing folders are
// remembered, so many files of one folder cost one Resolve; a folder renamed later would still
// give its old path. Returns an empty string for a folder path that is not valid.
QString ResolvedFolders::Native(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash);
    auto it = m_folders.constFind(folder);
    if (it == m_folders.constEnd() || it->isEmpty()) {
        const cv::fs::Resolved r = cv::fs::Resolve(folder);
        // A folder not there yet is not remembered: it is made later.
        if (!r.exists)
            return r.valid ? r.path + path.mid(slash) : QString();
        it = m_folders.insert(folder, r.path);
    }
    return *it + path.mid(slash);
}

FileOutcome RenameNoReplace(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return FromErrno(ENOENT);
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // The kernel tests for the target and renames in one step, so no other program can create the
    // target in between. An existing target gives EEXIST.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return {true, 0, {}};
    if (errno == EINVAL || errno == ENOSYS) {
        // A volume without the no-replace rename: the layer's own rename.
        const cv::fs::Result r = cv::fs::Rename(from, to);
        return {r.ok, r.errorNumber, r.message};
    }
    return FromErrno(errno);
}

// Copies through a temporary file beside the target and renames it into place, so a failed copy
// leaves an existing target as it was. Unlike RenameNoReplace, it replaces a target that exists.
FileOutcome CopyNative(const QString& from, const QString& to)
{
    const QByteArray a = QFile::encodeName(from);
    // O_NONBLOCK keeps the open from waiting on a pipe before fstat can refuse it; O_NOFOLLOW
    // refuses a symbolic link as the last part of the path.
    const int in = ::open(a.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return FromErrno(errno);
    struct stat st { };
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return FromErrno(ENOENT);
    }
    const QByteArray b = QFile::encodeName(to);
    const QByteArray temporary = b + ".corvantafile.copy";
    const int out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        // Saved first, because close may change errno.
        const int err = errno;
        ::close(in);
        return FromErrno(err);
    }
    int err = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0)
            break;
        // write may take fewer bytes than asked, so it is repeated from where it stopped.
        for (ssize_t done = 0; done < n && err == 0;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0)
                err = errno;
            else
                done += w;
        }
        if (err)
            break;
    }
    // Set after the last write, which would otherwise move the modification time to now.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    if (err == 0 && ::futimens(out, times) != 0)
        err = errno;
    // close can report a write error that came late; an earlier error is kept in preference to it.
    if (::close(out) != 0 && err == 0)
        err = errno;
    ::close(in);
    if (err == 0 && ::rename(temporary.constData(), b.constData()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temporary.constData());
        return FromErrno(err);
    }
    return {true, 0, {}};
}

// The outcome is that of RemoveFile alone.
FileOutcome DeleteNative(const QString& path)
{
    // The layer's own rules: read-only is cleared first, a file another
    // program holds under its lock is refused.
    mdlKNVL::ClearReadOnly(path);
    const cv::fs::Result r = cv::fs::RemoveFile(path);
    return {r.ok, r.errorNumber, r.message};
}

} // namespace ItemFiles
