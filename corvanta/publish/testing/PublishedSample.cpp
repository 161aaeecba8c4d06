/*
 * Builds a sample project with its local data folder under a work folder, and stages it as a
 * published folder. StageSampleProject joins the two halves through the Account, whose folder
 * paths end with a slash. Staging writes the packs and start files first, then collects, then
 * sends; collected earlier, those files would not be in the list. Of these steps, the sender's
 * outcome alone decides the result.
 */
#include "PublishedSample.h"

#include "AutoRunCollection.h"
#include "FileSystem.h"
#include "ProjectSender.h"
#include "PublishFigures.h"
#include "mdlRaredoDiscStaging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace PublishedSample {

namespace {

// Files keep their path relative to the source. QFile::copy does not overwrite, so a target left
// from an earlier run ends the copy with false; empty folders are not carried over.
bool CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(path, target))
            return false;
        // The copy takes over the source's permissions, so a read-only sample would leave files
        // that later steps could not change.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    return true;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace

QByteArray StubPlayer()
{
    return QByteArrayLiteral("#!/bin/sh\necho Playdeck stub\n");
}

Account MakeSampleAccount(const QString& workFolder, const QString& playerPath)
{
    Account account;
    account.projectFolder = workFolder + QStringLiteral("/projects/KVP00001/");
    account.localDataFolder = workFolder + QStringLiteral("/state/Corvanta/");
    CopyTree(QStringLiteral(CV_SAMPLE_PROJECT_DIR), account.projectFolder);

    QByteArray player = StubPlayer();
    // A player that cannot be opened leaves the stub in place.
    if (!playerPath.isEmpty()) {
        QFile f(playerPath);
        if (f.open(QIODevice::ReadOnly))
            player = f.readAll();
    }
    const QString playdeck = account.localDataFolder + QStringLiteral("prjFiles/Playdeck");
    Write(playdeck, player);
    QFile::setPermissions(playdeck, QFile::permissions(playdeck) | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup
            | QFile::ExeOther | QFile::ReadGroup | QFile::ReadOther);

    const QString readers = account.localDataFolder + QStringLiteral("Readers/");
    Write(readers + QStringLiteral("textreader"), QByteArrayLiteral("#!/bin/sh\nexec cat \"$1\"\n"));
    // The reader serves txt files and is switched on, so the collection takes it when the project
    // holds such a file.
    Write(readers + QStringLiteral("readers.knvl"),
        QByteArrayLiteral("!~{Reader\r\n\tfilename &{textreader}&\r\n\tshort description &{Text reader}&\r\n"
                          "\textensions &{txt}&\r\n\tuse &{1}&\r\nReader}~!\r\n"));
    return account;
}

bool StageProject(const Account& account, const QString& destination, const QString& title)
{
    mdlRaredo::CreateItemQuickLoadFile(account.projectFolder + QStringLiteral("Files/"));
    mdlRaredo::CreateAutorunInfFile(account.projectFolder, account.localDataFolder, title);
    AutoRunCollection collection;
    collection.Load({account.projectFolder, account.localDataFolder}, false);
    ProjectSender::Options options;
    options.projectFolder = account.projectFolder;
    options.localDataFolder = account.localDataFolder;
    options.destination = destination;
    // Movies, readers and player are all counted in, so the space asked for covers the whole
    // collection.
    options.requiredMegabytes = PublishFigures::WholeMegabytes(collection.Adjusted(true, true, true));
    return ProjectSender::Send(collection, options, {}).outcome == ProjectSender::Outcome::Sent;
}

bool StageSampleProject(const QString& destination, const QString& workFolder, const QString& playerPath)
{
    return StageProject(MakeSampleAccount(workFolder, playerPath), destination, QStringLiteral("Sample Project"));
}

} // namespace PublishedSample
