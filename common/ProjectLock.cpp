/*
 * Takes a project's lock by opening its file and asking for a non-blocking flock, then keeps the
 * descriptor for as long as the lock is wanted. m_fd and m_path are set together only after
 * success, and Release clears both. Failures come back as a result plus a classic error number
 * translated from errno.
 */
#include "ProjectLock.h"

#include "ErrorReport.h"
#include "FileSystem.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {
int ErrorNumberOf(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrPathFileAccess;
    case ENOSPC:
    case EDQUOT:
        return ErrDiskFull;
    default:
        return ErrDeviceIO;
    }
}
} // namespace

ProjectLock::~ProjectLock()
{
    Release();
}

ProjectLock::TakeResult ProjectLock::Take(const QString& lockFilePath, int* errorNumber)
{
    // Comes first, so a failed Take leaves this object holding nothing, not its former lock.
    Release();
    const QString path = fs::ResolvePath(lockFilePath);
    if (path.isEmpty()) {
        if (errorNumber)
            *errorNumber = ErrPathNotFound;
        return TakeResult::Failed;
    }
    // Never through a link: the lock lives in the project folder itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errorNumber)
            *errorNumber = ErrorNumberOf(errno);
        return TakeResult::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        // Contention is an expected answer, not an error, so errorNumber is left untouched.
        if (err == EWOULDBLOCK)
            return TakeResult::HeldElsewhere;
        if (errorNumber)
            *errorNumber = ErrorNumberOf(err);
        return TakeResult::Failed;
    }
    // The file stays empty; only its time records when the lock was taken.
    ::futimens(fd, nullptr);
    m_fd = fd;
    m_path = path;
    fs::ForgetListings();
    return TakeResult::Taken;
}

void ProjectLock::Release()
{
    // Closing the descriptor gives up the flock; the file itself stays on disk.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

bool ProjectLock::IsHeldElsewhere(const QString& lockFilePath)
{
    return fs::IsLocked(lockFilePath);
}

} // namespace cv
