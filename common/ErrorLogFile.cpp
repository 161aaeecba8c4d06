/*
 * Builds the text of an error log entry and appends it to a file. ErrorLogMessage makes the
 * message, ErrorLogEntry puts the time before it and blank lines after it, and AppendToErrorLog
 * encodes and writes the result.
 */
#include "ErrorLogFile.h"

#include "FileSystem.h"
#include "TextCodec.h"

#include <QFile>
#include <QLocale>

#include <fcntl.h>
#include <unistd.h>

namespace cv {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString ErrorLogMessage(qint32 number, const QString& description, const QString& procName,
                        const QString& extraText)
{
    QString m = QStringLiteral("An error occurred");
    if (!procName.isEmpty())
        m += QStringLiteral(" in ") + procName;
    m += QStringLiteral(".") + kCrLf + kCrLf + QStringLiteral("(") + QString::number(number) + QStringLiteral(") ") +
         description;
    if (!extraText.isEmpty())
        m += kCrLf + kCrLf + extraText;
    return m;
}

QString ErrorLogEntry(const QString& message, const QDateTime& when)
{
    // The first line end closes the message; the other three make the empty lines.
    return QLocale::system().toString(when, QLocale::ShortFormat) + kCrLf + message + kCrLf + kCrLf + kCrLf + kCrLf;
}

void AppendToErrorLog(const QString& path, const QString& entry)
{
    const QString target = fs::ResolvePath(path);
    if (target.isEmpty())
        return;
    // O_APPEND puts each write at the current end of the file, even when several programs log to
    // it. A new file is accessible to its owner only.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray bytes = TextCodec::EncodeStored(entry);
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // write may take only part of the bytes, so the rest is offered again until done or refused.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
    ::close(fd);
}

}  // namespace cv
