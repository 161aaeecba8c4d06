#pragma once

#include "DownloadFile.h"

#include <QFile>
#include <QFileInfo>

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
// error fails the transfer. message receives libcurl's reason.
void SetHttpOptions(CURL* curl, const QByteArray& address, bool loopbackHttp, long timeoutSeconds, char* message);

} // namespace cv::net::transfer
