#include "FolderImport.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImportHandOff.h"
#include "ImportRecords.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlKNVL.h"
#include "mdlKNVLPullFolder.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace cv::importers {

namespace {

const QString kNoProjectTitle = QStringLiteral("Folder Import");
constexpr qint64 kLastFolderNumber = 99999999;

struct CopyFailure {
    int number;
    QString description;
};

[[noreturn]] void Fail(int number, const QString& description = QString())
{
    throw CopyFailure {number, description.isEmpty() ? cv::fs::ErrorDescription(number) : description};
}

QString FolderKey(qint64 n)
{
    return QStringLiteral("FILES") + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
}

QString LastComponent(const QString& path)
{
    qsizetype i = path.size() - 1;
    while (i >= 0 && !cv::fs::IsSeparator(path[i]))
        --i;
    return path.mid(i + 1);
}

qint64 KB(double bytes)
{
    return std::llrint(bytes / 1024.0);
}

} // namespace

bool FolderImport::Start(const QString& programName)
{
    topParent = kRootParent;
    const HandOff h = ReadHandOff(programName);
    sourceFolder = h.FromFolder;
    projectPath = h.ProjectFolder;
    topParent = h.RootFolder;
    return CheckProject(h, kNoProjectTitle);
}

bool FolderImport::SourceFolderIsValid() const
{
    return !sourceFolder.isEmpty() && mdlKNVL::FolderExists(sourceFolder);
}

GatherReport FolderImport::GatherFiles()
{
    GatherReport r;
    try {
        if (sourceFolder.isEmpty() || !cv::fs::IsSeparator(sourceFolder.back()))
            sourceFolder += QLatin1Char('/');
        QStringList folders;
        QStringList files;
        mdlKNVL::CollectedBytes = 0;
        mdlKNVL::BuildFileCollection(sourceFolder, folders, files, includeSubfolders, false);
        const double collected = mdlKNVL::CollectedBytes;
        projectKB = KB(mdlKNVL::GetFolderSize(projectPath, false));
        importKB = KB(collected);
        freeKB = mdlKNVL::FreeSpaceKB(projectPath);
        totalBytes = collected;

        r.aboutToImport = FormatKB(importKB);
        r.projectSizeAfter = FormatKB(projectKB + importKB);
        r.freeSpace = FormatKB(freeKB);
        if (freeKB < importKB + kSpareKB) {
            r.warning = QStringLiteral("Not enough hard drive space.");
            r.finishEnabled = false;
        } else if (importKB > kLargeImportKB) {
            r.warning = QStringLiteral("Warning: This is a very large import.");
        }
        r.ok = true;
    } catch (const cv::RaisedError& e) {
        r.errorText = e.description();
    } catch (const std::exception& e) {
        r.errorText = QString::fromLocal8Bit(e.what());
    }
    if (!r.ok) {
        r.warning = r.errorText;
        cv::ShowMessage(QStringLiteral("Error getting files: ") + r.errorText);
    }
    return r;
}

