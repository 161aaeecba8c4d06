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
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind == cv::fs::Kind::File)
            found.append({folder, e.name});
    }
    for (const cv::fs::Entry& e : listing.entries) {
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
    if (source.error() != QFileDevice::NoError)
        throw RaisedError(
            ErrDeviceIO, QStringLiteral("ConvertFiles"), source.errorString() + QStringLiteral(": ") + from);
    const WriteResult r = ReplaceFileContents(to, bytes);
    if (!r.ok)
        throw RaisedError(r.errorNumber, QStringLiteral("ConvertFiles"), r.message + QStringLiteral(": ") + to);
}

bool IsBareName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

bool IsDeveloperWord(const QString& commandLine)
{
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
        const QString destination = sampleProject
            ? QString(Module3::GetDataFolder(1) + QStringLiteral("Projects/KVP99999/"))
            : QString(Module3::GetDataFolder(2) + folderName + QLatin1Char('/'));
        if (!QFileInfo(source).isDir())
            return;
        if (sampleProject && !mdlRaredo::MakePath(destination))
            throw RaisedError(ErrPathNotFound, QStringLiteral("ConvertFiles"),
                QStringLiteral("The folder could not be created: ") + destination);
        QList<FoundFile> files;
        CollectFiles(source, files);
        const qint64 count = files.size();
        for (qint64 i = 0; i < count; ++i) {
            if (progress)
                progress(i + 1, count);
            const FoundFile& f = files[i];
            const QString relative = f.folder.mid(source.size());
            const QString folder = destination + relative;
            if (!QFileInfo(folder).isDir() && !mdlRaredo::MakePath(folder))
                throw RaisedError(ErrPathNotFound, QStringLiteral("ConvertFiles"),
                    QStringLiteral("The folder could not be created: ") + folder);
            CopyReplacing(f.folder + f.name, folder + f.name);
        }
    } catch (const RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("ConvertFiles"), folderName, true);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), QStringLiteral("ConvertFiles"),
            folderName, true);
    }
}

void FirstRunWork(const QString& programFolder, const Progress& progress)
{
    if (mdlRaredo::ProjectsFolderCreated)
        ConvertFiles(programFolder, QString(), true, progress);
    const QStringList folders = mdlRaredo::FirstRunFolders();
    for (const QString& name : folders)
        ConvertFiles(programFolder, name, false, progress);
}

void CopyMissingRunTimeFiles(const QString& programFolder)
{
    const QString local = Module3::GetDataFolder(2);
    const QString target = local + QStringLiteral("prjFiles/");
    QString current;
    try {
        const QStringList names = mdlRaredo::AutoRunFilesList.split(QStringLiteral("~!~"));
        for (const QString& name : names) {
            if (!IsBareName(name))
                continue;
            current = name;
            if (!QFileInfo(programFolder + name).isFile() || QFileInfo::exists(target + name))
                continue;
            CopyReplacing(programFolder + name, target + name);
            // The player must stay a program the disc's start script can run.
            const QFileDevice::Permissions execute = QFileDevice::ExeOwner | QFileDevice::ExeUser
                | QFileDevice::ExeGroup | QFileDevice::ExeOther;
            const QFileDevice::Permissions sourceMode = QFile::permissions(programFolder + name);
            if (sourceMode & execute)
                QFile::setPermissions(target + name, QFile::permissions(target + name) | (sourceMode & execute));
        }
    } catch (const RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("Timer1"),
            current + QStringLiteral("\r\n") + local, false);
    }
}

} // namespace cv::SplashWork
