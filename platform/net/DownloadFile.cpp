#include "DownloadFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace cv::net {

namespace {

struct Sink {
    QFile* file;
    qint64 limit;
    qint64 written = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t Write(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const auto n = static_cast<qint64>(size * count);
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

int Progress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto* options = static_cast<const DownloadOptions*>(user);
    return options->progress(static_cast<qint64>(now)) ? 0 : 1;
}

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsLoopbackHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsAllowedAddress(const QString& url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("https") || (scheme == QLatin1String("http") && IsLoopbackHost(address.host()));
}

DownloadResult DownloadFile(const QString& url, const QString& localFile, const DownloadOptions& options)
{
    DownloadResult result;
    if (!IsAllowedAddress(url)) {
        result.error = QStringLiteral("The address is not a secure (https) address.");
        return result;
    }
    const QFileInfo target(localFile);
    if (localFile.isEmpty() || !target.absoluteDir().exists()) {
        result.error = QStringLiteral("The folder for the download does not exist.");
        return result;
    }
    const QString partial = target.absoluteFilePath() + QStringLiteral(".part");
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.error = QStringLiteral("The download could not be written: ") + file.errorString();
        return result;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        file.close();
        file.remove();
        result.error = QStringLiteral("The network library could not start.");
        return result;
    }
    const bool loopbackHttp = QUrl(url.trimmed()).scheme().toLower() == QLatin1String("http");
    const QByteArray address = url.trimmed().toUtf8();
    Sink sink {&file, options.maxBytes};
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, loopbackHttp ? "http" : "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Freshen/1.0");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    if (options.progress) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &options);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);
    const bool flushed = file.flush();
    file.close();
    if (code != CURLE_OK || !flushed) {
        file.remove();
        if (sink.tooLarge)
            result.error = QStringLiteral("The download is larger than allowed.");
        else if (sink.writeFailed || !flushed)
            result.error = QStringLiteral("The download could not be written: ") + file.errorString();
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            result.error = QStringLiteral("The download was canceled.");
        else
            result.error = QString::fromUtf8(message[0] ? message : curl_easy_strerror(code));
        return result;
    }
    QFile::remove(target.absoluteFilePath());
    if (!file.rename(target.absoluteFilePath())) {
        file.remove();
        result.error = QStringLiteral("The download could not be put in place: ") + file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace cv::net
