#include "ItemDownload.h"

#include "ChunkJoin.h"
#include "DownloadFile.h"
#include "FileSystem.h"
#include "FtpLogin.h"
#include "FtpSession.h"
#include "HttpSession.h"
#include "ShellLaunch.h"
#include "UpdateManifest.h"
#include "ZipEntry.h"

#include <QFile>
#include <QUrl>

#include <unistd.h>

namespace freshen {

namespace {
const QString kTemp = QStringLiteral("update.temp");

QString ChunkFile(const QString& folder, int n)
{
    return folder + QStringLiteral("updatechunk") + QString::number(n) + QStringLiteral(".temp");
}

// Waits until the file's bytes are on the disk: a download takes its name in
// the Updates folder only then, so a crash cannot leave a complete-looking
// file there that is not.
bool MakeDurable(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ::fdatasync(file.handle()) == 0;
}

// Why a transfer of the file did not bring it.
QString TransferFailure(const QString& name, cv::net::TransferEnd end)
{
    switch (end) {
    case cv::net::TransferEnd::TooLarge:
        return QStringLiteral("%1 arrived longer than the signed update list says.").arg(name);
    case cv::net::TransferEnd::Cut:
        return QStringLiteral("The download of %1 was cut off.").arg(name);
    case cv::net::TransferEnd::Stalled:
        return QStringLiteral("The download of %1 stalled: nothing more came.").arg(name);
    default:
        return QStringLiteral("The download of %1 failed.").arg(name);
    }
}

// Deletes a working file; false when it is still there afterwards.
bool Remove(const QString& path)
{
    if (!cv::fs::IsFile(path))
        return true;
    cv::fs::RemoveFile(path);
    return !cv::fs::IsFile(path);
}
} // namespace

qint32 ChunksInFile(qint64 totalFileSize, qint64 theChunk)
{
    if (theChunk == -500)
        theChunk = kChunkSize;
    if (totalFileSize <= 0 || theChunk <= 0)
        return 0;
    const qint64 count = (totalFileSize + theChunk - 1) / theChunk;
    return count > 32767 ? -1 : qint32(count);
}

QString ChunkAddress(const QString& base, int n, const QString& itemAddress)
{
    QString path = itemAddress;
    if (!base.isEmpty())
        path.remove(base);
    return base + QStringLiteral("UpdateFileChunk.php?chunk=") + QString::number(n) + QStringLiteral("&chunksize=")
        + QString::number(kChunkSize) + QStringLiteral("&file=") + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

NetTransport::NetTransport(cv::net::FtpSession* ftp, Progress progress, long stallSeconds)
        : m_ftp(ftp), m_progress(std::move(progress)), m_stallSeconds(stallSeconds)
{
}

NetTransport::~NetTransport() = default;

cv::net::DownloadOptions NetTransport::Options(qint64 maxBytes) const
{
    cv::net::DownloadOptions options;
    options.maxBytes = maxBytes;
    options.timeoutSeconds = 0;
    options.stallSeconds = m_stallSeconds;
    if (m_progress)
        options.progress = [this](qint64 bytes) { return m_progress(bytes, QStringLiteral("HTTP")); };
    return options;
}

bool NetTransport::HttpGet(const QString& url, const QString& localFile, qint64 maxBytes)
{
    const cv::net::DownloadResult result = cv::net::DownloadFile(url, localFile, Options(maxBytes));
    m_lastEnd = result.end;
    return result.ok;
}

bool NetTransport::HttpStream(const QString& url, qint64 maxBytes, const ByteReceiver& receive)
{
    if (!m_session)
        m_session = std::make_unique<cv::net::HttpSession>();
    const cv::net::DownloadResult result = m_session->Get(url, receive, Options(maxBytes));
    m_lastEnd = result.end;
    return result.ok;
}

bool NetTransport::FtpGet(const QString& remotePath, const QString& localFile, qint64 maxBytes)
{
    if (!m_ftp || m_ftp->State() != cv::net::FtpSession::LoggedIn)
        return false;
    const auto result = m_ftp->Get(remotePath, localFile, [this](qint64 bytes) {
        if (m_progress)
            m_progress(bytes, QStringLiteral("FTP"));
    }, maxBytes);
    m_lastEnd = result.end;
    return result.ok;
}

bool DownloadThisFile(const UpdateItem& item, DownloadContext& c, DownloadTransport& transport, bool notZip)
{
    const QString work = c.appData;
    const QString temp = work + kTemp;
    bool ftp = c.ftpLoggedIn;
    const auto fail = [&](const QString& why) {
        c.error = why;
        Remove(temp);
        return false;
    };
    for (;;) { // the restart point: FTP gave up, HTTP next
        c.tracking = 1;
        c.error.clear();
        const bool zipped = !item.zipFile.isEmpty() && item.zipFileSize > 0 && !item.zipurl.isEmpty() && !notZip;
        const QString address = zipped ? item.zipurl : item.url;
        const QString relative = item.folder + item.name;
        const QString archive = item.folder + item.zipFile;
        const QString fetchedName = zipped ? archive : relative;
        c.tracking = 2;
        if (!IsSafeRelativePath(relative) || item.name.contains(QLatin1Char('/')))
            return fail(QStringLiteral("The update names an unsafe path: ") + relative);
        // Only what the signed list names is fetched, and no more of it than
        // its line says: the update's answer is not signed.
        if (!c.manifest)
            return fail(QStringLiteral("There is no signed update list."));
        for (const QString& named : zipped ? QStringList {archive, relative} : QStringList {relative}) {
            if (!c.manifest->Find(named)) {
                c.refused = true;
                return fail(QStringLiteral("%1 is not in the signed update list.").arg(named));
            }
        }
        const qint64 expected = c.manifest->Find(fetchedName)->size;
        const qint32 chunks = ChunksInFile(expected);
        c.tracking = 3;
        if (chunks < 0)
            return fail(QStringLiteral("The update file is too large."));
        if (c.status)
            c.status(QStringLiteral("Downloading ") + item.folder + item.name + QStringLiteral("..."));
        cv::fs::MakeFolders(work);
        if (!Remove(temp))
            return fail(QStringLiteral("The working file could not be deleted: ") + temp);
        c.tracking = 4;
        for (int n = 1; n <= chunks; ++n) {
            // Chunk files an earlier run left behind are cleared; one that
            // cannot be is not trusted to be ignored, so the item fails.
            if (!Remove(ChunkFile(work, n)))
                return fail(QStringLiteral("A working file could not be deleted: ") + ChunkFile(work, n));
        }
        c.tracking = 5;
        bool fetched = false;
        bool wholeFile = true;
        // The SHA-256 of "update.temp" when it was taken as the bytes arrived.
        QByteArray streamed;
        bool durable = false; // "update.temp" is on the disk already
        if (!ftp && chunks > 1 && item.canUseChunks) {
            wholeFile = false;
            c.tracking = 8;
            // An archive is made durable as the file unpacked from it.
            ChunkJoin join(temp, !zipped);
            const bool joining = join.Open(c.error);
            int n = 1;
            for (; joining && n <= chunks; ++n) {
                c.tracking = 9;
                const qint64 want = std::min(kChunkSize, expected - qint64(n - 1) * kChunkSize);
                const qint64 before = join.Size();
                if (!transport.HttpStream(ChunkAddress(c.base, n, address), want,
                        [&join](const char* data, qint64 size) { return join.Append(data, size); })) {
                    if (join.WriteFailed())
                        c.error = QStringLiteral("The download of %1 could not be written.").arg(relative);
                    break;
                }
                c.tracking = 10;
                join.ChunkDone();
                c.bytesDownloaded += join.Size() - before;
                c.tracking = 11;
            }
            c.tracking = 12;
            fetched = joining && n > chunks && join.Finish(streamed, c.error);
            durable = fetched && !zipped;
            c.tracking = 13;
        } else if (ftp && !FtpRemotePath(address).isEmpty()) {
            c.tracking = 6;
            const bool got = transport.FtpGet(FtpRemotePath(address), temp, expected);
            c.tracking = 7;
            if (!got || cv::fs::Stat(temp).size != expected) {
                ftp = false;
                continue;
            }
            fetched = true;
        } else {
            c.tracking = 6;
            fetched = transport.HttpGet(address, temp, expected);
            c.tracking = 7;
        }
        c.tracking = 14;
        if (!fetched || !cv::fs::IsFile(temp))
            return fail(c.error.isEmpty() ? TransferFailure(fetchedName, transport.LastEnd()) : c.error);
        c.tracking = 15;
        if (const qint64 size = cv::fs::Stat(temp).size; size != expected)
            return fail(size < expected
                    ? QStringLiteral("%1 arrived shorter than the signed update list says.").arg(fetchedName)
                    : TransferFailure(fetchedName, cv::net::TransferEnd::TooLarge));
        if (zipped) {
            // Not a byte of an archive reaches the unpacker before the signed
            // list has vouched for it, and only the file the list names comes
            // out of it, no larger than its line says; that file is checked
            // again below.
            const ManifestEntry* line = c.manifest->Find(relative);
            QString archiveWhy;
            const bool archiveMatches = streamed.isEmpty()
                ? FileOnDiskMatches(*c.manifest, archive, temp, &archiveWhy)
                : DigestMatches(*c.manifest, archive, expected, streamed, &archiveWhy);
            if (!archiveMatches) {
                if (ftp) {
                    ftp = false;
                    continue;
                }
                c.refused = true;
                return fail(archiveWhy);
            }
            c.tracking = 17;
            if (c.status)
                c.status(QStringLiteral("Uncompressing ") + item.folder + item.name + QStringLiteral("..."));
            const QString unpacked = work + QStringLiteral("ziptemp/") + QStringLiteral("unpacked.temp");
            cv::fs::MakeFolders(work + QStringLiteral("ziptemp"));
            QString why;
            const bool ok = UnpackOneEntry(temp, item.name, line->size, unpacked, &why);
            Remove(temp);
            streamed.clear(); // "update.temp" is the unpacked file from here on
            if (!ok) {
                Remove(unpacked);
                if (ftp) {
                    ftp = false;
                    continue;
                }
                const QString text = QStringLiteral("\"DownloadThisFile\" -- Error downloading file: ") + item.name
                    + QStringLiteral("\r\n\r\n") + why + QStringLiteral(" (tracking #: 17)");
                if (c.message)
                    c.message(text);
                return fail(text);
            }
            if (!cv::fs::Rename(unpacked, temp).ok)
                return fail(QStringLiteral("The unpacked update could not be moved."));
        }
        QString why;
        const bool matches = streamed.isEmpty() ? FileOnDiskMatches(*c.manifest, relative, temp, &why)
                                                : DigestMatches(*c.manifest, relative, expected, streamed, &why);
        if (!matches) {
            // A file that arrived whole but is not what the list signs: the
            // server cannot be trusted with this update.
            c.refused = true;
            return fail(why);
        }
        if (!durable && !MakeDurable(temp))
            return fail(QStringLiteral("The download could not be written to the disk: ") + temp);
        const QString updates = work + QStringLiteral("Updates/");
        const QString target = updates + relative;
        c.tracking = 16;
        if (!Remove(target))
            return fail(QStringLiteral("The earlier download could not be deleted: ") + target);
        c.tracking = 17;
        cv::fs::MakeFolders(updates + item.folder);
        if (!cv::fs::Rename(temp, target).ok)
            return fail(QStringLiteral("The download could not be moved into place: ") + target);
        c.tracking = 18;
        c.placed << target;
        if (wholeFile)
            c.bytesDownloaded += expected;
        c.tracking = 19;
        // A verified document is opened with the desktop's opener; a program
        // or script is never run by opening it.
        if (item.launchAfterDownload && c.opened) {
            const cv::LaunchTarget kind = cv::ClassifyLaunchTarget(target);
            if (kind == cv::LaunchTarget::Document)
                c.opened(target);
        }
        return true;
    }
}

} // namespace freshen
