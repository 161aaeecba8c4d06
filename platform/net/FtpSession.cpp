/*
 * Holds one FTP login over a pair of libcurl handles. LogIn checks the host, connects without
 * fetching anything and stores the handles only on success, so a set m_curl means logged in. Get
 * then runs each file on the same pair, which lets libcurl reuse the connection, and LogOut frees
 * both. The options are set afresh for every transfer from the stored login, and pointers to a
 * call's own buffers are taken out of the handle before the call returns.
 */
#include "FtpSession.h"

#include "TransferFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace cv::net {

namespace {

// Passes on the bytes received so far, the second of libcurl's four counters. The function behind
// user must not be empty, so Get installs this only when it has one. Returning 0 lets the transfer
// go on; a progress function cannot cancel it.
int Progress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t)
{
    const auto* progress = static_cast<const std::function<void(qint64)>*>(user);
    (*progress)(static_cast<qint64>(now));
    return 0;
}

// A host name as the FTP host setting holds it: no scheme, user, path or
// blank, so that it can only ever name a server.
QString BaseAddress(const QString& host)
{
    const QString h = host.trimmed();
    if (h.isEmpty())
        return QString();
    for (const QChar c : h) {
        if (c.unicode() <= 32 || c == QLatin1Char('/') || c == QLatin1Char('@') || c == QLatin1Char('\\')
            || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return QString();
    }
    const QUrl url(QStringLiteral("ftp://") + h + QLatin1Char('/'), QUrl::StrictMode);
    // Parsed back as a check on the characters let through above: what was put together must still
    // be only a host, with an optional port, and the path "/".
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.path() != QLatin1String("/"))
        return QString();
    return url.toString(QUrl::FullyEncoded);
}

// An FTP path ends up in commands of the protocol: a line break or NUL in it
// could add commands of its own.
bool IsSafeRemotePath(const QString& path)
{
    // "/" alone names no file, so at least one more character is required.
    if (!path.startsWith(QLatin1Char('/')) || path.size() < 2)
        return false;
    for (const QChar c : path) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

// One value shared by all sessions of the process. It is returned by reference because
// SetTrustedAuthorities writes through it and CommonOptions reads it.
QString& TrustedAuthorities()
{
    static QString file;
    return file;
}

// Used by LogIn and by every Get with the same login, since libcurl reuses a connection only for
// matching credentials. The message buffer is not copied: it must live until the transfer is over,
// and the caller has to unset it afterwards if the handle lives on.
void CommonOptions(CURL* curl, const FtpSession::Login& login, bool loopback, char* message)
{
    if (!TrustedAuthorities().isEmpty()) {
        const QByteArray pem = QFile::encodeName(TrustedAuthorities());
        curl_easy_setopt(curl, CURLOPT_CAINFO, pem.constData()); // copied by libcurl
    }
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData()); // copied by libcurl
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // CURLUSESSL_ALL makes the transfer fail where TLS cannot be had; the weaker "try" setting
    // would go on in plain text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, loopback ? static_cast<long>(CURLUSESSL_NONE)
                                                     : static_cast<long>(CURLUSESSL_ALL));
    // The first option checks the certificate's chain, the second, at 2, that it was issued for
    // this host. Each leaves a gap without the other.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its time-outs, which is needed in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Limits connecting and each wait for a server's reply, not the whole transfer, so a large
    // file may take longer than timeoutSeconds.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, login.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, login.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
}

// libcurl may leave the buffer empty; the general text for the code then stands in. Get calls this
// whatever the outcome, so it must cope with CURLE_OK too.
QString ErrorText(CURLcode code, const char* message)
{
    if (code == CURLE_USE_SSL_FAILED)
        return QStringLiteral("The update server does not offer a protected (TLS) connection.");
    if (code == CURLE_LOGIN_DENIED)
        return QStringLiteral("The update server refused the login.");
    return QString::fromUtf8(message[0] ? message : curl_easy_strerror(code));
}

// Runs one transfer of the session's handle on the session's own multi
// handle, which keeps the logged-in connection between transfers. The
// transfer is driven at least every 100 ms, not only when a socket it waits
// on stirs: libcurl 7.88 can leave the TLS handshake of a passive data
// connection unsent while it waits for the server, which says nothing until
// that handshake, and the transfer then ends in a time-out.
CURLcode PerformDriven(CURLM* multi, CURL* curl)
{
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    // Stays a failure unless a finished message says otherwise, so leaving the loop on a multi
    // error is never taken for success.
    CURLcode result = CURLE_FAILED_INIT;
    int running = 1;
    for (;;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running == 0) {
            int left = 0;
            // The result has to be read before the handle is removed below, because removal
            // discards its message.
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg == CURLMSG_DONE && m->easy_handle == curl)
                    result = m->data.result;
            }
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, 100, nullptr) != CURLM_OK)
            break;
    }
    // Detaches the handle so the next transfer can add it again. The connection stays with the
    // multi handle.
    curl_multi_remove_handle(multi, curl);
    return result;
}

} // namespace

