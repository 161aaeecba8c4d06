/*
 * Finds mounted optical discs by joining two sources on the device number: each sr drive's dev
 * file gives the number, and the mountinfo text gives the mount point that goes with it.
 * MountedOpticalDiscs takes both sources as arguments, so it runs on prepared data as well as on
 * the live system. CurrentDiscDrives hands out the installed drives, or a built-in default when
 * none are set.
 */
#include "DiscDrives.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace cv {

namespace {
DiscDrives* g_drives = nullptr;

QString ReadSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Trimming drops the line's end: "11:0\n" has to equal the mountinfo field "11:0" to be found
    // as a key.
    return QString::fromLatin1(f.read(4096)).trimmed();
}
} // namespace

QString UnescapeMountField(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        // The third digit must still lie inside the text, so a backslash too near the end is kept
        // as it is.
        if (c == QLatin1Char('\\') && i + 3 < field.size()) {
            const QString digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            // Octal 040 gives 32, a blank; 400 would be 256, more than a byte, and stays as
            // written.
            if (ok && digits.size() == 3 && value < 256) {
                out += QChar(value);
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QList<MountedDisc> MountedOpticalDiscs(const QString& sysBlockFolder, const QString& mountInfoText)
{
    static const QRegularExpression driveName(QStringLiteral("^sr[0-9]+$"));
    QStringList drives = QDir(sysBlockFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    drives.erase(std::remove_if(drives.begin(), drives.end(),
                     [](const QString& name) { return !driveName.match(name).hasMatch(); }),
        drives.end());
    // Numeric mode puts sr2 before sr10, which plain text order would not.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(drives.begin(), drives.end(), [&](const QString& a, const QString& b) { return numeric.compare(a, b) < 0; });

    // Device number -> the first mount point of that device's root.
    QHash<QString, QString> mounts;
    const QStringList lines = mountInfoText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Field 2 is the device number, 3 the root within the device, 4 the mount point; a bound
        // subfolder has another root.
        if (fields.size() < 5 || fields.at(3) != QLatin1String("/"))
            continue;
        if (!mounts.contains(fields.at(2)))
            mounts.insert(fields.at(2), UnescapeMountField(fields.at(4)));
    }

    QList<MountedDisc> discs;
    for (const QString& drive : drives) {
        const QString dev = ReadSmallFile(sysBlockFolder + QLatin1Char('/') + drive + QStringLiteral("/dev"));
        const auto it = mounts.constFind(dev);
        if (dev.isEmpty() || it == mounts.constEnd())
            continue;
        discs.append(MountedDisc {drive, it.value()});
    }
    return discs;
}

QList<MountedDisc> SystemDiscDrives::MountedDiscs()
{
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    QString text;
    if (info.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(info.readAll());
    return MountedOpticalDiscs(QStringLiteral("/sys/block"), text);
}

void SetDiscDrives(DiscDrives* drives)
{
    // The pointer is not owned, so it must be replaced before its object goes away.
    g_drives = drives;
}

DiscDrives& CurrentDiscDrives()
{
    static SystemDiscDrives system;
    return g_drives ? *g_drives : system;
}

} // namespace cv
