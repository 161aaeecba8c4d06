/*
 * Turns what the burner reports into text and button states for the burn window. CheckMedium picks
 * a branch by the medium's status and then weighs the disc's type and room against the job;
 * BurnMegabytes supplies the figures in its message. DriveEntryText and BurnerDiagnostics stand
 * apart, the one naming a drive from its capability bits, the other listing the burner's state as
 * text. Nothing is kept between calls, and just BurnerDiagnostics talks to the burner itself.
 */
#include "BurnStatus.h"

#include "DiscBurner.h"

#include <cmath>

qint64 BurnMegabytes(double bytes)
{
    // The added 1 rounds up, and whole megabytes gain one as well: 1,572,864 bytes give 2,
    // 1,048,576 give 2 and 0 gives 1.
    return qint64(std::floor(bytes / 1024.0 / 1024.0 + 1.0));
}

MediumVerdict CheckMedium(int kind, const MediumView& m, double bytesNeeded, int projectType, int videoDvdSetting)
{
    MediumVerdict v;
    const QString upper = m.type.toUpper();
    const bool rw = upper.mid(1).contains(QLatin1String("RW"));
    switch (m.status) {
    case 0: {
        bool ready = false;
        // Kinds 1 to 4 are judged by the type name alone: 1 and 2 want "CD" in it, 3 and 4 "DVD".
        // Other kinds are judged by room, whatever the type.
        if (kind >= 1 && kind <= 4) {
            const bool cd = kind <= 2;
            ready = upper.contains(cd ? QLatin1String("CD") : QLatin1String("DVD"));
            if (!ready)
                v.text = QStringLiteral("Please replace this ") + m.type
                    + (cd ? QStringLiteral(" with a CD.") : QStringLiteral(" with a DVD."));
        } else {
            // A rewritable disc may also pass on its unused room: with size 700, used 200 and free
            // 100, a job of 400 fits because 500 is over 400. That second test needs strictly more
            // room, while the first accepts an exact fit.
            ready = m.freeSize >= bytesNeeded || (rw && m.size - m.usedSize > bytesNeeded);
            if (!ready)
                v.text = QStringLiteral("This disc has ") + QString::number(BurnMegabytes(m.freeSize))
                    + QStringLiteral(" MB available, while ") + QString::number(BurnMegabytes(bytesNeeded))
                    + QStringLiteral(" MB is needed.");
        }
        v.hasText = true;
        // Compared with m.type as reported, so only the exact spelling "DVD-R" gets here. Burning
        // stays disabled; once the rebuilt project has another type, the next check takes the
        // branch below.
        if (ready && m.type == QLatin1String("DVD-R") && projectType == cv::ProjectUdfIso && videoDvdSetting == 0) {
            v.hasText = false;
            v.rebuildAsUdf = true;
        } else if (ready) {
            v.text = m.type + QStringLiteral(" is ready to burn!");
            v.burnEnabled = true;
        }
        break;
    }
    case 1:
    case 2:
        v.hasText = true;
        if (rw) {
            // Set before the room is tested, so erasing is offered on a used rewritable disc even
            // when the job does not fit.
            v.showErase = m.usedSize > 0;
            if (m.size - m.usedSize > bytesNeeded) {
                v.text = m.type + QStringLiteral(" is ready to burn!");
                v.burnEnabled = true;
                // Leaves the switch, not just the if; otherwise the text below would replace
                // "ready to burn" while burnEnabled stayed true.
                break;
            }
        }
        v.text = QStringLiteral("Already-burned disc is in the drive -- insert a blank disc");
        break;
    case 3:
        v.hasText = true;
        v.text = QStringLiteral("Unknown Status");
        break;
    case -1:
        v.hasText = true;
        v.text = QStringLiteral("Burning device not ready -- insert a blank disc");
        break;
    default:
        break;
    }
    return v;
}

QString DriveEntryText(const QString& letter, qint32 caps, const QString& vendor)
{
    QString kind;
    // The DVD bits are tested first: 0x1200 holds a bit of each group and gives "DVD Burner",
    // while 0x400 alone gives "CD Burner".
    if (caps & (0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000))
        kind = QStringLiteral("DVD Burner");
    else if (caps & (0x200 | 0x400))
        kind = QStringLiteral("CD Burner");
    else
        kind = QStringLiteral("(no burning capabilities)");
    return letter + QStringLiteral(": -- ") + kind + QStringLiteral("  (") + vendor.trimmed() + QLatin1Char(')');
}

