/*
 * Builds the paths, file names and record text an importer needs and writes them into a project's
 * list files. A caller cleans a name, makes it unique in its folder, formats a record with
 * RecordText and adds it with AppendRecordText. Appending normally touches only the end of the
 * file, but a list in an older encoding is rewritten whole when the new text is not plain ASCII.
 * Failures come back as an AppendResult with an error number and message.
 */
#include "ImportRecords.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "TextCodec.h"
#include "mdlKNVL.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv::importers {

namespace {

// Maps errno to the program's own error numbers, so that low-level failures carry the same
// descriptions as others. An unlisted code becomes the general path or file access error.
int NumberFor(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return cv::ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return cv::ErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return cv::ErrDiskFull;
    case ENAMETOOLONG:
        return cv::ErrBadFileNameOrNumber;
    case EIO:
        return cv::ErrDeviceIO;
    default:
        return cv::ErrPathFileAccess;
    }
}

AppendResult Failed(int number)
{
    return AppendResult {false, number, cv::fs::ErrorDescription(number)};
}

bool IsAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        // The cast is needed because char may be signed, in which case bytes from 0x80 up would
        // compare as negative.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Writes everything or nothing at the end of the open file.
bool WriteAtEnd(int fd, const QByteArray& bytes, int& err)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0) {
        err = errno;
        return false;
    }
    // Remembered so that a failed write can be rolled back to exactly this length.
    const off_t before = st.st_size;
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns zero sets no errno, so it is reported as a full disk.
            err = n < 0 ? errno : ENOSPC;
            // Half a record would hide every record after it from a reader.
            if (::ftruncate(fd, before) != 0) { }
            return false;
        }
        // write may accept only part of the bytes; the loop carries on from where it stopped.
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

QString FilesFolder(const QString& projectFolder)
{
    return cv::fs::ResolvePath(projectFolder + QStringLiteral("/Files"));
}

QString FolderListPath(const QString& projectFolder)
{
    const QString files = FilesFolder(projectFolder);
    // Without the empty check, an unresolvable project would yield "/Folders.knvl" in the file
    // system root.
    return files.isEmpty() ? QString() : cv::fs::ResolvePath(files + QStringLiteral("/Folders.knvl"));
}

QString ItemListPath(const QString& folderDirectory)
{
    return cv::fs::ResolvePath(folderDirectory + QStringLiteral("/Items.knvl"));
}

QString CleanFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        // Separators, colons and control characters each become an underscore, so "a/b:c" gives
        // "a_b_c" and the result cannot name another folder.
        if (cv::fs::IsSeparator(c) || c == QLatin1Char(':') || c.unicode() < 32 || c.unicode() == 127)
            out += QLatin1Char('_');
        else
            out += c;
    }
    out = mdlFileFormat::NeutraliseMarkers(out);
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        out = QStringLiteral("_");
    // A hidden name would never be listed, so its item would count as missing.
    while (cv::fs::IsHiddenName(out)) {
        if (out.startsWith(QLatin1Char('.')))
            out[0] = QLatin1Char('_');
        else
            out.prepend(QLatin1Char('_'));
    }
    return out;
}

// Numbers the stem until nothing of that name exists, folders included: "photo.jpg" becomes
// "photo(1).jpg", then "photo(2).jpg". Nothing is created, so the caller must create the file
// before asking for another name.
QString UniqueFileName(const QString& folder, const QString& name)
{
    auto taken = [&](const QString& candidate) {
        return cv::fs::Stat(folder + QLatin1Char('/') + candidate).kind != cv::fs::Kind::Missing;
    };
    if (!taken(name))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place does not start an extension: ".profile" becomes ".profile(1)". Only the
    // last dot counts, so "a.tar.gz" becomes "a.tar(1).gz".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int i = 1;; ++i) {
        const QString candidate = stem + QLatin1Char('(') + QString::number(i) + QLatin1Char(')') + extension;
        if (!taken(candidate))
            return candidate;
    }
}

QString RecordText(const QString& objectName, const QList<RecordField>& fields)
{
    // The depth is shared by the whole formatter. It is set to zero so that the record comes out
    // as a top-level one even when called in the middle of another, and is put back afterwards.
    const int savedDepth = mdlFileFormat::RecordDepth;
    mdlFileFormat::RecordDepth = 0;
    QString text = mdlFileFormat::BeginObject(objectName);
    for (const RecordField& f : fields)
        text += mdlFileFormat::FieldLine(f.name, f.value, f.mode);
    text += mdlFileFormat::EndObject(objectName);
    text += QStringLiteral("\r\n");
    mdlFileFormat::RecordDepth = savedDepth;
    return text;
}

AppendResult AppendRecordText(const QString& path, const QString& text)
{
    const QString target = cv::fs::ResolvePath(path);
    if (target.isEmpty())
        return Failed(cv::ErrPathNotFound);
    const QByteArray bytes = cv::TextCodec::EncodeStored(text);
    // ASCII bytes read the same in UTF-8 and in the older encoding, so they can be appended
    // without looking at the file. Other text appended to a list that is not valid UTF-8 would
    // leave two encodings in one file.
    if (!IsAscii(bytes)) {
        const cv::fs::Info info = cv::fs::Stat(target);
        if (info.kind == cv::fs::Kind::File && info.size > 0) {
            QByteArray existing;
            const cv::fs::Result read = cv::fs::ReadWholeFile(target, existing);
            if (!read.ok)
                return AppendResult {false, read.errorNumber, read.message};
            if (!cv::TextCodec::IsValidUtf8(existing)) {
                const QString before = cv::TextCodec::DecodeStored(existing);
                // Rewritten whole: a damaged list keeps its bytes beside first.
                if (mdlFileFormat::IsDamagedRecordText(before)
                    && mdlFileFormat::KeepDamagedCopy(target, existing).isEmpty())
                    return Failed(cv::ErrPathFileAccess);
                const cv::WriteResult w
                    = cv::ReplaceFileContents(target, cv::TextCodec::EncodeStored(before + text));
                return AppendResult {w.ok, w.errorNumber, w.message};
            }
        }
    }
    // O_APPEND makes the system place each write at the current end of the file, and O_CREAT
    // starts a new list when there is none.
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed(NumberFor(errno));
    int err = 0;
    const bool written = WriteAtEnd(fd, bytes, err);
    // Closed even after a failed write, so the descriptor is not leaked. The write error was saved
    // in err because close may change errno.
    const bool closed = ::close(fd) == 0;
    if (!written)
        return Failed(NumberFor(err));
    if (!closed)
        return Failed(NumberFor(errno));
    return AppendResult {true, 0, QString()};
}

AppendResult WriteReloadFile(const QString& projectFolder, const QString& content)
{
    const QString target = cv::fs::ResolvePath(projectFolder + QStringLiteral("/reload.txt"));
    if (target.isEmpty())
        return Failed(cv::ErrPathNotFound);
    // Empty content gives a file of zero bytes rather than a lone line break; "abc" gives five
    // bytes, the text plus CR and LF.
    const QByteArray bytes
        = content.isEmpty() ? QByteArray() : cv::TextCodec::EncodeStored(content + QStringLiteral("\r\n"));
    const cv::WriteResult w = cv::ReplaceFileContents(target, bytes);
    return AppendResult {w.ok, w.errorNumber, w.message};
}

} // namespace cv::importers
