#pragma once

#include <QString>
#include <QStringList>

// The folder service: every folder of a project and of the per-user working
// area by its kind number.
namespace mdlRaredo {

enum FolderKind : qint32 {
    ProjectFolderKind = 1,
    CurrentProjectFolderKind = 2,
    HistoryFolderKind = 3,
    PicturesFolderKind = 4,
    MediaFolderKind = 5,
    FrontPageFolderKind = 6,
    MiscFolderKind = 7,
    BackgroundsFolderKind = 8,
    ButtonsFolderKind = 9,
    ImageDesignerFolderKind = 10,
    FilesFolderKind = 11,
    TemplatesFolderKind = 12,
    TempFolderKind = 13,
    ReadersFolderKind = 14,
    DvdMenuFolderKind = 15,
    DiscLabelFolderKind = 16,
    DvdBurnTempFolderKind = 17,
    ProgramFolderKind = 18,
    DesignerUndoFolderKind = 19,
    ImageLibraryThumbsFolderKind = 20,
    JumpStartsFolderKind = 21,
};

// The path of a folder kind; ends with "/", reads nothing from disk.
QString GetFolder(qint32 kind, qint32 projectNumber);
// "KVP" and the number in at least five digits.
QString ProjectFolderName(qint32 projectNumber);
// "FILES" and the number in at least eight digits.
QString FilesFolderName(qint32 folderNumber);

// Create every missing folder of the path; False when a step failed (the
// folders made so far stay). New folders are readable by their owner only.
bool MakeFolderPath(qint32 kind, qint32 projectNumber);
bool MakePath(const QString& path);

// Creates a folder of the local data folder when missing and records its
// name in FirstRunFolders. False when it could not be created.
bool EnsureDataSubfolder(const QString& name);
// Names of the local data subfolders this process had to create.
QStringList& FirstRunFolders();

bool JumpStartsExist();

}  // namespace mdlRaredo
