/*
 * Carries the bytes libcurl delivers into a file and decides afterwards whether that file may take
 * its final name. OpenPartial has to succeed before the transfer starts; Write then fills the sink
 * piece by piece, and the sink's flags later tell Finish why a transfer stopped. SetHttpOptions
 * and WatchProgress prepare the handle, and EndOf turns libcurl's code plus those flags into a
 * TransferEnd.
 */
#include "TransferFile.h"

#include <QDir>

#include <curl/curl.h>

#include <mutex>

namespace cv::net::transfer {

void GlobalInit()
{
    // Several threads may ask for the setup at once: one runs it and the others wait until it is
    // done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Write(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<FileSink*>(user);
    const auto n = static_cast<qint64>(size * count);
    // The cap is tested before writing, so the file never grows past it: with a limit of 1000 and
    // 900 written, a piece of 200 is refused whole.
    if (sink->written + n > sink->limit) {
        sink->tooLarge = true;
        return 0; // aborts the transfer
    }
    if (sink->file->write(data, n) != n) {
        sink->writeFailed = true;
        return 0;
    }
    sink->written += n;
    return static_cast<size_t>(n);
}

bool OpenPartial(const QString& localFile, QFile& partial, QFileInfo& target, QString& error)
{
    target = QFileInfo(localFile);
    if (localFile.isEmpty() || !target.absoluteDir().exists()) {
        error = QStringLiteral("The folder for the download does not exist.");
        return false;
    }
    partial.setFileName(target.absoluteFilePath() + QStringLiteral(".part"));
    if (!partial.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("The download could not be written: ") + partial.errorString();
        return false;
    }
    return true;
}

DownloadResult Finish(QFile& partial, const QFileInfo& target, bool transferred, const FileSink& sink,
                      const QString& transferError, long status)
{
    DownloadResult result;
    result.status = status;
    // Buffered bytes can still fail to reach the disk here, so a failed flush counts as a failed
    // download.
    const bool flushed = partial.flush();
    partial.close();
    if (!transferred || !flushed) {
        partial.remove();
        if (sink.tooLarge)
            result.error = QStringLiteral("The download is larger than allowed.");
        else if (sink.writeFailed || !flushed)
            result.error = QStringLiteral("The download could not be written: ") + partial.errorString();
        else
            result.error = transferError;
        return result;
    }
    // QFile::rename does not overwrite an existing file, so the old target has to go first.
    QFile::remove(target.absoluteFilePath());
    if (!partial.rename(target.absoluteFilePath())) {
        partial.remove();
        result.error = QStringLiteral("The download could not be put in place: ") + partial.errorString();
        return result;
    }
    result.ok = true;
    result.end = TransferEnd::Whole;
    return result;
}

void SetHttpOptions(
    CURL* curl, const QByteArray& address, bool loopbackHttp, const DownloadOptions& options, char* message)
{
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, loopbackHttp ? "http" : "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Freshen/1.0");
    // libcurl keeps this pointer, not a copy: the buffer needs CURL_ERROR_SIZE bytes and must stay
    // alive while the handle uses it.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
}

namespace {
// A nonzero result makes libcurl abort the transfer. Only the stall branch sets stalled, which
// lets EndOf tell a stall from a cancel by the caller.
int Watch(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
    auto* watch = static_cast<ProgressWatch*>(user);
    const DownloadOptions& options = *watch->options;
    if (options.progress && !options.progress(static_cast<qint64>(now)))
        return 1;
    if (options.stallSeconds <= 0)
        return 0;
    // libcurl calls at least once a second while nothing comes.
    const auto clock = std::chrono::steady_clock::now();
    if (qint64(now) != watch->bytes) {
        watch->bytes = qint64(now);
        watch->since = clock;
    } else if (clock - watch->since >= std::chrono::seconds(options.stallSeconds)) {
        watch->stalled = true;
        return 1;
    }
    return 0;
}
} // namespace

void WatchProgress(CURL* curl, ProgressWatch& watch)
{
    // A reused handle may still carry the callback of an earlier request, so having nothing to
    // watch means switching it off.
    if (!watch.options->progress && watch.options->stallSeconds <= 0) {
        StopWatching(curl);
        return;
    }
    // Counting from 0 and from now makes the wait for the first byte part of the stall time.
    watch.bytes = 0;
    watch.since = std::chrono::steady_clock::now();
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Watch);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

void StopWatching(CURL* curl)
{
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
}

// The order of the tests matters. The sink's refusal and the watch's abort reach libcurl as
// general write and callback errors, so the flags are asked before the code. Before a status line
// has come, even a timeout is Failed, not Stalled.
TransferEnd EndOf(CURLcode code, bool tooLarge, bool stalled, bool answerBegan)
{
    if (code == CURLE_OK)
        return TransferEnd::Whole;
    if (tooLarge)
        return TransferEnd::TooLarge;
    if (!answerBegan)
        return TransferEnd::Failed;
    if (stalled || code == CURLE_OPERATION_TIMEDOUT)
        return TransferEnd::Stalled;
    if (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR)
        return TransferEnd::Cut;
    return TransferEnd::Failed;
}

bool IsLoopbackHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

} // namespace cv::net::transfer
