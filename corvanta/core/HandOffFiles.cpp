/*
 * Joins arguments into one hand-off line and reads hand-off files, with one open-and-check helper
 * behind both the ownership test and the read.
 */
#include "HandOffFiles.h"

#include "TextCodec.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {
// Opens without following a link and without blocking on a pipe; -1 unless
// the file is a regular file of this user.
int OpenOwn(const QString& path)
{
    if (path.isEmpty())
        return -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st { };
    // Judges the open descriptor rather than the path, so replacing the path after the open cannot
    // change which file was checked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

QString JoinCommandLine(const QStringList& arguments)
{
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QString& a : arguments) {
        // For example, the three arguments a, b c and an empty one become a "b c" "".
        if (a.isEmpty() || a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('\t')))
            parts << QLatin1Char('"') + a + QLatin1Char('"');
        else
            parts << a;
    }
    return parts.join(QLatin1Char(' '));
}

bool IsOwnHandOffFile(const QString& path)
{
    const int fd = OpenOwn(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::optional<QString> ReadHandOffFile(const QString& path)
{
    const int fd = OpenOwn(path);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes means end of file, so an empty file yields decoded empty bytes and not
        // nullopt.
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return TextCodec::DecodeStored(bytes);
}

} // namespace cv
