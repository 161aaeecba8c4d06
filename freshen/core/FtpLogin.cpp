#include "FtpLogin.h"

#include "FtpSession.h"
#include "SettingsStore.h"

#include <QFile>
#include <QSettings>

namespace freshen {

namespace {
const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Update");

QString Setting(const QString& key, const QString& installIniPath)
{
    QString value = cv::Settings().read(kApp, kSection, key).value_or(QString()).trimmed();
    if (value.isEmpty() && QFile::exists(installIniPath)) {
        const QSettings ini(installIniPath, QSettings::IniFormat);
        value = ini.value(kSection + QLatin1Char('/') + key).toString().trimmed();
    }
    return value;
}

QString HostName(const QString& host)
{
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon > 0 && host.count(QLatin1Char(':')) == 1 ? host.left(colon) : host;
}
} // namespace

FtpAccount ReadFtpAccount(const QString& installIniPath)
{
    FtpAccount account;
    account.host = Setting(QStringLiteral("FTPHost"), installIniPath);
    account.domain = Setting(QStringLiteral("FTPDomain"), installIniPath);
    if (account.domain.isEmpty())
        account.domain = HostName(account.host);
    account.connectWord = Setting(QStringLiteral("ConnectWord"), installIniPath);
    account.password = cv::Settings().readSecret(kApp, kSection, QStringLiteral("FTP Password")).value_or(QString());
    return account;
}

bool TryFTP(cv::net::FtpSession& ftp, const FtpAccount& account)
{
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