namespace {

QString Number(double d)
{
    // The bound and the finite test keep the cast in range, as converting an infinity, NaN or too
    // large a value to qint64 is undefined. 4700000000 comes out in full, 1e15 as "1e+15".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

} // namespace

QString BurnerDiagnostics(cv::DiscBurner& b)
{
    const cv::BurnerOptions& o = b.Options();
    const QString none;
    // The rows are filled from top to bottom, so GetLastError is asked after the getters listed
    // above it. The BootEx and ISOEx rows and Name are fixed text, zero or blank, and do not come
    // from the burner.
    const std::pair<const char*, QString> rows[] = {
        {"GetDeviceCapabilities - ", QString::number(b.GetDeviceCapabilities())},
        {"GetDeviceInformationProductID - ", b.GetDeviceInformationProductID()},
        {"GetDeviceInformationProductRev - ", b.GetDeviceInformationProductRev()},
        {"GetDeviceInformationVendorID - ", b.GetDeviceInformationVendorID()},
        {"GetImageSize - ", Number(b.GetImageSize())},
        {"GetLastError - ", QString::number(b.GetLastError())},
        {"GetMaxBurnSpeed - ", QString::number(b.GetMaxBurnSpeed())},
        {"GetMaxReadSpeed - ", QString::number(b.GetMaxReadSpeed())},
        {"GetMediumInfoFirstSession - ", QString::number(b.GetMediumInfoFirstSession())},
        {"GetMediumInfoFreeSize - ", Number(b.GetMediumInfoFreeSize())},
        {"GetMediumInfoLastSession - ", QString::number(b.GetMediumInfoLastSession())},
        {"GetMediumInfoLastSesStatus - ", QString::number(b.GetMediumInfoLastSesStatus())},
        {"GetMediumInfoSize - ", Number(b.GetMediumInfoSize())},
        {"GetMediumInfoStatus - ", QString::number(b.GetMediumInfoStatus())},
        {"GetMediumInfoType - ", b.GetMediumInfoType()},
        {"GetMediumInfoUsedSize - ", Number(b.GetMediumInfoUsedSize())},
        {"GetProjectType - ", QString::number(b.GetProjectType())},
        {"GetSpeedNo - ", QString::number(b.GetSpeedNo())},
        {"BootExBootIndicator - ", QStringLiteral("0")},
        {"BootExDeveloperID - ", none},
        {"BootExEmulation - ", QStringLiteral("0")},
        {"BootExLoadSegment - ", QStringLiteral("0")},
        {"BootExPlatformID - ", QStringLiteral("0")},
        {"BootExSectorCount - ", QStringLiteral("0")},
        {"BurnSpeed - ", QString::number(o.burnSpeed)},
        {"Device - ", b.Device()},
        {"ISOExApplicationIdentifier - ", none},
        {"ISOExBiblioIdentifier - ", none},
        {"ISOExCopyrightFile - ", none},
        {"ISOExDataPreparer - ", none},
        {"ISOExFileIdentifier - ", none},
        {"ISOExPublisher - ", none},
        {"ISOExSystemIdentifier - ", none},
        {"ISOExVolumeSet - ", none},
        {"Name - ", QStringLiteral("burner")},
        {"OptionBootable - ", QString::number(o.bootable)},
        {"OptionBootImage - ", o.bootImage},
        {"OptionCacheSize - ", QString::number(o.cacheSize)},
        {"OptionCopies - ", QString::number(o.copies)},
        {"OptionEjectAfterBurn - ", QString::number(o.ejectAfterBurn)},
        {"OptionFinalize - ", QString::number(o.finalize)},
        {"OptionJoliet - ", QString::number(o.joliet)},
        {"OptionPerformOPC - ", QString::number(o.performOpc)},
        {"OptionSessionToImport - ", QString::number(o.sessionToImport)},
        {"OptionTestBurn - ", QString::number(o.testBurn)},
        {"OptionUnderrunProtection - ", QString::number(o.underrunProtection)},
        {"OptionVerifyAfterBurn - ", QString::number(o.verifyAfterBurn)},
        {"OptionVolumeLabel - ", o.volumeLabel},
        {"ReadSpeed - ", QString::number(o.readSpeed)},
        {"TmpPath - ", o.tmpPath},
        {"TriggerVerify - ", QString::number(o.triggerVerify)},
    };
    QString text;
    for (const auto& [label, value] : rows)
        text += QLatin1String(label) + value + QStringLiteral("\r\n");
    return text;
}
