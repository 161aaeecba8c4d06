/*
 * Turns the one-shot record file left for an importer into a HandOff that the rest of the importer
 * can use without rechecking its folder key. The program's name gives the path, the file is parsed
 * and deleted, and the fields are then normalised, whether or not a file was found. CheckProject
 * is the gate that follows: it tells the user when no usable project folder came through.
 */
#include "ImportHandOff.h"

#include "FileSystem.h"
#include "ImportRecords.h"
#include "Module3.h"
#include "Prompt.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace cv::importers {

namespace {

// A function-local static, handed out by reference so that the setter and the reader share one
// string. Empty means no override.
QString& ProgramNameOverride()
{
    static QString name;
    return name;
}

QString WithoutOneTrailingSeparator(QString path)
{
    // Only one separator goes: "/a/b//" becomes "/a/b/". The empty check keeps back() valid for
    // fields that were absent.
    if (!path.isEmpty() && cv::fs::IsSeparator(path.back()))
        path.chop(1);
    return path;
}

} // namespace

QString ProgramFileName()
{
    if (!ProgramNameOverride().isEmpty())
        return ProgramNameOverride();
    return mdlKNVL::StripExtension(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

void SetProgramFileName(const QString& name)
{
    ProgramNameOverride() = name;
}

QString HandOffPath(const QString& programName)
{
    return Module3::GetDataFolder(1) + programName + QStringLiteral(".knvl");
}

HandOff ReadHandOff(const QString& programName)
{
    HandOff h;
    const QString path = HandOffPath(programName);
    if (mdlKNVL::FileExists(path)) {
        h.found = true;
        // The whole file is loaded before it is removed below, so a second call finds nothing and
        // returns the defaults with found false.
        const ParsedRecord record = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(path));
        h.FromFolder = mdlFileFormat::GetField(record, QStringLiteral("FromFolder"), QString());
        h.ProjectFolder = mdlFileFormat::GetField(record, QStringLiteral("ProjectFolder"), QString());
        h.RootFolder = mdlFileFormat::GetField(record, QStringLiteral("RootFolder"), kRootParent);
        h.theFile = mdlFileFormat::GetField(record, QStringLiteral("theFile"), QString());
        mdlKNVL::ClearReadOnly(path);
        cv::fs::RemoveFile(path);
    }
    h.ProjectFolder = WithoutOneTrailingSeparator(h.ProjectFolder);
    h.FromFolder = WithoutOneTrailingSeparator(h.FromFolder);
    // The parent of the new top folder must be a folder of this project: a
    // folder key whose directory is there. Anything else starts at the top.
    if (h.RootFolder != kRootParent) {
        // The order of tests matters: with an empty ProjectFolder the path would start at "/Files"
        // in the file system root, so that case is ruled out before the directory is looked up.
        const bool isFolder = cv::fs::IsFolderKey(h.RootFolder) && !h.ProjectFolder.isEmpty()
            && cv::fs::IsFolder(FilesFolder(h.ProjectFolder) + QLatin1Char('/') + h.RootFolder);
        if (!isFolder)
            h.RootFolder = kRootParent;
    }
    return h;
}

bool ProjectFolderExists(const HandOff& handOff)
{
    return !handOff.ProjectFolder.isEmpty() && mdlKNVL::FolderExists(handOff.ProjectFolder);
}

bool CheckProject(const HandOff& handOff, const QString& boxTitle)
{
    // The found flag is not consulted: a hand-off file that lacks ProjectFolder fails in the same
    // way as no file at all.
    if (ProjectFolderExists(handOff))
        return true;
    cv::ShowMessage(QStringLiteral("No Project information found."), cv::PromptIcon::Exclamation, boxTitle);
    return false;
}

} // namespace cv::importers
