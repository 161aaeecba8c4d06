#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// Scanning itself: a session over the machine's scanners, a device opened by
// its name, the device's own options, and the pages it delivers. A program
// uses SANE's (NewSaneScanner); a test installs its own factory.
namespace cv {

// One option of a device, as the device describes it.
struct ScanOption {
    enum class Kind { Bool, Int, Fixed, String, Button, Group };
    int index = 0;
    QString name;
    QString title;
    QString description;
    Kind kind = Kind::Int;
    // A list of allowed values (strings, or numbers for Int and Fixed).
    QStringList choices;
    bool hasRange = false;
    double minimum = 0;
    double maximum = 0;
    double step = 0;
    // The current value: bool, int, double or QString.
    QVariant value;
    bool settable = false;
    bool active = true;
};

class ScanDevice {
public:
    virtual ~ScanDevice() = default;
    virtual QString Name() const = 0;
    // Single values only; lists (a gamma table, say) are left out.
    virtual QList<ScanOption> Options() = 0;
    // False when the device refuses the value.
    virtual bool SetOption(int index, const QVariant& value) = 0;
    // Scans: one page from a flatbed, every page of a document feeder until
    // it is empty. Each page reaches the callback as it is complete. 0 when
    // at least one page came, otherwise the device's error number.
    virtual int Acquire(const std::function<void(const QImage& page)>& page) = 0;
};

class Scanner {
public:
    virtual ~Scanner() = default;
    // Starts the session once; False when scanning is not available here.
    virtual bool Start() = 0;
    // The local devices' names (never the network's).
    virtual QStringList Sources() = 0;
    // nullptr when the device cannot be opened.
    virtual std::unique_ptr<ScanDevice> Open(const QString& name) = 0;
    // Ends the session (the devices opened from it must be gone first).
    virtual void Close() = 0;
};

std::unique_ptr<Scanner> NewSaneScanner();
// What NewScanner makes: SANE's unless a factory is installed (nullptr
// restores SANE's).
void SetScannerFactory(std::function<std::unique_ptr<Scanner>()> factory);
std::unique_ptr<Scanner> NewScanner();

} // namespace cv
