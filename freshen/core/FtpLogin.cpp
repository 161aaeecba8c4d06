/*
 * Gathers the FTP account from the settings, logs a session in with it and maps an item's web
 * address to a server path.
 */
#include "FtpLogin.h"

#include "FtpSession.h"
#include "SettingsStore.h"
#include "UpdateCheck.h"

namespace freshen {

namespace {
const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Update");

QString HostName(const QString& host)
{
    // Only a single colon counts as a port separator: "ftp.example.org:2121" gives
    // "ftp.example.org", while an IPv6 address with several colons comes back whole.
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon > 0 && host.count(QLatin1Char(':')) == 1 ? host.left(colon) : host;
}
} // namespace

FtpAccount ReadFtpAccount(const QString& installIniPath)
{
    FtpAccount account;
    account.host = UpdateSetting(QStringLiteral("FTPHost"), installIniPath);
    account.domain = UpdateSetting(QStringLiteral("FTPDomain"), installIniPath);
    if (account.domain.isEmpty())
        account.domain = HostName(account.host);
    account.connectWord = UpdateSetting(QStringLiteral("ConnectWord"), installIniPath);
    account.password = cv::Settings().readSecret(kApp, kSection, QStringLiteral("FTP Password")).value_or(QString());
    return account;
}

bool TryFTP(cv::net::FtpSession& ftp, const FtpAccount& account)
{
    // This precedes the account test, so a held login ends even when no host is set.
    if (ftp.State() == cv::net::FtpSession::LoggedIn)
        ftp.LogOut();
    if (!account.IsSet())
        return false;
    return ftp.LogIn({account.host, account.UserName(), account.password});
}

QString FtpRemotePath(const QString& address)
{
    static const QString marker = QStringLiteral("/Kinvale/");
    const qsizetype at = address.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    return QLatin1Char('/') + address.mid(at + marker.size());
}

} // namespace freshen
