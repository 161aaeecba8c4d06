#pragma once

#include "DownloadFile.h"
#include "UpdateList.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace cv::net {
class FtpSession;
class HttpSession;
}

// How one offered item gets from the update server into the Updates folder:
// in 1 MiB chunks through the server's chunk script, whole over HTTPS, or
// whole over the FTP fall-back; and it lands there only when the signed
// update list names it with its size and SHA-256.
namespace freshen {

struct Manifest;

inline constexpr qint64 kChunkSize = 1048576;

// The number of chunks of a file; -500 stands for 1 MiB chunks. 0 for a
// size of 0 or less; -1 when the count does not fit 16 bits.
qint32 ChunksInFile(qint64 totalFileSize, qint64 theChunk = -500);

// The chunk script's address of chunk n (from 1) of the item at address: its
// path on the server (the address without the base address), percent-encoded.
QString ChunkAddress(const QString& base, int n, const QString& itemAddress);

// Takes the next bytes of an answer as they arrive; false stops the transfer.
using ByteReceiver = std::function<bool(const char* data, qint64 size)>;

// The transfers a download uses. Each writes at most maxBytes and leaves
// the file only when the whole answer arrived; HttpStream hands the answer
// over as it arrives and is true only when all of it went to receive.
class DownloadTransport {
public:
    virtual ~DownloadTransport() = default;
    virtual bool HttpGet(const QString& url, const QString& localFile, qint64 maxBytes) = 0;
    virtual bool HttpStream(const QString& url, qint64 maxBytes, const ByteReceiver& receive) = 0;
    virtual bool FtpGet(const QString& remotePath, const QString& localFile, qint64 maxBytes) = 0;
    // How the last transfer ended, as far as the transport can tell.
    virtual cv::net::TransferEnd LastEnd() const { return cv::net::TransferEnd::Failed; }
};

// A transfer from which no byte came for this long has stalled; it is given
// up (the whole transfer has no time limit, a large file on a slow line
// takes what it takes).
inline constexpr long kStallSeconds = 60;

// Over platform/net: HTTPS (http to loopback only) and an FTP session that
// is already logged in (nullptr: none). progress gets the bytes of the
// running transfer and the method; answering false aborts it (Cancel).
class NetTransport final : public DownloadTransport {
public:
    using Progress = std::function<bool(qint64 bytes, const QString& method)>;
    explicit NetTransport(
        cv::net::FtpSession* ftp = nullptr, Progress progress = {}, long stallSeconds = kStallSeconds);
    ~NetTransport() override;
    bool HttpGet(const QString& url, const QString& localFile, qint64 maxBytes) override;
    // Over one session kept for every chunk of every item.
    bool HttpStream(const QString& url, qint64 maxBytes, const ByteReceiver& receive) override;
    bool FtpGet(const QString& remotePath, const QString& localFile, qint64 maxBytes) override;
    cv::net::TransferEnd LastEnd() const override { return m_lastEnd; }

private:
    cv::net::DownloadOptions Options(qint64 maxBytes) const;

    cv::net::FtpSession* m_ftp;
    Progress m_progress;
    long m_stallSeconds;
    cv::net::TransferEnd m_lastEnd = cv::net::TransferEnd::Failed;
    std::unique_ptr<cv::net::HttpSession> m_session;
};

struct DownloadContext {
    QString appData; // the working folder, ending with "/"
    QString base; // the update base address
    bool ftpLoggedIn = false;
    const Manifest* manifest = nullptr; // the verified update list; none: nothing lands
    qint64 bytesDownloaded = 0;
    int tracking = 0; // the stage reached (see DownloadThisFile)
    QString error; // why the last item failed, naming its file
    // The file is not in the signed list, or came whole but with other
    // bytes: the server cannot be trusted with this update. (Any failed item
    // refuses the whole update; this tells the kind.)
    bool refused = false;
    QStringList placed; // the files this run put into the Updates folder
    std::function<void(const QString&)> status; // "Downloading ..." texts
    std::function<void(const QString& path)> opened; // a verified file opened after its download
    std::function<void(const QString& text)> message; // a box for the failures a user is told of
};

// Fetches the item into appData + "Updates/" + folder + name. True when it
// waits there, verified: it must arrive exactly as its line of the signed
// list says (that line's size caps the transfer, whatever the update's
// answer claims); error then names the file and how it fell short. Stages for tracking: 1 start, 3 chunks counted, 5
// transport chosen, 6-7 whole download, 8-13 chunks, 14-15 checks, 16 old
// download removed, 17 moved, 19 done.
bool DownloadThisFile(const UpdateItem& item, DownloadContext& context, DownloadTransport& transport,
    bool notZip = false);

} // namespace freshen
