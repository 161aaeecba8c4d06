/*
 * Decides whether this start is the first by trying a non-blocking flock on a per-program file and
 * keeping the descriptor on success. That open descriptor is the lock, so m_fd alone records
 * ownership until Release or the destructor closes it. Path is worked out from the environment at
 * each call, while the lock stays with the file once opened.
 */
#include "InstanceLock.h"

#include "Module3.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

InstanceLock::InstanceLock(QString programName) : m_programName(std::move(programName)) { }

InstanceLock::~InstanceLock()
{
    Release();
}

QString InstanceLock::LockFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        struct stat st { };
        // Mode 0700 passes; 0750 does not, as 0750 & 077 leaves 050.
        if (::stat(QFile::encodeName(runtime).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
            && (st.st_mode & 077) == 0) {
            QString folder = QDir::cleanPath(runtime);
            return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        }
    }
    return Module3::GetDataFolder(1);
}

QString InstanceLock::Path() const
{
    return LockFolder() + m_programName + QStringLiteral(".instance.lock");
}

bool InstanceLock::AnotherInstanceRuns()
{
    // A second open here would clash with this process's own flock and look like another instance.
    if (m_fd >= 0)
        return false;
    const int fd
        = ::open(QFile::encodeName(Path()).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_fd = fd;
        return false;
    }
    // Read before close, which may change errno; any other flock failure counts as not held.
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void InstanceLock::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace cv
