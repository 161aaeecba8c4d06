/*
 * Picks the next unused "FILES" number from two sources: the counter in the settings store
 * proposes one, and the disk can push it higher. NextFolderNumber creates no folder; failures come
 * back as a FolderNumber built by Failed.
 */
#include "mdlRaredoFolderNumber.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "SettingsStore.h"

namespace mdlRaredo {

namespace {
constexpr qint64 kLastFolderNumber = 99999999; // eight digits

FolderNumber Failed(int number, const QString& description)
{
    FolderNumber r;
    r.errorNumber = number;
    r.description = description;
    return r;
}
} // namespace

QString FolderKey(qint64 number)
{
    return QStringLiteral("FILES") + QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

FolderNumber NextFolderNumber(const QString& filesFolder)
{
    cv::SettingsStore& settings = cv::Settings();
    const QString stored
        = settings.read(kFolderCounterApplication, kFolderCounterSection, kFolderCounterKey).value_or(QString());
    qint64 n = 0;
    if (!stored.trimmed().isEmpty()) {
        bool numeric = false;
        n = stored.trimmed().toLongLong(&numeric);
        if (!numeric)
            return Failed(13, QStringLiteral("Type mismatch"));
        // A negative counter restarts at 0, which makes 1 the first candidate.
        if (n < 0)
            n = 0;
    }
    // With "41" stored and FILES00000042 on disk, 42 is tried first, the loop moves on to 43, and
    // 43 is both stored and returned.
    ++n;
    const cv::fs::Info files = cv::fs::Stat(filesFolder);
    if (files.kind != cv::fs::Kind::Folder)
        return Failed(cv::ErrPathNotFound, cv::fs::ErrorDescription(cv::ErrPathNotFound));
    // An entry left by another program or an interrupted run is skipped.
    while (n <= kLastFolderNumber && cv::fs::Stat(files.path + QLatin1Char('/') + FolderKey(n)).kind != cv::fs::Kind::Missing)
        ++n;
    if (n > kLastFolderNumber)
        return Failed(cv::ErrOverflow, QStringLiteral("Overflow"));
    // Stored before success is reported, so a caller never receives a number that the counter does
    // not hold.
    if (!settings.write(kFolderCounterApplication, kFolderCounterSection, kFolderCounterKey, QString::number(n)))
        return Failed(cv::ErrPathFileAccess, QStringLiteral("The folder counter could not be stored."));
    FolderNumber r;
    r.ok = true;
    r.number = n;
    return r;
}

} // namespace mdlRaredo
