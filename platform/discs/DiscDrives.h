#pragma once

#include <QList>
#include <QString>

// The optical drives of the machine and the discs mounted in them, in the
// order the system numbers the drives (sr0, sr1, ...). A drive is named by
// the place its disc is mounted, as a drive letter named it elsewhere. The
// system's list comes from /sys/block/sr* and /proc/self/mountinfo; a test
// installs a FakeDiscDrives that serves folders as discs.
namespace cv {

struct MountedDisc {
    QString device; // "sr0"
    QString mountPoint; // "/media/cdrom0", no trailing "/"
};

class DiscDrives {
public:
    virtual ~DiscDrives() = default;
    // The drives that hold a mounted disc; a drive without a disc, or whose
    // disc is not mounted, is left out.
    virtual QList<MountedDisc> MountedDiscs() = 0;
};

// Reads the system's lists.
class SystemDiscDrives final : public DiscDrives {
public:
    QList<MountedDisc> MountedDiscs() override;
};

// Installs the process-wide drives; nullptr restores the system's.
void SetDiscDrives(DiscDrives* drives);
DiscDrives& CurrentDiscDrives();

// The optical drives under a /sys/block folder ("sr" and digits, each with a
// "dev" file holding "major:minor"), in drive order, matched against the text
// of a mountinfo file: a disc counts where a line mounts the drive's device
// from its root; the first such mount point of a drive is its place.
QList<MountedDisc> MountedOpticalDiscs(const QString& sysBlockFolder, const QString& mountInfoText);

// A mountinfo field with its octal escapes ("\040" for a blank) decoded.
QString UnescapeMountField(const QString& field);

} // namespace cv
