#pragma once

#include "DownloadFile.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstddef>

#include <curl/curl.h>

// What the downloads over every protocol share: the bytes go to
// "<target>.part", which replaces the target only once the whole answer has
// arrived; a size cap ends the transfer. Internal to this layer.
namespace cv::net::transfer {

void GlobalInit();

struct FileSink {
    QFile* file = nullptr;
    qint64 limit = 0;
    qint64 written = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

// libcurl's write callback over a FileSink; a short count aborts the transfer.
size_t Write(char* data, size_t size, size_t count, void* sink);

// Opens the partial file beside localFile; false with the reason in error.
bool OpenPartial(const QString& localFile, QFile& partial, QFileInfo& target, QString& error);

// After the transfer: when it went well the partial file replaces the
// target; else it is removed and the reason is given (transferError when the
// sink itself did not fail).
DownloadResult Finish(QFile& partial, const QFileInfo& target, bool transferred, const FileSink& sink,
                      const QString& transferError, long status);

bool IsLoopbackHost(const QString& host);

// The rules every HTTP transfer of this layer follows, set on a handle for
// one request to address: https (plain http only when loopbackHttp),
// redirects to https only, certificates and host names checked, a server
// error fails the transfer, the time limits of the options. message receives
// libcurl's reason.
void SetHttpOptions(
    CURL* curl, const QByteArray& address, bool loopbackHttp, const DownloadOptions& options, char* message);

// The progress of one transfer: handed to the caller's progress, and the
// transfer ended once no byte came for the options' stall time.
struct ProgressWatch {
    const DownloadOptions* options = nullptr;
    qint64 bytes = -1;
    std::chrono::steady_clock::time_point since;
    bool stalled = false;
};

// Installs libcurl's progress callback over the watch on the handle (or
// none when there is nothing to watch); StopWatching takes it off a handle
// that outlives the watch.
void WatchProgress(CURL* curl, ProgressWatch& watch);
void StopWatching(CURL* curl);

// How a transfer that libcurl ended with code ended; answerBegan: a status
// line had come.
TransferEnd EndOf(CURLcode code, bool tooLarge, bool stalled, bool answerBegan);

} // namespace cv::net::transfer
