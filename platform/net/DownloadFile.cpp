/*
 * Fetches one address into a local file in a single blocking call. The address is checked before
 * disk or network is touched; then the partial file is opened, a curl handle is set up, run and
 * released, and transfer::Finish makes the result. The sink, the watch and the message buffer live
 * on the stack, which suffices because the handle is gone before they are.
 */
#include "DownloadFile.h"

#include "TransferFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace cv::net {

bool IsAllowedAddress(const QString& url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && transfer::IsLoopbackHost(address.host()));
}

DownloadResult DownloadFile(const QString& url, const QString& localFile, const DownloadOptions& options)
{
    DownloadResult result;
    if (!IsAllowedAddress(url)) {
        result.error = QStringLiteral("The address is not a secure (https) address.");
        return result;
    }
    QFile file;
    QFileInfo target;
    if (!transfer::OpenPartial(localFile, file, target, result.error))
        return result;
    transfer::GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        // The partial file is already open here, so this way out has to delete it.
        file.close();
        file.remove();
        result.error = QStringLiteral("The network library could not start.");
        return result;
    }
    const bool loopbackHttp = QUrl(url.trimmed()).scheme().toLower() == QLatin1String("http");
    const QByteArray address = url.trimmed().toUtf8();
    transfer::FileSink sink {&file, options.maxBytes};
    char message[CURL_ERROR_SIZE] = {};
    transfer::SetHttpOptions(curl, address, loopbackHttp, options, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &transfer::Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    transfer::ProgressWatch watch {&options};
    transfer::WatchProgress(curl, watch);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // The stall is asked about first, so that it is not reported as a cancel by the caller.
    const QString why = watch.stalled       ? QStringLiteral("No byte came for %1 seconds.").arg(options.stallSeconds)
        : code == CURLE_ABORTED_BY_CALLBACK ? QStringLiteral("The download was canceled.")
                                            : QString::fromUtf8(message[0] ? message : curl_easy_strerror(code));
    result = transfer::Finish(file, target, code == CURLE_OK, sink, why, status);
    // If curl succeeded but Finish did not, the end that Finish set is kept; curl's code would say
    // nothing about that failure.
    if (!result.ok && code != CURLE_OK)
        result.end = transfer::EndOf(code, sink.tooLarge, watch.stalled, status != 0);
    return result;
}

} // namespace cv::net
