#pragma once

#include <QString>
#include <QStringList>

// The scanning sources (scanners, cameras) that the scan command can use.
// A program uses SANE's (SaneScanSources); a test installs FakeScanSources.
namespace cv {

struct ScanSession {
    // False when scanning is not available at all on this machine.
    bool available = false;
    // The sources' names, in the order the interface lists them.
    QStringList sources;
    // The source used when the user chose none ("" when there is none).
    QString defaultSource;
};

class ScanSources {
public:
    virtual ~ScanSources() = default;
    // Looks for the sources now. Only devices of this machine are asked, so
    // this never waits on the network.
    virtual ScanSession Open() = 0;
};

// Installs the process-wide sources; nullptr restores the default, SANE's.
void SetScanSources(ScanSources* sources);
ScanSources& CurrentScanSources();

} // namespace cv
