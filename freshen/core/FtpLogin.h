#pragma once

#include <QString>

namespace cv::net {
class FtpSession;
}

// The FTP fall-back of the update checker: its account and the login at the
// start of a check. Nothing of it is built in: without an FTP host setting
// FTP is never tried.
namespace freshen {

struct FtpAccount {
    QString host; // "ftp.example.org" or "host:port"
    QString domain; // what the user name carries after its "@"
    QString connectWord;
    QString password;

    bool IsSet() const { return !host.trimmed().isEmpty(); }
    QString UserName() const { return connectWord + QLatin1Char('@') + domain; }
};

// "FTPHost", "FTPDomain" (the host name when unset) and "ConnectWord" of the
// settings' "Update" section, each else the installation's "install.ini"
// [Update] value of that name; the password is the protected setting
// "FTP Password" of "Update" and nothing else.
FtpAccount ReadFtpAccount(const QString& installIniPath);

// The login at the start of a check: a login still held is logged out
// first. False, without any message, on any failure and when no host is set.
bool TryFTP(cv::net::FtpSession& ftp, const FtpAccount& account);

// An item's path on the FTP server: "/" and what follows the first
// "/Kinvale/" of its address (in any case); "" when the address has none.
QString FtpRemotePath(const QString& address);

} // namespace freshen
