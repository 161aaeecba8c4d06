#include "AtomicFile.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "FileSystemBurst.h"
#include "FileSystemSync.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {
std::function<bool(const QString&)>& FaultHook()
{
    static std::function<bool(const QString&)> hook;
    return hook;
}

int ErrorNumberFor(int err)
{
    switch (err) {
    case ENOENT:
        return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return ErrDiskFull;
    case EISDIR:
        return ErrPathFileAccess;
    default:
        return ErrDeviceIO;
    }
}

WriteResult Failure(int err, const QString& what)
{
    return WriteResult{false, ErrorNumberFor(err),
                       what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err))};
}

bool WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}
}  // namespace

QString TemporarySiblingName(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = QStringLiteral(".tmp-") + QString::number(QRandomGenerator::global()->generate64(), 36);
    // A name can have 255 bytes: a long one is shortened (at a whole
    // character), so that a file with a long name can still be replaced.
    constexpr qsizetype kNameMax = 255;
    QString name = info.fileName();
    const qsizetype room = kNameMax - 1 - QFile::encodeName(suffix).size();
    while (!name.isEmpty() && QFile::encodeName(name).size() > room) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return info.path() + QStringLiteral("/.") + name + suffix;
}

int CreateTemporaryFile(const QString& temp, unsigned mode)
{
    const int fd = ::open(
        QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    // The file is new and ours alone: the lock cannot be held elsewhere.
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

namespace {
// A temporary made a moment ago may not be locked yet, and one is closed a
// moment before it takes its name. Its change time (which a copy's setting
// of the modification time renews) tells.
constexpr qint64 kFreshMs = 10'000;

bool IsTemporaryName(const QString& name)
{
    // "." + the name (perhaps shortened) + ".tmp-" + a 64-bit number in base 36.
    static const QRegularExpression pattern(QStringLiteral("^\\..*\\.tmp-[0-9a-z]{1,13}$"));
    return pattern.match(name).hasMatch();
}

bool RemoveIfStale(const QString& path, qint64 nowMs)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat st { };
    // Held while it goes, so that no writer can be taking it meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const qint64 changedMs = qint64(st.st_ctim.tv_sec) * 1000 + st.st_ctim.tv_nsec / 1'000'000;
        if (nowMs - changedMs >= kFreshMs || changedMs - nowMs >= kFreshMs)
            removed = ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return removed;
}
} // namespace

int RemoveStaleTemporaries(const QString& folder)
{
    const qint64 nowMs = CurrentClock().Now().toMSecsSinceEpoch();
    int removed = 0;
    QStringList folders {folder};
    while (!folders.isEmpty()) {
        const fs::Listing listing = fs::List(folders.takeLast(), QStringLiteral("*"),
            fs::ListFlags(fs::ListFlag::Files) | fs::ListFlag::Folders | fs::ListFlag::Hidden);
        for (const fs::Entry& e : listing.entries) {
            const QString path = listing.folder + QLatin1Char('/') + e.name;
            if (e.isLink)
                continue;
            if (e.kind == fs::Kind::Folder)
                folders.append(path);
            else if (e.kind == fs::Kind::File && IsTemporaryName(e.name) && RemoveIfStale(path, nowMs))
                ++removed;
        }
    }
    if (removed > 0)
        fs::NoteEntriesChanged();
    return removed;
}

void SetWriteFaultForTesting(std::function<bool(const QString& path)> hook)
{
    FaultHook() = std::move(hook);
}

WriteResult ReplaceFileContents(const QString& path, const QByteArray& bytes, unsigned mode)
{
    // The folder gains the file (or a temporary beside it) by any way out.
    cv::fs::NoteEntriesChangedOnExit note;
    const QFileInfo target(path);
    if (target.isDir())
        return WriteResult{false, ErrPathFileAccess, QStringLiteral("A folder has this name")};
    const cv::fs::FolderMark mark = cv::fs::MarkFolderOf(target.absoluteFilePath());
    const QString temp = TemporarySiblingName(path);
    const QByteArray tempName = QFile::encodeName(temp);
    const int fd = CreateTemporaryFile(temp, mode);
    if (fd < 0)
        return Failure(errno, QStringLiteral("Cannot create the file"));

    const bool injected = FaultHook() && FaultHook()(path);
    const qsizetype toWrite = injected ? bytes.size() / 2 : bytes.size();
    bool ok = WriteAll(fd, bytes.constData(), toWrite);
    int err = ok ? 0 : errno;
    if (ok && injected) {
        ok = false;
        err = ENOSPC;
    }
    // A new file may leave the wait to the caller's SyncVolume; a replaced
    // one is on the disk before it takes the old one's place.
    const bool wait = target.exists() || !cv::fs::NewFileSyncDeferred();
    if (ok && wait && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tempName.constData());
        return Failure(err, QStringLiteral("Cannot write the file"));
    }
    if (::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0) {
        err = errno;
        ::unlink(tempName.constData());
        return Failure(err, QStringLiteral("Cannot replace the file"));
    }
    if (cv::fs::NoteFileWritten(mark, target.absoluteFilePath()))
        note.Accounted();
    return WriteResult{true, 0, QString()};
}

}  // namespace cv
