#include "ProjectSender.h"

#include "AutoRunCollection.h"
#include "CaseClashes.h"
#include "DiscPathMapper.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "FileSystemSync.h"
#include "Prompt.h"
#include "mdlKNVL.h"

#include <QFile>
#include <QList>

namespace ProjectSender {

namespace {

QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !cv::fs::IsSeparator(folder.back()))
        folder += QLatin1Char('/');
    return folder;
}

Result Fail(const QString& message, int number = 1)
{
    Result r;
    r.outcome = Outcome::Failed;
    r.errorNumber = number;
    r.message = message;
    return r;
}

// Written last: a destination with these looks like a finished project.
bool IsFinishingFile(const QString& discFolder, const QString& fileName)
{
    if (!discFolder.isEmpty())
        return false;
    const QString upper = fileName.toUpper();
    return upper == QLatin1String("PROJECT.KNVL") || upper == QLatin1String("AUTORUN.INF")
        || upper == QLatin1String("AUTORUN.SH");
}

} // namespace

DestinationCheck CheckDestination(const QString& destination, double requiredMegabytes)
{
    DestinationCheck check;
    check.usable = !destination.isEmpty() && (cv::fs::IsFolder(destination) || cv::fs::IsDriveRoot(destination));
    if (!check.usable)
        return check;
    check.freeMegabytes = double(mdlKNVL::GetFreeMegabytes(destination));
    check.enoughSpace = requiredMegabytes < check.freeMegabytes;
    check.status = check.enoughSpace ? kClickFinish : kNotEnoughSpace;
    return check;
}

