#pragma once

#include "DiscBurner.h"

#include <QHash>
#include <QMutex>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The burner over libburn. The drives are scanned on the burner's drive
// thread (letters from "E" in the order of their device addresses); the
// medium of the chosen drive is looked at there too and kept in a cache that
// the queries read, so no caller ever waits on a drive. A data disc is made
// into an ISO image by libisofs and a UDF disc by genisoimage, each written
// by libburn; a Video CD's bin/cue is written by cdrdao (libburn takes no
// Mode 2 cue sheet). With verifying on, the written data is read back from
// the drive and compared with the image. File-backed "stdio:" drives can be
// added in place of a real one.
namespace cv {

class LibburnDiscBurner final : public DiscBurner {
    Q_OBJECT
public:
    // scanSystemDrives: look for the machine's drives (false in tests).
    explicit LibburnDiscBurner(bool scanSystemDrives = true, QObject* parent = nullptr);
    ~LibburnDiscBurner() override;

    // Adds the file as a drive ("stdio:" + path); returns its letter, or ""
    // when libburn would not take it. Waits for the drive thread.
    QString AddPseudoDrive(const QString& path);
    // Waits until the drive thread has done what it was asked (tests).
    void WaitForDriveThread();
    // Called on the burn's worker thread after the write and before the
    // read-back of a verified burn, with the drive's address.
    void SetAfterWrite(std::function<void(const QString& address)> hook) { m_afterWrite = std::move(hook); }

    int DeviceCount() override;
    QString DeviceName(int index) override;
    void SetDevice(const QString& letter) override;
    qint32 GetDeviceCapabilities() override;
    QString GetDeviceInformationVendorID() override;
    QString GetDeviceInformationProductID() override;
    QString GetDeviceInformationProductRev() override;
    QList<DeviceSpeed> Speeds() override;
    // The drive's address; a file-backed drive gives its file's path.
    QString DeviceAddress(const QString& letter) override;
    // The drive is released on the drive thread for the call and grabbed again.
    void LendDevice(const QString& letter, const std::function<void(const QString& address)>& use) override;

    int GetMediumInfoStatus() override;
    QString GetMediumInfoType() override;
    double GetMediumInfoFreeSize() override;
    double GetMediumInfoSize() override;
    double GetMediumInfoUsedSize() override;

    void Burn() override;
    void Erase(int fast) override;
    void Abort() override;

    // "DVD-R sequential recording" → "DVD-R"; "stdio file" → "DVD+RW".
    static QString ShortMediumType(const QString& profileName, int profileNumber);

private:
    struct Drive;
    struct Medium {
        int status = MediumNotReady;
        QString type;
        double size = 0, used = 0, free = 0;
    };

    void Post(std::function<void()> task);
    void DriveThread();
    void Scan();
    void Refresh(const QString& letter);
    void RequestRefresh();
    Medium MediumNow() const;
    const Drive* Find(const QString& letter) const;
    QString WriteImageToDrive(Drive& drive, const QString& imagePath, std::atomic<bool>& aborted);
    QString VerifyDrive(Drive& drive, const QString& imagePath, std::atomic<bool>& aborted);

    mutable QMutex m_mutex; // guards m_drives' list and m_media
    QList<Drive*> m_drives;
    QHash<QString, Medium> m_media;
    std::mutex m_libburn; // one libburn call sequence at a time
    std::mutex m_queueMutex;
    std::condition_variable m_queueWake;
    std::deque<std::function<void()>> m_queue;
    bool m_stop = false;
    int m_pending = 0;
    std::condition_variable m_idle;
    std::thread m_thread;
    qint64 m_lastRefreshMs = 0;
    std::atomic<bool> m_refreshQueued{false};
    std::function<void(const QString& address)> m_afterWrite;
};

} // namespace cv