void FolderImport::CopyThisFolder(
    QString folder, const QString& parentName, qint64 lastUsedNumber, FolderCopyHost& host)
{
    copyStarted = true;
    if (!folder.isEmpty() && cv::fs::IsSeparator(folder.back()))
        folder.chop(1);
    try {
        const QString files = FilesFolder(projectPath);
        if (files.isEmpty())
            Fail(cv::ErrPathNotFound);
        // Numbered from the folders on disk, above the parent's number; the
        // counter the other importers share is neither read nor advanced.
        qint64 n = lastUsedNumber + 1;
        while (n <= kLastFolderNumber
            && cv::fs::Stat(files + QLatin1Char('/') + FolderKey(n)).kind != cv::fs::Kind::Missing)
            ++n;
        if (n > kLastFolderNumber)
            Fail(cv::ErrOverflow, QStringLiteral("Overflow"));
        const QString name = FolderKey(n);
        const QString directory = files + QLatin1Char('/') + name;
        const cv::fs::Result made = cv::fs::MakeFolders(directory);
        if (!made.ok)
            Fail(made.errorNumber, made.message);

        // The parent's record goes before any of its items and children.
        const AppendResult folderRecord = AppendRecordText(FolderListPath(projectPath),
            RecordText(QStringLiteral("Folder"),
                {
                    {QStringLiteral("name"), name},
                    {QStringLiteral("title"), LastComponent(folder)},
                    {QStringLiteral("parent"), parentName},
                }));
        if (!folderRecord.ok)
            Fail(folderRecord.errorNumber, folderRecord.message);

        const cv::fs::Listing listing = cv::fs::List(folder + QLatin1Char('/'));
        if (!listing.ok)
            Fail(listing.errorNumber, listing.message);
        QStringList subFolders;
        for (const cv::fs::Entry& e : listing.entries) {
            if (e.kind == cv::fs::Kind::Folder) {
                // A linked folder is never walked into, so a link loop ends.
                if (!e.isLink)
                    subFolders.append(folder + QLatin1Char('/') + e.name);
                continue;
            }
            if (e.kind != cv::fs::Kind::File)
                continue;
            host.ShowCopying(QStringLiteral("Copying ") + e.name + QStringLiteral("..."));
            host.ProcessEvents();
            if (host.StopRequested())
                return;
            // The copy and its record carry one name, fit for the record.
            const QString cleanName = CleanFileName(e.name);
            const QString target = UniqueFileName(directory, cleanName);
            const cv::fs::Result copied
                = cv::fs::CopyFile(listing.folder + QLatin1Char('/') + e.name, directory + QLatin1Char('/') + target);
            if (!copied.ok)
                Fail(copied.errorNumber, copied.message);
            const bool picture = mdlKNVL::IsPicture(target);
            // The title is the name's own, without a case-twin's "(1)".
            const qsizetype dot = cleanName.lastIndexOf(QLatin1Char('.'));
            const QString title = dot >= 0 ? cleanName.left(dot) : cleanName;
            const AppendResult item = AppendRecordText(ItemListPath(directory),
                RecordText(picture ? QStringLiteral("Picture") : QStringLiteral("File"),
                    {
                        {QStringLiteral("filename"), target},
                        {QStringLiteral("title"), title},
                        {QStringLiteral("description"), QStringLiteral("(none)")},
                        {QStringLiteral("date"), QStringLiteral("(none)")},
                        {QStringLiteral("original filename"), folder + QLatin1Char('/') + e.name},
                    }));
            if (!item.ok)
                Fail(item.errorNumber, item.message);
            if (picture)
                ++pictureCount;
            copiedBytes += double(e.size);
            percentDone = totalBytes > 0 ? float(std::min(100.0, copiedBytes / totalBytes * 100.0)) : 0.0f;
            host.ShowPercent(percentDone);
        }
        if (!includeSubfolders)
            return;
        for (const QString& sub : subFolders) {
            if (host.StopRequested())
                return;
            CopyThisFolder(sub, name, n, host);
        }
    } catch (const CopyFailure& f) {
        cv::ShowMessage(QStringLiteral("Error copying files:\r\n\r\n") + QString::number(f.number)
            + QStringLiteral(" - ") + f.description);
    }
}

bool FolderImport::WriteReloadIfStarted(int* errorNumber, QString* errorText)
{
    if (!copyStarted)
        return true;
    const AppendResult r = WriteReloadFile(projectPath, QString());
    if (!r.ok) {
        if (errorNumber)
            *errorNumber = r.errorNumber;
        if (errorText)
            *errorText = r.message;
        return false;
    }
    copyStarted = false;
    return true;
}

QString FolderImport::PicturesMessage() const
{
    return QString::number(pictureCount)
        + QStringLiteral(" pictures were imported.  In your project, click on each folder for the thumbnails to be "
                         "generated.");
}

QString FolderImport::FormatKB(qint64 kb)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(kb) + QStringLiteral(" KB");
}

QString FolderImport::PercentText(float percent)
{
    return QString::number(qint64(std::floor(percent))) + QStringLiteral(" %");
}

} // namespace cv::importers
