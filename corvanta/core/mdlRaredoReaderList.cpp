#include "mdlRaredoReaderList.h"

#include "ProjectState.h"
#include "mdlRaredoFolders.h"

#include "FileSystem.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace mdlRaredo {

namespace {
// The first info file in name order (capitals ignored), or "".
QString FirstInfoFile(const QString& folder)
{
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*.readerinfo.knvl"), cv::fs::ListFlag::Files);
    return listing.entries.isEmpty() ? QString() : listing.entries.first().name;
}

bool ReadWhole(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

// Appends without ever truncating what the list already holds.
bool Append(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    return ::close(fd) == 0 && ok;
}
} // namespace

void MergeReaderInfoFiles()
{
    const QString folder = GetFolder(ReadersFolderKind, CurrentProject);
    QString previous;
    for (;;) {
        const QString name = FirstInfoFile(folder);
        if (name.isEmpty() || name == previous)
            return;
        previous = name;
        // The info file's bytes go in as they are, so an older file's
        // encoding reaches the list unchanged.
        QByteArray text;
        if (!ReadWhole(folder + name, text))
            return;
        if (!Append(folder + QStringLiteral("readers.knvl"), text + "\r\n"))
            return;
        if (!QFile::remove(folder + name))
            return;
    }
}

} // namespace mdlRaredo
