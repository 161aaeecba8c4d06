#pragma once

#include <QString>
#include <QStringList>

// The pieces of the conversion of a project of the old layout: the type
// folders "History", "Media", "Misc" and "Pictures" with their numbered
// content folders (HST, MED, MSC, PCT and five digits) and plain-text lists,
// turned into FILES folders with record lists under "Files". The whole
// conversion is OldProjectConverter's.
namespace mdlRaredo {

class ThumbnailWait;

// One of the four old content types.
struct OldContentType {
    const char* typeFolder; // "History"
    const char* prefix; // "HST"
    const char* rootName; // "FILES01100000"
    const char* rootTitle; // "Histories"
};
// In the order of the folder list: History, Pictures, Media, Misc.
extern const OldContentType kOldContentTypes[4];

// Writes "Items.knvl" beside the content folder's "Items.lst" (an empty file
// when there is no list): one "File" or "Picture" object per line, a short
// line with its missing fields empty. Errors are logged as "ConvertItemsFile".
void ConvertItemsFile(const QString& oldFolderPath);

// The "Face Labels" object of an old face-label text (five "|~"-joined parts
// per label), at the writer's current depth; "" when there are no labels. An
// incomplete last label is written with its missing fields empty.
QString ConvertFaceLabels(const QString& oldText);

// The full path the content folder moves to: the project's
// "Files/FILES00" + type digit + the last five characters of its name.
QString ConvertingNewFolder(const QString& oldFolderPath);
// The same name without the path. "" (logged) for an empty name.
QString ConvertingNewFolderShort(const QString& oldFolderName);

// The type root's record and one record per line of the type folder's
// "Folders.lst" (a short line with its missing fields empty), appended to
// folderList; records whose name the list holds already (listed, upper case)
// are left out, and each new name is added to listed. Creates the project's
// "Files/" + root name when missing. Errors are logged as
// "ConvertFoldersLst"; the rest of that list is skipped.
void ConvertFoldersLst(
    const OldContentType& type, const QString& projectFolder, QString& folderList, QStringList& listed);

// Where the conversion shows its thumbnail progress: the project manager's
// wait panel while that window is loaded (it sets itself when it loads and
// nullptr when it closes), else the stand-alone wait window (set at start).
void SetProjectManagerWait(ThumbnailWait* panel);
void SetConversionWaitWindow(ThumbnailWait* waitWindow);
ThumbnailWait* ProjectManagerWait();
ThumbnailWait* ConversionWaitWindow();

} // namespace mdlRaredo
