/*
 * Runs GETs one after another on a single curl handle, made at the first Get and kept so that open
 * connections can be reused. Get sets the options, Receive hands each piece of the body to the
 * caller or stops the transfer, and StreamSink carries the reason back for Get to word the error.
 * A session serves one Get at a time, since handle and message buffer are shared between calls.
 */
#include "HttpSession.h"

#include "TransferFile.h"

#include <QUrl>

#include <curl/curl.h>

namespace cv::net {

// The message buffer lives beside the handle because libcurl keeps a pointer to it between calls.
struct HttpSession::Handle {
    CURL* curl = nullptr;
    char message[CURL_ERROR_SIZE] = {};
    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

namespace {

struct StreamSink {
    const HttpSession::Receiver* receive = nullptr;
    qint64 limit = 0;
    qint64 written = 0;
    bool tooLarge = false;
    bool refused = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<StreamSink*>(user);
    const auto n = static_cast<qint64>(size * count);
    // Tested before the receiver sees the piece: with a limit of 100 and 90 written, 10 more bytes
    // pass, while 20 are refused whole.
    if (sink->written + n > sink->limit) {
        sink->tooLarge = true;
        return 0; // aborts the transfer
    }
    if (!(*sink->receive)(data, n)) {
        // Tells the receiver's refusal from the size limit; to libcurl both are the same write
        // error.
        sink->refused = true;
        return 0;
    }
    sink->written += n;
    return static_cast<size_t>(n);
}

// Large reads: fewer calls into the receiver for a large body.
constexpr long kReceiveBuffer = 256 * 1024;

} // namespace

HttpSession::HttpSession() : m_handle(std::make_unique<Handle>()) {}

// Defined here, where Handle is complete, as the unique_ptr needs to delete it.
HttpSession::~HttpSession() = default;

DownloadResult HttpSession::Get(const QString& url, const Receiver& receive, const DownloadOptions& options)
{
    DownloadResult result;
    if (!IsAllowedAddress(url)) {
        result.error = QStringLiteral("The address is not a secure (https) address.");
        return result;
    }
    transfer::GlobalInit();
    if (!m_handle->curl)
        m_handle->curl = curl_easy_init();
    CURL* curl = m_handle->curl;
    if (!curl) {
        result.error = QStringLiteral("The network library could not start.");
        return result;
    }
    const bool loopbackHttp = QUrl(url.trimmed()).scheme().toLower() == QLatin1String("http");
    const QByteArray address = url.trimmed().toUtf8();
    StreamSink sink {&receive, options.maxBytes};
    // Without this a failure that writes no message could show the previous request's text.
    m_handle->message[0] = '\0';
    transfer::SetHttpOptions(curl, address, loopbackHttp, options, m_handle->message);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    transfer::ProgressWatch watch {&options};
    transfer::WatchProgress(curl, watch);
    const CURLcode code = curl_easy_perform(curl);
    // The handle outlives this call's options and sink.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    transfer::StopWatching(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    result.end = transfer::EndOf(code, sink.tooLarge, watch.stalled, status != 0);
    if (code == CURLE_OK) {
        result.ok = true;
        return result;
    }
    // The sink's own reasons come before curl's code, which would only speak of a failed write.
    if (sink.tooLarge)
        result.error = QStringLiteral("The download is larger than allowed.");
    else if (sink.refused)
        result.error = QStringLiteral("The download could not be written.");
    else if (watch.stalled)
        result.error = QStringLiteral("No byte came for %1 seconds.").arg(options.stallSeconds);
    else if (code == CURLE_ABORTED_BY_CALLBACK)
        result.error = QStringLiteral("The download was canceled.");
    else
        result.error = QString::fromUtf8(m_handle->message[0] ? m_handle->message : curl_easy_strerror(code));
    return result;
}

} // namespace cv::net
