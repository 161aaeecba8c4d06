/*
 * Performs one blocking GET through libcurl and collects the answer in a buffer of limited size.
 * While curl_easy_perform runs, curl hands each piece of the body to Write, which reports an
 * overflow back through the shared Sink. The result holds either a status and a body, or no body
 * and an error text. An HTTP error such as 404 still counts as answered, so callers must look at
 * the status themselves.
 */
#include "HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace sx {

namespace {

// Lives on the stack of HttpGet and points into its result, so it is valid only for the duration
// of the transfer.
struct Sink {
    QByteArray* body;
    qint64 limit;
    bool tooLarge = false;
};

size_t Write(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never grows past the limit. With a limit of 10 and 8
    // bytes held, a piece of 2 fits and a piece of 3 is refused.
    if (sink->body->size() + static_cast<qint64>(n) > sink->limit) {
        sink->tooLarge = true;
        return 0; // aborts the transfer
    }
    sink->body->append(data, static_cast<qsizetype>(n));
    return n;
}

void GlobalInit()
{
    // The global setup must not run twice at once when several threads make their first request
    // together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpResult HttpGet(const QString& url, qint64 maxBytes, long timeoutSeconds)
{
    HttpResult result;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("The network library could not start.");
        return result;
    }
    const QByteArray address = url.trimmed().toUtf8();
    Sink sink {&result.body, maxBytes};
    // Starts out zeroed, so an empty first character later means that curl left no detailed
    // message.
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which would be a problem in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "StirpexLite/1.09");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        result.answered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    } else {
        // Pieces received before the failure are dropped, so nobody takes half a file for a whole
        // one.
        result.body.clear();
        result.error = sink.tooLarge ? QStringLiteral("The answer is too large.")
                                     : QString::fromUtf8(message[0] ? message : curl_easy_strerror(code));
    }
    curl_easy_cleanup(curl);
    return result;
}

} // namespace sx
