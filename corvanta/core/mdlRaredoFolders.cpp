/*
 * Turns kind numbers into folder paths and creates folders on request. GetFolder only joins
 * strings, from the project state and the two data folders, and MakePath then walks such a path
 * from its root and makes what is missing. Project paths depend on ProjectState, so its projects
 * folder and project number must be set before they are asked for. EnsureDataSubfolder also keeps
 * a process-wide list of the names it found missing.
 */
#include "mdlRaredoFolders.h"

#include "FileSystem.h"
#include "Module3.h"
#include "ProjectState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace mdlRaredo {

namespace {
// Zeros are added but digits are never cut: 42 with five digits gives "00042", 1234567 stays as it
// is. The sign goes before the zeros, so -42 gives "-00042". The number is widened to 64 bits
// first because the lowest qint32 has no positive counterpart in 32 bits.
QString Padded(qint32 number, int digits)
{
    const QString n = QString::number(qAbs(static_cast<qint64>(number))).rightJustified(digits, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + n : n;
}

// Here the number selects an item inside the current project, not a project. "Pictures", "PCT" and
// 7 end in "Pictures/PCT00007/"; CurrentProject leaves the item part out and gives "Pictures/"
// itself.
QString OldLayout(const QString& type, const QString& prefix, qint32 number)
{
    QString path = GetFolder(CurrentProjectFolderKind, CurrentProject) + type;
    if (number != CurrentProject)
        path += QLatin1Char('/') + prefix + Padded(number, 5);
    return path + QLatin1Char('/');
}

bool IsFolder(const QString& path) { return cv::fs::IsFolder(path); }

// One folder, found in any letter case, else made readable by its owner only.
bool MakeOneFolder(const QString& path)
{
    if (IsFolder(path))
        return true;
    if (!cv::fs::MakeFolder(path).ok)
        return false;
    // Reached only for a folder made just now; one that existed keeps its permissions. When they
    // cannot be set the result is false, though the new folder stays.
    return QFile::setPermissions(cv::fs::ResolvePath(path),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
}  // namespace

QString ProjectFolderName(qint32 projectNumber) { return QStringLiteral("KVP") + Padded(projectNumber, 5); }

QString FilesFolderName(qint32 folderNumber) { return QStringLiteral("FILES") + Padded(folderNumber, 8); }

QString GetFolder(qint32 kind, qint32 projectNumber)
{
    const QString data = Module3::GetDataFolder(1);
    const QString local = Module3::GetDataFolder(2);
    const qint32 project = projectNumber == CurrentProject ? ProjectState.ProjectNumber : projectNumber;
    // Nothing is put between ProjectsFolder and the name, so ProjectsFolder must end with a
    // separator.
    auto projectFolder = [&](qint32 n) -> QString { return ProjectState.ProjectsFolder + ProjectFolderName(n) + QLatin1Char('/'); };
    switch (kind) {
    case ProjectFolderKind:
        return projectFolder(project);
    case CurrentProjectFolderKind:
        return projectFolder(ProjectState.ProjectNumber);
    case HistoryFolderKind:
        return OldLayout(QStringLiteral("History"), QStringLiteral("HST"), projectNumber);
    case PicturesFolderKind:
        return OldLayout(QStringLiteral("Pictures"), QStringLiteral("PCT"), projectNumber);
    case MediaFolderKind:
        return OldLayout(QStringLiteral("Media"), QStringLiteral("MED"), projectNumber);
    case FrontPageFolderKind:
        return projectFolder(project) + QStringLiteral("FrontPg/");
    case MiscFolderKind:
        return OldLayout(QStringLiteral("Misc"), QStringLiteral("MSC"), projectNumber);
    case BackgroundsFolderKind:
        return local + QStringLiteral("Images/Backgrounds/");
    case ButtonsFolderKind:
        return local + QStringLiteral("Images/Buttons/");
    case ImageDesignerFolderKind:
        return data + QStringLiteral("ImageDesigner/");
    // As in OldLayout, projectNumber is a folder number within the current project: 4400000 ends
    // in "Files/FILES04400000/".
    case FilesFolderKind: {
        QString path = projectFolder(ProjectState.ProjectNumber) + QStringLiteral("Files/");
        if (projectNumber != CurrentProject)
            path += FilesFolderName(projectNumber) + QLatin1Char('/');
        return path;
    }
    case TemplatesFolderKind:
        return local + QStringLiteral("Templates/");
    case TempFolderKind:
        return data + QStringLiteral("Temp/");
    case ReadersFolderKind:
        return local + QStringLiteral("Readers/");
    case DvdMenuFolderKind:
        return projectFolder(project) + QStringLiteral("DVDMenu/");
    case DiscLabelFolderKind:
        return projectFolder(project) + QStringLiteral("DiscLabel/");
    case DvdBurnTempFolderKind:
        return data + QStringLiteral("DVDBurnTemp/");
    case ProgramFolderKind:
        return cv::ProgramFolder();
    case DesignerUndoFolderKind:
        return data + QStringLiteral("ImageDesigner/Undo/");
    case ImageLibraryThumbsFolderKind:
        return local + QStringLiteral("ImageLibraryThumbs/");
    case JumpStartsFolderKind:
        return local + QStringLiteral("JumpStarts/");
    default:
        return QStringLiteral("/");
    }
}

bool MakePath(const QString& path)
{
    QString clean = path;
    clean.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (clean.isEmpty())
        return false;
    const QStringList pieces = clean.split(QLatin1Char('/'));
    // The first piece and its separator are the root, taken as existing.
    QString walked = pieces.first() + QLatin1Char('/');
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        // Empty pieces come from doubled or trailing separators. "/data//Temp/" splits into "",
        // "data", "", "Temp" and "", and only "/data" and "/data/Temp" are checked or made.
        if (piece.isEmpty())
            continue;
        walked += piece;
        if (!MakeOneFolder(walked))
            return false;
        walked += QLatin1Char('/');
    }
    return true;
}

bool MakeFolderPath(qint32 kind, qint32 projectNumber) { return MakePath(GetFolder(kind, projectNumber)); }

QStringList& FirstRunFolders()
{
    static QStringList names;
    return names;
}

bool EnsureDataSubfolder(const QString& name)
{
    const QString local = Module3::GetDataFolder(2);
    if (IsFolder(local + name))
        return true;
    // Recorded before the attempt, so the name is listed even when MakePath then fails.
    FirstRunFolders().append(name);
    return MakePath(local + name);
}

bool JumpStartsExist()
{
    // Only folders count, hidden ones included; a loose file does not. A listing that fails counts
    // as no jump starts.
    const cv::fs::Listing listing = cv::fs::List(GetFolder(JumpStartsFolderKind, CurrentProject), QStringLiteral("*"),
                                                 cv::fs::ListFlags(cv::fs::ListFlag::Folders) | cv::fs::ListFlag::Hidden);
    return listing.ok && !listing.entries.isEmpty();
}

}  // namespace mdlRaredo
