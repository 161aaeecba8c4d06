#pragma once

#include <QString>

#include <functional>

// One download into a file, blocking. Only https is spoken, and plain http
// to a loopback host (tests); redirects may lead to https only.
// Certificates and host names are checked. The bytes go to a temporary
// name beside the target, which is renamed over the target only once the
// whole answer has arrived, so a broken transfer never leaves half a file
// under the real name.
namespace cv::net {

// How a transfer ended, where the caller can tell its user more than the
// error's text does.
enum class TransferEnd {
    Whole, // the whole answer arrived
    TooLarge, // the answer went on past maxBytes
    Cut, // the connection ended before the answer it had begun was whole
    Stalled, // the answer had begun, then no byte came for stallSeconds (or the time ran out)
    Failed, // anything else: no answer, a server error, a stop by the caller, the disk
};

struct DownloadResult {
    bool ok = false; // the file now holds the whole answer
    TransferEnd end = TransferEnd::Failed;
    long status = 0; // the HTTP status, when there was one
    QString error; // why not, for the user
};

constexpr qint64 DefaultMaxDownloadBytes = 512LL * 1024 * 1024;

struct DownloadOptions {
    qint64 maxBytes = DefaultMaxDownloadBytes;
    long timeoutSeconds = 120; // the whole transfer; 0: no limit
    // No byte for this long ends the transfer; 0: only timeoutSeconds does.
    long stallSeconds = 0;
    // Bytes so far; answering false aborts the transfer.
    std::function<bool(qint64 bytesSoFar)> progress;
};

// True for https addresses and for http ones to 127.0.0.1, ::1 or localhost.
bool IsAllowedAddress(const QString& url);

DownloadResult DownloadFile(const QString& url, const QString& localFile, const DownloadOptions& options = {});

} // namespace cv::net
