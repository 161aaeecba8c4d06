/*
 * Relays the byte count of a running transfer to ShowProgress, and skips an unset one because
 * calling an empty std::function throws.
 */
#include "frmDartFTP.h"

frmDartFTP::frmDartFTP(QObject* parent) : QObject(parent)
{
}

cv::net::DownloadResult frmDartFTP::Get(const QString& remotePath, const QString& localFile)
{
    return Ftp1.Get(remotePath, localFile, [this](qint64 done) { Ftp1_Progress(done); });
}

void frmDartFTP::Ftp1_Progress(qint64 bytesTransferred)
{
    if (ShowProgress)
        ShowProgress(bytesTransferred, QStringLiteral("FTP"), false);
}
