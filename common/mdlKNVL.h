#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The common utility module of every program: existence tests, path
// splitting, folder creation and deletion, sizes, the publishing file
// collection, free space, narration paths, file classes, and the small text
// and number conversions. Everything that touches the disk goes through
// cv::fs (FileSystem.h): names are found without regard to case, "\" and "/"
// both separate, hidden entries are never listed, counted or deleted.
// Folder paths handed around end with "/" (a stored "\" is accepted too).
namespace mdlKNVL {

// --- Module state ------------------------------------------------------------

// Running totals of BuildFileCollection; the caller resets them before a
// collection and reads them afterwards.
inline double CollectedBytes = 0;
inline QString CollectedExtensions; // "|JPG||TXT|": upper case, first met first

// "|"-enclosed upper-case sound extensions, set once at start from the
// preference "Audio Recording Format"; both empty until then.
inline QString NativeSoundTypes;
inline QString ConvertibleSoundTypes;
// 0 (OGG) or 1 (WAV): sets the two lists as the start-up does.
void SetSoundTypesForFormat(int audioRecordingFormat);

// Where the warning boxes of DeleteFiles and DeleteSingleFile go (exclamation
// icon, OK only): the prompt, unless a caller installs its own box.
using WarningBox = std::function<void(const QString& procedure, const QString& text)>;
void SetWarningBox(WarningBox box);

// --- Files and folders -------------------------------------------------------

// False for "", a folder, a hidden file, a device or a pipe. A last component
// with "*" or "?" is a pattern: True when any regular file matches. A path
// ending with a separator: True when that folder holds a file.
bool FileExists(const QString& path);
// A drive root ("D:", "D:\") is True when the drive map holds it and its
// folder is there; any other path when it names a folder.
bool FolderExists(const QString& path);

// The splitters treat "\" and "/" alike. GetExtension and StripExtension
// search the whole text, so a dotted folder counts when the file name has no
// dot ("C:\a.b\readme" has the extension "b\readme").
QString GetExtension(const QString& name);
QString StripExtension(const QString& name);
QString GetFolderPart(const QString& path);
QString GetFileNamePart(const QString& path);

bool MakeAllFolders(const QString& path);
void MakeFolderQuiet(const QString& path);
void DeleteFileQuiet(const QString& pathOrPattern);

enum class DeleteFilesStyle {
    // The main program's: the box names the file, and the first failure ends it.
    StopAtFirstFailure,
    // The importers' and the update checker's: the box names the full path,
    // and the next file is tried.
    ContinueWithFullPath,
};
// Deletes every file of the folder that matches the pattern, clearing
// read-only first. The pattern is one name (no separator, no ".."): any other
// deletes nothing, so nothing outside the folder is ever touched.
void DeleteFiles(
    const QString& folder, const QString& pattern, DeleteFilesStyle style = DeleteFilesStyle::StopAtFirstFailure);
void DeleteSingleFile(const QString& path, bool report);
bool ClearReadOnly(const QString& path);
bool IsFileLocked(const QString& path);
bool IsFolderEmpty(const QString& folder);

// Bytes of all files below the folder. A folder named "SLIDESHOWMOVIES" (any
// case, any depth) counts only with includeSlideshowMovies (the preference
// "Project Size Include Movies"; Pull Folder passes false). A missing folder
// is 0; a folder that cannot be read throws cv::RaisedError to the caller.
double GetFolderSize(const QString& folder, bool includeSlideshowMovies);

// Appends the tree's files: names to files, their folders (ending with "/")
// to folders, in parallel, and when given their sizes as the walk found them
// to sizes; updates CollectedBytes and CollectedExtensions. With
// skipPrjFiles a direct sub-folder named PRJFILES is left out. Errors are
// reported under "BuildFileCollection".
void BuildFileCollection(const QString& folder, QStringList& folders, QStringList& files, bool recurse,
    bool skipPrjFiles, QList<qint64>* sizes = nullptr);

// Free megabytes of the volume that holds the path; 0 for "" or on error.
qint64 GetFreeMegabytes(const QString& path);

// The narration of an item: its folder + "Sounds" + its file name + ".*";
// with resolve and a match, that folder + the first matching name. Creates
// the Sounds folder when missing (also without resolve).
QString AutoPlaySoundFile(const QString& itemPath, bool resolve);

// --- File classes ------------------------------------------------------------

enum class FileClass : int {
    Picture = 1,
    Document = 2,
    OtherSound = 3,
    Video = 4,
    GenealogyFile = 5,
    Slideshow = 6,
    Other = 7,
    NativeSound = 8,
    ImageDesigner = 9, // never returned by GetFileClass
    TextDocument = 10,
};

FileClass GetFileClass(const QString& fileName);
// "vcd", "svcd", "dvd", "custom" or "(unknown)".
QString GetVideoKind(const QString& fileName);

// --- Text and numbers --------------------------------------------------------

QString CommaToDot(const QString& text);
// Whole seconds from 1998-01-01 00:00:00, counted on the local wall clock (a
// day is always 86400 seconds, also across a daylight-saving change), so that
// SecondsToDate gives the same date and time back.
qint64 DateToSeconds(const QDateTime& when);
QDateTime SecondsToDate(qint64 seconds);
// The digits before the first ".", other characters skipped; 0 when there
// are none or the number does not fit 32 bits.
qint32 IntFromDigits(const QString& text);
// The digits and dots, other characters skipped, read up to a second dot.
float NumberFromDigits(const QString& text);
QString TextBefore(const QString& text, const QString& separator);
QString TextAfter(const QString& text, const QString& separator);
QString LineBreaksToSpaces(const QString& text);
QString TildeBreaksToCrLf(const QString& text);
QString MakeSafeName(const QString& text);
QString ItemCountText(qint64 count);
// "file not found", or length / 1000 + 1 with grouped thousands and " KB".
QString FileSizeKBText(const QString& path);

} // namespace mdlKNVL
