#pragma once

#include "DiscProject.h"

#include <QObject>
#include <QString>

#include <QDateTime>

#include <atomic>
#include <functional>
#include <memory>

// The disc burner the burn window drives: burning devices named by a drive
// letter, the medium in the chosen one, a disc project of files and folders
// under "\"-separated disc paths, burn options, and the actions that burn it
// or write it as an image file. Every call returns at once; medium values
// come from a cache that the burner refreshes in the background, and drive
// work runs on a worker thread. Progress and the end of an action arrive as
// signals, queued to the thread that owns the burner (the UI thread). After
// CreateDir, AddFile, AddFolder, PrepareToBurn, Burn, PrepareToWriteImage and
// WriteImage, GetLastError() is 0 on success; ErrorText() words a code.
namespace cv {

// Capability bits of a device (GetDeviceCapabilities).
enum DeviceCapability : qint32 {
    CapWriteCdR = 0x200,
    CapWriteCdRw = 0x400,
    CapWriteDvdR = 0x800,
    CapWriteDvdRw = 0x1000,
    CapWriteDvdPlusR = 0x2000,
    CapWriteDvdPlusRw = 0x4000,
    CapWriteDvdRam = 0x8000,
    CapWriteDvdPlusRDl = 0x10000,
};

// GetMediumInfoStatus values.
enum MediumStatusValue : int {
    MediumNotReady = -1,
    MediumBlank = 0,
    MediumAppendable = 1,
    MediumClosed = 2,
    MediumUnknown = 3,
};

// GetLastError codes.
enum BurnerError : int {
    BurnerOk = 0,
    BurnerNoDevice = 1,
    BurnerBadPath = 2,
    BurnerNoParent = 3,
    BurnerSourceMissing = 4,
    BurnerBusy = 5,
    BurnerNotPrepared = 6,
    BurnerNoMedium = 7,
    BurnerImageFailed = 8,
    BurnerDriveFailed = 9,
    BurnerAlreadyExists = 10,
};

// The options a caller sets on the burner; they persist between projects.
struct BurnerOptions {
    int joliet = 1;
    int bootable = 0;
    QString bootImage;
    int ejectAfterBurn = 1;
    int finalize = 1;
    int performOpc = 0;
    int underrunProtection = 1;
    int verifyAfterBurn = 0;
    int testBurn = 0;
    int copies = 1;
    int sessionToImport = 0;
    qint32 cacheSize = 4 * 1024 * 1024;
    QString volumeLabel;
    qint32 burnSpeed = 0; // kB/s; 0 the drive's fastest
    qint32 readSpeed = 0;
    int triggerVerify = 0;
    QString tmpPath;
};

struct DeviceSpeed {
    float factor = 0; // "16x"
    qint32 value = 0; // in the unit of burnSpeed
};

class DiscBurner : public QObject {
    Q_OBJECT
public:
    explicit DiscBurner(QObject* parent = nullptr);
    ~DiscBurner() override;

    // Devices.
    virtual int DeviceCount() = 0;
    // "E: vendor product"; its first character is the drive letter.
    virtual QString DeviceName(int index) = 0;
    QString Device() const { return m_device; }
    // Chooses the device by its letter and refreshes its medium in the
    // background; an unknown letter leaves no device chosen.
    virtual void SetDevice(const QString& letter);
    virtual qint32 GetDeviceCapabilities() = 0;
    virtual QString GetDeviceInformationVendorID() = 0;
    virtual QString GetDeviceInformationProductID() = 0;
    virtual QString GetDeviceInformationProductRev() = 0;
    virtual QList<DeviceSpeed> Speeds() = 0;
    int GetSpeedNo() { return int(Speeds().size()); }
    virtual qint32 GetMaxBurnSpeed();
    virtual qint32 GetMaxReadSpeed() { return 0; }
    // The system's name of a device ("/dev/sr0"), for a program that writes
    // to it itself; "" when there is none.
    virtual QString DeviceAddress(const QString& letter);
    // Runs use with the device let go, so that another program can open it,
    // and takes it back afterwards; use gets DeviceAddress. It blocks: call
    // it on a worker thread.
    virtual void LendDevice(const QString& letter, const std::function<void(const QString& address)>& use);

