#pragma once

#include "DiscBurner.h"

#include <QHash>
#include <QMutex>

// A burner with scripted devices and media for tests and for machines
// without a drive. It makes the real images: a burn writes the disc's image
// into the image folder as "<letter>.iso" (a data or UDF disc) or
// "<letter>.bin"/"<letter>.cue" (a Video CD), and the medium then holds it.
// Every drive call (a medium change, a burn, an erase) takes the call delay
// on a worker or a timer, never on the caller's thread.
namespace cv {

struct SimulatedDevice {
    QString letter; // "E"
    QString vendor; // "  SIMUL  " as a drive reports it
    QString product = QStringLiteral("Simulated Writer");
    qint32 capabilities = 0;
    QList<DeviceSpeed> speeds;
};

struct SimulatedMedium {
    int status = MediumNotReady;
    QString type; // "DVD-R", "CD-RW", ...
    double size = 0;
    double used = 0;
    double free = 0;
};

class SimulatedDiscBurner final : public DiscBurner {
    Q_OBJECT
public:
    explicit SimulatedDiscBurner(QObject* parent = nullptr);
    ~SimulatedDiscBurner() override;

    void AddDevice(const SimulatedDevice& device);
    // The medium of a drive; seen by the medium queries after the call delay.
    void SetMedium(const QString& letter, const SimulatedMedium& medium);
    void SetCallDelayMs(int ms) { m_delayMs = ms; }
    void SetImageFolder(const QString& folder) { m_imageFolder = folder; }
    // The next burn ends with this text (a drive failure).
    void FailNextBurn(const QString& text) { m_failText = text; }
    // The next prepare-to-burn reports this code.
    void FailNextPrepare(int code) { m_failPrepare = code; }
    int BurnCount() const { return m_burns; }
    QString ImagePath(const QString& letter, const QString& extension = QStringLiteral(".iso")) const;

    int DeviceCount() override;
    QString DeviceName(int index) override;
    void SetDevice(const QString& letter) override;
    qint32 GetDeviceCapabilities() override;
    QString GetDeviceInformationVendorID() override;
    QString GetDeviceInformationProductID() override;
    QString GetDeviceInformationProductRev() override { return QStringLiteral("1.0"); }
    QList<DeviceSpeed> Speeds() override;
    // "/dev/sr" and the device's index.
    QString DeviceAddress(const QString& letter) override;

    int GetMediumInfoStatus() override;
    QString GetMediumInfoType() override;
    double GetMediumInfoFreeSize() override;
    double GetMediumInfoSize() override;
    double GetMediumInfoUsedSize() override;

    void PrepareToBurn() override;
    void Burn() override;
    void Erase(int fast) override;

private:
    const SimulatedDevice* Current() const;
    SimulatedMedium MediumOf(const QString& letter) const;
    void CommitMedium(const QString& letter, const SimulatedMedium& medium);
    bool Wait(std::atomic<bool>& aborted) const;

    QList<SimulatedDevice> m_devices;
    mutable QMutex m_mutex;
    QHash<QString, SimulatedMedium> m_media; // guarded by m_mutex
    std::atomic<int> m_delayMs{0};
    QString m_imageFolder;
    QString m_failText;
    int m_failPrepare = 0;
    std::atomic<int> m_burns{0};
};

} // namespace cv
