/*
 * Works out the command line, project folder, sound types and reader list before a window is
 * needed. LoadReaders looks below Playdeck::ProjectPath, so that has to be set first; its flag is
 * the kind of answer RunsFromProject gives.
 */
#include "PlayerStartup.h"

#include "FileSystem.h"
#include "Module3.h"
#include "PlaydeckGlobals.h"
#include "ReaderTable.h"
#include "SettingsStore.h"
#include "ShellLaunch.h"
#include "mdlKNVL.h"

#include <QDir>

namespace PlayerStartup {

QString CommandLine(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

bool ErrorViewFor(const QString& commandLine)
{
    // Case counts here but not in ProjectFolderFor: "openupwide" keeps the disc's folder without
    // turning on error view.
    return commandLine == QLatin1String("OpenUpWide");
}

QString ProjectFolderFor(const QString& programFolder, const QString& commandLine)
{
    QString folder = programFolder;
    if (folder.size() > 1) {
        // A trailing separator has to go first, or the cut would remove only it: "/disc/PrjFiles/"
        // becomes "/disc". For "/PrjFiles" the cut leaves "", which the last step turns into "/".
        if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
            folder.chop(1);
        const qsizetype cut = std::max(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
        if (cut >= 0)
            folder = folder.left(cut);
    }
    QString line = commandLine;
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (line.size() >= 2 && line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')))
        line = line.mid(1, line.size() - 2);
    if (!line.isEmpty() && line.toLower() != QLatin1String("openupwide"))
        folder = line;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

bool RunsFromProject(const QString& programFolder, const QString& projectPath)
{
    const QString own = cv::fs::ResolvePath(programFolder);
    const QString disc = cv::fs::ResolvePath(projectPath + QStringLiteral("PrjFiles"));
    // QDir takes an empty path as the current directory, so unresolved paths are ruled out before
    // comparing. Canonical paths make a symbolic link equal to its target.
    return !own.isEmpty() && !disc.isEmpty()
        && QDir::cleanPath(QDir(own).canonicalPath()) == QDir::cleanPath(QDir(disc).canonicalPath());
}

void SetSoundTypes()
{
    Playdeck::NativeSoundTypes = QStringLiteral("|WAV|OGG|");
    Playdeck::OtherSoundTypes = QStringLiteral("|MP3|MP2|MP1|G721|MPC|MP+|WMA|");
    mdlKNVL::NativeSoundTypes = Playdeck::NativeSoundTypes;
    mdlKNVL::ConvertibleSoundTypes = Playdeck::OtherSoundTypes;
}

void LoadReaders(bool runsFromProject)
{
    // Clearing here leaves the table empty when the search below finds no list.
    mdlPlaydeck2::ClearReaders();
    const QString own = Playdeck::ProjectPath + QStringLiteral("Readers/readers.knvl");
    QString list = own;
    if (!mdlKNVL::FileExists(list))
        list = Module3::GetDataFolder(2) + QStringLiteral("Readers/readers.knvl");
    if (!mdlKNVL::FileExists(list)) {
        const QString installed = cv::Settings()
                                      .read(QStringLiteral("Corvanta"), QStringLiteral("Corvanta"),
                                          QStringLiteral("InstalledPath"))
                                      .value_or(QString());
        list = installed + QStringLiteral("/Readers/readers.knvl");
        if (installed.isEmpty() || !mdlKNVL::FileExists(list))
            return;
    }
    mdlPlaydeck2::LoadReaderList(list);
    // LoadReaderList sets ReadersFolder, so this has to follow it.
    if (runsFromProject && list == own && !mdlPlaydeck2::ReadersFolder.isEmpty())
        cv::TrustProgramFolder(cv::fs::ResolvePath(mdlPlaydeck2::ReadersFolder));
}

} // namespace PlayerStartup
