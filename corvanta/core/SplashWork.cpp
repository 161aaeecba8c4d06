/*
 * Does the work behind the splash window: its timing and captions, handing the sound volume to and
 * from the device, and copying installed files into the data folders. FirstRunWork fills the
 * folders through ConvertFiles, which replaces whatever is there, while CopyChangedRunTimeFiles
 * compares first and leaves equal or newer copies alone. A copy that fails raises an error inside,
 * and the two copying functions log it instead of passing it on, so start-up can continue.
 */
#include "SplashWork.h"

#include "AppInfo.h"
#include "AtomicFile.h"
#include "ErrorReport.h"
#include "Module3.h"
#include "RaisedError.h"
#include "StartupServices.h"
#include "mdlRaredoAutoRunFiles.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoStartup.h"
#include "mdlSettings.h"

#include "FileModes.h"
#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cv::SplashWork {

namespace {
struct FoundFile {
    QString folder; // ends with "/"
    QString name;
};


// Every file below folder: a folder's own files, in name order, before those
// of its subfolders. Hidden files and linked folders are left out.
void CollectFiles(const QString& folder, QList<FoundFile>& found)
{
    // The layer's listings are sorted, leave out hidden entries and mark links.
    const cv::fs::Listing listing = cv::fs::List(folder);
    // Two passes over the same listing put a folder's own files ahead of everything below it.
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind == cv::fs::Kind::File)
            found.append({folder, e.name});
    }
    for (const cv::fs::Entry& e : listing.entries) {
        // Following linked folders could lead back to a parent and never end.
        if (e.kind == cv::fs::Kind::Folder && !e.isLink)
            CollectFiles(folder + e.name + QLatin1Char('/'), found);
    }
}

void CopyReplacing(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw RaisedError(
            ErrFileNotFound, QStringLiteral("ConvertFiles"), source.errorString() + QStringLiteral(": ") + from);
    const QByteArray bytes = source.readAll();
    // readAll returns whatever it got before a read error, so without this test a shortened file
    // could replace a good one.
    if (source.error() != QFileDevice::NoError)
        throw RaisedError(
            ErrDeviceIO, QStringLiteral("ConvertFiles"), source.errorString() + QStringLiteral(": ") + from);
    const WriteResult r = ReplaceFileContents(to, bytes);
    if (!r.ok)
        throw RaisedError(r.errorNumber, QStringLiteral("ConvertFiles"), r.message + QStringLiteral(": ") + to);
    // The player and the readers stay programs the disc can start.
    cv::fs::KeepExecuteBits(from, to);
}

} // namespace

bool IsDeveloperWord(const QString& commandLine)
{
    // The whole command line must match, letter case included; with any further argument the
    // normal times apply.
    return commandLine == QLatin1String("OpenUpWide");
}

int ShowMs(const QString& commandLine)
{
    return IsDeveloperWord(commandLine) ? kDeveloperShowMs : kShowMs;
}

int TickMs(const QString& commandLine)
{
    return IsDeveloperWord(commandLine) ? kDeveloperTickMs : kTickMs;
}

bool ClosingTimeReached(qint64 loadedAtMs, qint64 nowMs, int showMs)
{
    // The moment itself counts: loaded at 1000 with 3000 to show, 4000 is already closing time and
    // 3999 is not.
    return nowMs - loadedAtMs >= showMs;
}

QString VersionCaption()
{
    return QStringLiteral("VERSION ") + QString::number(App::Major()) + QLatin1Char('.') + QString::number(App::Minor())
        + QLatin1Char('.') + QString::number(App::Revision());
}

QString WebAddress()
{
    return QStringLiteral("www.corvanta.example");
}

QString CopyrightNotice()
{
    return QStringLiteral("Copyright \u00A9 The Corvanta authors. All rights reserved.");
}

void SetVolumeFromSettings()
{
    // Without a stored volume the device is set to about half of its range. The bounds below keep
    // a damaged setting within it, so 70000 becomes 65535 and -1 becomes 0.
    const qint32 stored = mdlSettings::GetLongSetting(QStringLiteral("LastVolumeSet"), 32768);
    mdlRaredo::CurrentStartupServices().SetDeviceVolume(qBound(0, stored, 65535));
}

void ReadVolumeBack()
{
    try {
        mdlRaredo::CurrentVolume = mdlRaredo::CurrentStartupServices().DeviceVolume();
    } catch (...) {
        // The program's volume stays as it was.
    }
}