Result Send(const AutoRunCollection& collection, const Options& options, const Progress& progress)
{
    QString destination = options.destination;
    if (destination.isEmpty())
        return Fail(QStringLiteral("No destination folder"));
    if (destination.size() > 1 && cv::fs::IsSeparator(destination.back()))
        destination.chop(1);
    if (!mdlKNVL::FolderExists(destination))
        return Fail(QStringLiteral("Destination doesn't exist"), cv::ErrPathNotFound);
    const DiscPathMapper mapper(options.projectFolder, options.localDataFolder);
    if (mapper.IsInsideSources(destination))
        return Fail(kPathNotValid);
    const QString target = WithSlash(destination);
    if (mdlKNVL::FileExists(target + QStringLiteral("project.knvl"))) {
        if (cv::Ask(kOverwriteQuestion, cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation) != cv::PromptAnswer::Yes) {
            Result r;
            r.outcome = Outcome::Declined;
            return r;
        }
    }
    if (collection.CDROMFiles.size() != collection.CDROMFolders.size())
        return Fail(QStringLiteral("CDROMFiles.Count <> CDROMFolders.Count"));

    struct Planned {
        QString source;
        QString folder; // on the disc
        QString name;
        qint64 size = 0;
    };
    QList<Planned> plan;
    QList<Planned> finishing;
    // The files of one folder come together: its canonical form is looked
    // up on disk once for them all.
    QString rawFolder;
    QString folder;
    bool haveFolder = false;
    // So is its place in the copy, unless that depends on each file's name.
    DiscPathMapper::Target folderTarget;
    bool mapsByName = true;
    for (qsizetype i = 0; i < collection.CDROMFiles.size(); ++i) {
        if (!haveFolder || collection.CDROMFolders[i] != rawFolder) {
            rawFolder = collection.CDROMFolders[i];
            folder = DiscPathMapper::Canonical(rawFolder);
            haveFolder = true;
            mapsByName = mapper.MapsByName(folder);
            if (!mapsByName)
                folderTarget = mapper.MapCanonical(folder, QString());
        }
        const QString& name = collection.CDROMFiles[i];
        if (mapper.IsLeftOutCanonical(folder, name))
            continue;
        if (!options.includeMovies && folder.contains(QLatin1String("/SLIDESHOWMOVIES/"), Qt::CaseInsensitive))
            continue;
        // A folder without the player carries no start files that name it.
        if (!options.includeAutorun
            && (DiscPathMapper::IsBelow(folder, mapper.PlayerFolder())
                || DiscPathMapper::IsBelow(folder, mapper.StartFolder())))
            continue;
        if (!options.includeReaders && DiscPathMapper::IsBelow(folder, mapper.ReadersFolder()))
            continue;
        const DiscPathMapper::Target t = mapsByName ? mapper.MapCanonical(folder, name) : folderTarget;
        if (!t.ok) {
            Result r = Fail(QStringLiteral("The file is outside the project: ") + folder + name);
            return r;
        }
        // The size the collection's walk read, where it kept one.
        const qint64 size = collection.CDROMSizes.size() == collection.CDROMFiles.size() ? collection.CDROMSizes[i]
                                                                                          : cv::fs::Stat(folder + name).size;
        Planned p {folder + name, t.folder, name, size};
        (IsFinishingFile(t.folder, name) ? finishing : plan).append(p);
    }
    const qsizetype firstFinishing = plan.size();
    plan += finishing;
    // Two names that differ only in capitals would become one file there.
    QStringList places;
    places.reserve(plan.size());
    for (const Planned& p : plan)
        places.append(p.folder + p.name);
    if (const QList<CaseClashes::Clash> clashes = CaseClashes::Find(places); !clashes.isEmpty())
        return Fail(CaseClashes::Message(clashes));

    Result result;
    double copied = 0;
    const double required = options.requiredMegabytes > 0 ? options.requiredMegabytes : 1;
    // The files go to the disk together, once before the files that make
    // the copy look finished and once after them, instead of one wait per
    // file; nothing is reported sent before both.
    const auto syncAll = [&](const QString& what) {
        const cv::fs::Result synced = cv::fs::SyncVolume(target);
        if (synced.ok)
            return true;
        const qint64 filesCopied = result.filesCopied;
        result = Fail(synced.message, synced.errorNumber);
        result.copyNote = what;
        result.filesCopied = filesCopied;
        return false;
    };
    // Each folder of the copy is read once, not once per file, and the
    // folders the copy makes are not read at all.
    cv::fs::TreeCopy tree(target);
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const Planned& p = plan[i];
        if (i == firstFinishing && !syncAll(QStringLiteral("Writing the copied files to \"") + target + QStringLiteral("\"")))
            return result;
        cv::fs::FolderCopy& into = tree.Folder(p.folder);
        // A new file goes straight to its name: until the finishing files
        // are there the copy does not look done, whatever a crash leaves.
        // Those themselves are written whole or not at all.
        const cv::fs::Placing placing = i < firstFinishing ? cv::fs::Placing::NewInPlace : cv::fs::Placing::WholeOrNothing;
        // The player, the readers and the start script stay programs.
        const cv::fs::Result c = into.Copy(p.source, p.name, placing);
        if (!c.ok) {
            // A size file held open by the program is passed over.
            const bool sizeFile = into.Opened().ok && p.source.toUpper().contains(QLatin1String("SIZE.DAT"))
                && (c.errorNumber == 55 || c.errorNumber == cv::ErrPermissionDenied);
            if (!sizeFile) {
                Result failed = Fail(c.message, c.errorNumber);
                failed.copyNote = QStringLiteral("Trying to copy \"") + p.source + QStringLiteral("\" to \"") + target
                    + p.folder + p.name + QStringLiteral("\"");
                failed.filesCopied = result.filesCopied;
                return failed;
            }
        } else {
            ++result.filesCopied;
        }
        copied += double(p.size);
        if (progress && !progress(copied / 1024.0 / 1024.0 / required * 100.0)) {
            result.outcome = Outcome::Cancelled;
            return result;
        }
    }
    if (!syncAll(QStringLiteral("Writing the copied files to \"") + target + QStringLiteral("\"")))
        return result;
    result.outcome = Outcome::Sent;
    return result;
}

} // namespace ProjectSender
