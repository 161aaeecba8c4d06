#pragma once

#include "DownloadFile.h"

#include <QString>

#include <functional>

// One FTP login, kept for the transfers that follow it, over libcurl.
// Outside a loopback host the whole session is protected by explicit TLS
// (AUTH TLS, certificates and host name checked): the password never
// travels in the clear, and a server that cannot do TLS is refused before
// it sees the user name. Fetched files arrive under a temporary name and
// replace the target only when whole.
namespace cv::net {

class FtpSession {
public:
    enum : int { Closed = 0, LoggedIn = 2 };

    struct Login {
        QString host; // a bare host name, optionally with ":port"
        QString user;
        QString password;
        long timeoutSeconds = 20;
    };

    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // 2 while a login is held, 0 otherwise.
    int State() const;

    // Connects and logs in; false (with the reason in error) on any failure.
    bool LogIn(const Login& login, QString* error = nullptr);
    void LogOut();

    // Fetches a path of the server ("/folder/file") into localFile. The
    // progress receives the bytes of this transfer so far.
    DownloadResult Get(const QString& remotePath, const QString& localFile,
                       const std::function<void(qint64 bytesSoFar)>& progress = {}, qint64 maxBytes
                       = DefaultMaxDownloadBytes);

    // True for 127.0.0.1, ::1 and localhost, the only hosts spoken to without TLS.
    static bool IsLoopbackHost(const QString& host);
    // The certificate authorities the sessions trust, from a PEM file, in
    // place of the system's; "" (the default) restores the system's. Tests
    // trust their own that way.
    static void SetTrustedAuthorities(const QString& pemFile);

private:
    void* m_curl = nullptr; // CURL*
    void* m_multi = nullptr; // CURLM*, whose connection (and login) the transfers reuse
    QString m_base; // "ftp://host/"
    Login m_login;
    bool m_loopback = false;
};

} // namespace cv::net