void ConvertFiles(const QString& programFolder, const QString& folderName, bool sampleProject, const Progress& progress)
{
    try {
        const QString source
            = programFolder + (sampleProject ? QStringLiteral("Sample Project") : folderName) + QLatin1Char('/');
        // The sample project goes to a fixed project folder under data folder 1, the others under
        // their own name in data folder 2. For the sample project folderName does not affect the
        // paths and serves only the log entry.
        const QString destination = sampleProject
            ? QString(Module3::GetDataFolder(1) + QStringLiteral("Projects/KVP99999/"))
            : QString(Module3::GetDataFolder(2) + folderName + QLatin1Char('/'));
        // An installation without this folder is no error; nothing is copied, logged or reported
        // as progress.
        if (!QFileInfo(source).isDir())
            return;
        if (sampleProject && !mdlRaredo::MakePath(destination))
            throw RaisedError(ErrPathNotFound, QStringLiteral("ConvertFiles"),
                QStringLiteral("The folder could not be created: ") + destination);
        // All files are gathered before the first copy, so that progress can give the total from
        // the start.
        QList<FoundFile> files;
        CollectFiles(source, files);
        const qint64 count = files.size();
        for (qint64 i = 0; i < count; ++i) {
            if (progress)
                progress(i + 1, count);
            const FoundFile& f = files[i];
            // Each found folder begins with source, so cutting off its length leaves the path
            // below it. With source "/p/Help/", the folder "/p/Help/img/" gives "img/", and source
            // itself gives "".
            const QString relative = f.folder.mid(source.size());
            const QString folder = destination + relative;
            // Checked for every file, since a folder is created only when a file needs it; empty
            // source folders are not carried over.
            if (!QFileInfo(folder).isDir() && !mdlRaredo::MakePath(folder))
                throw RaisedError(ErrPathNotFound, QStringLiteral("ConvertFiles"),
                    QStringLiteral("The folder could not be created: ") + folder);
            CopyReplacing(f.folder + f.name, folder + f.name);
        }
    } catch (const RaisedError& e) {
        // The first failure ends this folder's copying. The files already copied stay, and the
        // number and text of the error go into the log.
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("ConvertFiles"), folderName, true);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), QStringLiteral("ConvertFiles"),
            folderName, true);
    }
}

void FirstRunWork(const QString& programFolder, const Progress& progress)
{
    // The sample project is added only when the Projects folder was newly created, so an existing
    // one is left alone.
    if (mdlRaredo::ProjectsFolderCreated)
        ConvertFiles(programFolder, QString(), true, progress);
    // Each folder is a call of its own, so a failure logged in one does not keep the next from
    // being copied.
    const QStringList folders = mdlRaredo::FirstRunFolders();
    for (const QString& name : folders)
        ConvertFiles(programFolder, name, false, progress);
}

namespace {
// The per-user copy is up to date when it has the program folder's size and
// modification time (the copy keeps the time), or when it is newer: an
// installed update puts a newer player there than the program folder's
// disc copy, which must not take its place again.
bool SameFile(const QFileInfo& source, const QFileInfo& copy)
{
    // A missing copy counts as different, which makes the caller create it.
    if (!copy.isFile())
        return false;
    if (copy.lastModified() > source.lastModified())
        return true;
    // An older copy fails here even when the sizes agree, and equal times with different sizes
    // fail too; both are copied again.
    return copy.size() == source.size() && copy.lastModified() == source.lastModified();
}

// Copies from over to (whole or not at all), keeping its time and its
// execute bits; throws for the caller's report.
void CopyRunTimeFile(const QString& from, const QString& to)
{
    const cv::fs::Result copied = cv::fs::CopyFile(from, to);
    if (!copied.ok)
        throw RaisedError(copied.errorNumber, QStringLiteral("Timer1"), copied.message);
    cv::fs::KeepExecuteBits(from, to);
}
} // namespace

void CopyChangedRunTimeFiles(const QString& programFolder)
{
    const QString local = Module3::GetDataFolder(2);
    const QString target = local + QStringLiteral("prjFiles/");
    // Declared outside the try block so that the log entry can name the file that was being
    // handled.
    QString current;
    try {
        const QStringList names = mdlRaredo::AutoRunFilesList.split(QStringLiteral("~!~"));
        for (const QString& name : names) {
            if (!mdlRaredo::IsRunTimeFileName(name))
                continue;
            current = name;
            const QFileInfo source(mdlRaredo::RunTimeFileSource(programFolder, name));
            // A listed file that the installation does not have is passed over, and the copy in
            // the data folder stays.
            if (!source.isFile() || SameFile(source, QFileInfo(target + name)))
                continue;
            // The libraries and plugins keep their folders below prjFiles.
            const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
            // The cut keeps the slash: "plugins/x.so" asks for "plugins/" below the target. A name
            // without a folder part needs none, and prjFiles itself is not created by this step.
            if (slash > 0 && QFileInfo(target).isDir() && !mdlRaredo::MakePath(target + name.left(slash + 1)))
                throw RaisedError(ErrPathNotFound, QStringLiteral("Timer1"),
                    QStringLiteral("The folder could not be created: ") + target + name.left(slash + 1));
            CopyRunTimeFile(source.filePath(), target + name);
        }
        // The installation's reader programs, where the Readers folder is.
        const QString readers = local + QStringLiteral("Readers/");
        // Without a Readers folder this part is skipped; the folder is not created here.
        if (QFileInfo(readers).isDir()) {
            for (const QString& name : mdlRaredo::InstalledReaderProgramNames()) {
                current = name;
                const QFileInfo source(mdlRaredo::ReaderProgramSource(programFolder, name));
                if (source.isFile() && !SameFile(source, QFileInfo(readers + name)))
                    CopyRunTimeFile(source.filePath(), readers + name);
            }
        }
    } catch (const RaisedError& e) {
        // One failure ends the whole pass, the reader programs included. Since copies keep their
        // time, the next call finds the finished ones unchanged and takes up the rest.
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("Timer1"),
            current + QStringLiteral("\r\n") + local, false);
    }
}

} // namespace cv::SplashWork
