#pragma once

#include "FtpSession.h"

#include <QObject>

#include <functional>

// The never-shown holder of the update checker's FTP session: it keeps the
// login between transfers and hands the bytes of a running transfer to the
// update window's progress display.
class frmDartFTP final : public QObject {
    Q_OBJECT
public:
    using ProgressDisplay = std::function<void(qint64 theProgress, const QString& theMethod, bool force)>;

    explicit frmDartFTP(QObject* parent = nullptr);

    cv::net::FtpSession Ftp1;
    ProgressDisplay ShowProgress;

    // Fetches remotePath into localFile over the held login.
    cv::net::DownloadResult Get(const QString& remotePath, const QString& localFile);

private:
    void Ftp1_Progress(qint64 bytesTransferred);
};