FtpSession::FtpSession() = default;

FtpSession::~FtpSession()
{
    LogOut();
}

int FtpSession::State() const
{
    return m_curl ? LoggedIn : Closed;
}

void FtpSession::SetTrustedAuthorities(const QString& pemFile)
{
    TrustedAuthorities() = pemFile;
}

bool FtpSession::IsLoopbackHost(const QString& host)
{
    // Takes off brackets and port before comparing: "[::1]:21" becomes "::1" and "localhost:2121"
    // becomes "localhost". A bare "::1" has more than one colon and is left whole. An opening
    // bracket without a closing one gives an empty host.
    QString h = host.trimmed();
    if (h.startsWith(QLatin1Char('['))) {
        const qsizetype close = h.indexOf(QLatin1Char(']'));
        h = close > 0 ? h.mid(1, close - 1) : QString();
    } else if (h.count(QLatin1Char(':')) == 1) {
        h = h.left(h.indexOf(QLatin1Char(':')));
    }
    return transfer::IsLoopbackHost(h);
}

bool FtpSession::LogIn(const Login& login, QString* error)
{
    // Ends an earlier login first, so a failed attempt, even one with a bad host, leaves the
    // session closed and not on the old server.
    LogOut();
    const QString base = BaseAddress(login.host);
    if (base.isEmpty()) {
        if (error)
            *error = QStringLiteral("The FTP host setting is not a host name.");
        return false;
    }
    transfer::GlobalInit();
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!curl || !multi) {
        if (error)
            *error = QStringLiteral("The network library could not start.");
        // One of the two may exist without the other; libcurl's cleanup calls accept null.
        curl_easy_cleanup(curl);
        curl_multi_cleanup(multi);
        return false;
    }
    const bool loopback = IsLoopbackHost(login.host);
    char message[CURL_ERROR_SIZE] = {};
    CommonOptions(curl, login, loopback, message);
    const QByteArray url = base.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L); // log in, transfer nothing
    const CURLcode code = PerformDriven(multi, curl);
    if (code != CURLE_OK) {
        if (error)
            *error = ErrorText(code, message);
        curl_easy_cleanup(curl);
        curl_multi_cleanup(multi);
        return false;
    }
    // The buffer is on this function's stack and the handle is kept, so the pointer must not stay
    // in it.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    m_curl = curl;
    m_multi = multi;
    m_base = base;
    m_login = login;
    m_loopback = loopback;
    return true;
}

void FtpSession::LogOut()
{
    // The easy handle goes before the multi handle, the order libcurl asks for. Both are set
    // together in LogIn, so testing one is enough.
    if (m_curl) {
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
        // The multi handle holds the logged-in connection and says QUIT on it.
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
        m_curl = nullptr;
        m_multi = nullptr;
    }
    // Outside the test above, so the stored login and its password are dropped in any case.
    m_login = Login();
    m_base.clear();
}

DownloadResult FtpSession::Get(const QString& remotePath, const QString& localFile,
                               const std::function<void(qint64)>& progress, qint64 maxBytes)
{
    DownloadResult result;
    if (!m_curl) {
        result.error = QStringLiteral("Not logged in to the update server.");
        return result;
    }
    // Checked before OpenPartial, so a refused path leaves the disk untouched.
    if (!IsSafeRemotePath(remotePath)) {
        result.error = QStringLiteral("The file's path on the update server is not valid.");
        return result;
    }
    QFile file;
    QFileInfo target;
    if (!transfer::OpenPartial(localFile, file, target, result.error))
        return result;
    auto* curl = static_cast<CURL*>(m_curl);
    QUrl address(m_base);
    // The path is taken literally: a "%" in a file name is encoded as "%25", and "?" or "#" stays
    // part of the name.
    address.setPath(remotePath, QUrl::DecodedMode);
    const QByteArray url = address.toEncoded();
    transfer::FileSink sink {&file, maxBytes};
    char message[CURL_ERROR_SIZE] = {};
    CommonOptions(curl, m_login, m_loopback, message);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L); // a transfer again, after the login's none
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &transfer::Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (progress) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        // Only the address of the caller's function is stored, which holds because the transfer
        // ends before Get returns.
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    } else {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    }
    const CURLcode code = PerformDriven(static_cast<CURLM*>(m_multi), curl);
    // The handle outlives this call, but message, sink and progress do not. With progress switched
    // off, the old function pointer is not used by the next transfer.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return transfer::Finish(file, target, code == CURLE_OK, sink, ErrorText(code, message), status);
}

} // namespace cv::net