    // The medium in the chosen device, as last seen.
    virtual int GetMediumInfoStatus() = 0;
    virtual QString GetMediumInfoType() = 0;
    virtual double GetMediumInfoFreeSize() = 0;
    virtual double GetMediumInfoSize() = 0;
    virtual double GetMediumInfoUsedSize() = 0;
    virtual int GetMediumInfoFirstSession() { return GetMediumInfoStatus() > 0 ? 1 : 0; }
    virtual int GetMediumInfoLastSession() { return GetMediumInfoStatus() > 0 ? 1 : 0; }
    virtual int GetMediumInfoLastSesStatus() { return GetMediumInfoStatus() == MediumClosed ? 3 : 0; }

    // The project.
    void ResetProject();
    void SetProjectType(int type);
    int GetProjectType() const { return m_project.Type(); }
    const DiscProject& Project() const { return m_project; }
    void CreateDir(const QString& name, const QString& parentPath);
    // movieFlag 1: an MPEG movie that is examined first (ScanProgress, then
    // ScanDone); the examination's verdict is held until the burn. A
    // knownSize of 0 or more is the source's size as the caller read it
    // (an absolute path), so the file is not looked at again until it is
    // written.
    void AddFile(const QString& sourcePath, const QString& discFolder, const QString& discName,
                 int movieFlag, int reserved, qint64 knownSize = -1);
    void AddFolder(const QString& sourceFolder, const QString& discFolder, const QString& mask,
                   int attributes, int reserved, int recursion);
    // Bytes of the files of the project.
    double GetImageSize() const { return double(m_project.ContentBytes()); }

    BurnerOptions& Options() { return m_options; }
    const BurnerOptions& Options() const { return m_options; }

    // Actions.
    virtual void PrepareToBurn();
    virtual void Burn() = 0;
    virtual void PrepareToWriteImage();
    void WriteImage(const QString& imagePath);
    virtual void Erase(int fast) = 0;
    // Stops a running burn or image write; it ends with BurnDoneEvent.
    virtual void Abort();
    void AbortScan();
    bool Busy() const { return m_busy; }

    int GetLastError() const { return m_lastError; }
    QString ErrorText(int code) const;

Q_SIGNALS:
    void ProcessEvent(float percent);
    void FinalizeEvent();
    void BurnDoneEvent(const QString& errorText);
    void ScanProgress(float percent);
    void ScanDone();
    void VerifyingData();
    void Verifying(const QString& what);
    void VerifyComplete(int errors);
    void VerifyErrorEvent(const QString& a, const QString& b);

protected:
    void SetLastError(int code, const QString& detail = {});
    // Starts a job on the worker thread; false (BurnerBusy) while one runs.
    // The job reports through the signals (they queue to this object's
    // thread); it ends by returning the error text, empty on success, which
    // is sent as BurnDoneEvent unless reportDone is false (an erase, whose
    // end only shows in the medium).
    bool RunJob(std::function<QString(std::atomic<bool>& aborted)> job, bool reportDone = true);
    // Waits for the worker; a derived burner calls it first in its destructor.
    void WaitForJob();
    std::atomic<bool> m_aborted{false};
    QString m_device;
    bool m_prepared = false;
    // The clock's time at prepare, for the volume times of the image.
    QDateTime m_imageTime;

private:
    void StartScan(const QString& path);

    DiscProject m_project;
    BurnerOptions m_options;
    QString m_scanError; // the movie examination's verdict
    int m_lastError = 0;
    QString m_lastDetail;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_scanAborted{false};
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

} // namespace cv
