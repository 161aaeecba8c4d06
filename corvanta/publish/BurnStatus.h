#pragma once

#include <QString>

namespace cv {
class DiscBurner;
}

// What the burn window tells of the medium in the chosen drive and whether
// it may burn, from one look at the medium. Pure: the window applies it.
struct MediumView {
    int status = -1; // the burner's medium status
    QString type; // "DVD-R", "CD-RW", ...
    double freeSize = 0;
    double size = 0;
    double usedSize = 0;
};

struct MediumVerdict {
    bool hasText = false; // a status outside -1..3 shows nothing
    QString text;
    bool burnEnabled = false;
    bool showErase = false;
    // A blank "DVD-R" for a Video DVD under "Auto-select" is burnt as pure
    // UDF: the window rebuilds the project forced to UDF and checks again.
    bool rebuildAsUdf = false;
};

// kind: the BurnKind value; projectType: the burner's; videoDvdSetting: the
// setting "Video DVD" (0 Auto-select, 1 UDF, 2 UDF/ISO).
MediumVerdict CheckMedium(int kind, const MediumView& medium, double bytesNeeded, int projectType,
                          int videoDvdSetting);

// "#,0 MB" figures of the burn window: bytes / 1024 / 1024 + 1, whole part.
qint64 BurnMegabytes(double bytes);

// The device list line: "E: -- DVD Burner  (VENDOR)".
QString DriveEntryText(const QString& letter, qint32 capabilities, const QString& vendor);

// The burner's view of device, medium, project and options, 51 labelled
// lines, as written to "DVDBurn.txt" before each burn.
QString BurnerDiagnostics(cv::DiscBurner& burner);
