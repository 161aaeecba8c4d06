// Files and folders of mdlKNVL, over the file-system layer.
#include "mdlKNVL.h"

#include "ErrorReport.h"
#include "Prompt.h"
#include "FileSystem.h"
#include "RaisedError.h"

#include <cmath>

namespace mdlKNVL {

namespace {

// The installed box lives in a function static, made at first use. It is empty until SetWarningBox
// fills it, and ShowWarning takes empty to mean the normal prompt.
WarningBox& Box()
{
    static WarningBox box;
    return box;
}

// The procedure name reaches an installed box only; the prompt shows just the text.
void ShowWarning(const QString& procedure, const QString& text)
{
    if (Box())
        Box()(procedure, text);
    else
        cv::ShowMessage(text, cv::PromptIcon::Exclamation);
}

// The -1 for "no separator" matters to the splitters: adding 1 gives 0, so the folder part becomes
// "" and the file name the whole text.
qsizetype LastSeparator(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (cv::fs::IsSeparator(path[i]))
            return i;
    }
    return -1;
}

// The separator a folder text already uses, so that what we append matches.
QChar SeparatorOf(const QString& folder)
{
    const qsizetype i = LastSeparator(folder);
    if (i >= 0)
        return folder[i];
    return folder.contains(QLatin1Char('\\')) ? QLatin1Char('\\') : QLatin1Char('/');
}

// An empty folder stays empty; adding a separator would turn it into the root.
QString WithSeparator(const QString& folder)
{
    if (folder.isEmpty() || cv::fs::IsSeparator(folder.back()))
        return folder;
    return folder + SeparatorOf(folder);
}

// An empty folder text means the current folder, and a folder that cannot be listed counts as
// holding no match.
bool AnyFileIn(const QString& folder, const QString& pattern)
{
    const cv::fs::Listing listing
        = cv::fs::List(folder.isEmpty() ? QStringLiteral(".") : folder, pattern, cv::fs::ListFlag::Files);
    return listing.ok && !listing.entries.isEmpty();
}

bool IsMoviesFolder(const QString& name)
{
    return name.compare(QLatin1String("SLIDESHOWMOVIES"), Qt::CaseInsensitive) == 0;
}

// Adds up one level, then calls itself for each sub-folder. Links to folders are not followed, so
// a link back to a parent cannot make the walk endless. A folder that is missing counts 0, also
// when it vanishes during the walk; any other error throws and the partial total is lost.
double FolderSize(const QString& folder, bool includeMovies)
{
    const cv::fs::Listing listing = cv::fs::List(folder);
    if (!listing.ok) {
        if (listing.errorNumber == cv::ErrPathNotFound)
            return 0;
        throw cv::RaisedError(listing.errorNumber, QStringLiteral("GetFolderSize"), listing.message);
    }
    double total = 0;
    QStringList subFolders;
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind == cv::fs::Kind::File) {
            total += double(e.size);
        } else if (e.kind == cv::fs::Kind::Folder && !e.isLink) {
            // Only sub-folders are tested by name, so a start folder that is itself called
            // SLIDESHOWMOVIES is still measured.
            if (!IsMoviesFolder(e.name) || includeMovies)
                subFolders.append(listing.folder + QLatin1Char('/') + e.name);
        }
    }
    for (const QString& sub : subFolders)
        total += FolderSize(sub, includeMovies);
    return total;
}

} // namespace

void SetWarningBox(WarningBox box)
{
    // Passing an empty box brings the normal prompt back.
    Box() = std::move(box);
}

// OGG is the one type that moves: convertible for format 1, native for every other value. The two
// lists are always replaced together, so no type stands in both.
void SetSoundTypesForFormat(int audioRecordingFormat)
{
    if (audioRecordingFormat == 1) {
        NativeSoundTypes = QStringLiteral("|WAV|");
        ConvertibleSoundTypes = QStringLiteral("|MP3|MP2|MP1|G721|MPC|MP+|WMA|OGG|");
    } else {
        NativeSoundTypes = QStringLiteral("|WAV|OGG|");
        ConvertibleSoundTypes = QStringLiteral("|MP3|MP2|MP1|G721|MPC|MP+|WMA|");
    }
}

// --- Existence ---------------------------------------------------------------

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (cv::fs::IsSeparator(path.back()))
        return AnyFileIn(path, QStringLiteral("*"));
    const QString name = GetFileNamePart(path);
    // For a path such as "C:\a\*.jpg", the folder part is listed with "*.jpg" as the pattern.
    if (cv::fs::HasWildcards(name))
        return AnyFileIn(GetFolderPart(path), name);
    if (cv::fs::IsHiddenName(name))
        return false;
    return cv::fs::IsFile(path);
}

bool FolderExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (cv::fs::IsDriveRoot(path)) {
        const QString native = cv::fs::ToNative(path);
        return !native.isEmpty() && cv::fs::IsFolder(native);
    }
    return cv::fs::IsFolder(path);
}

// --- Splitting ---------------------------------------------------------------

QString GetExtension(const QString& name)
{
    // Only the last dot counts: "photo.old.jpg" gives "jpg". Without a dot, or with the dot at the
    // end, the result is "".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString StripExtension(const QString& name)
{
    // Cuts at the last dot only, so "photo.old.jpg" becomes "photo.old".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Keeps the closing separator, so this part followed by GetFileNamePart gives the path back
// unchanged: "C:\a\" and "b.txt".
QString GetFolderPart(const QString& path)
{
    return path.left(LastSeparator(path) + 1);
}

QString GetFileNamePart(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

// --- Creating and deleting ---------------------------------------------------

bool MakeAllFolders(const QString& path)
{
    return cv::fs::MakeFolders(path).ok;
}

void MakeFolderQuiet(const QString& path)
{
    cv::fs::MakeFolder(path);
}

void DeleteFileQuiet(const QString& pathOrPattern)
{
    // A path that ends with a separator names a folder, not a file, so nothing is deleted for it.
    if (pathOrPattern.isEmpty() || cv::fs::IsSeparator(pathOrPattern.back()))
        return;
    const QString name = GetFileNamePart(pathOrPattern);
    if (cv::fs::HasWildcards(name)) {
        const QString folder = GetFolderPart(pathOrPattern);
        const cv::fs::Listing listing
            = cv::fs::List(folder.isEmpty() ? QStringLiteral(".") : folder, name, cv::fs::ListFlag::Files);
        // Results are ignored, and read-only is not cleared first as DeleteFiles does.
        for (const cv::fs::Entry& e : listing.entries)
            cv::fs::RemoveFile(listing.folder + QLatin1Char('/') + e.name);
        return;
    }
    if (!cv::fs::IsHiddenName(name))
        cv::fs::RemoveFile(pathOrPattern);
}

void DeleteFiles(const QString& folder, const QString& pattern, DeleteFilesStyle style)
{
    if (folder.isEmpty() || pattern.isEmpty() || !cv::fs::IsBareName(pattern))
        return;
    // Keeps the caller's own spelling for the warning text; the deletion itself uses the folder as
    // the listing gives it.
    const QString shownFolder = WithSeparator(folder);
    const cv::fs::Listing listing = cv::fs::List(shownFolder, pattern, cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& e : listing.entries) {
        const QString path = listing.folder + QLatin1Char('/') + e.name;
        // The result is not needed: if the flag could not be cleared and this matters, RemoveFile
        // fails and the warning follows.
        ClearReadOnly(path);
        if (cv::fs::RemoveFile(path).ok)
            continue;
        if (style == DeleteFilesStyle::StopAtFirstFailure) {
            ShowWarning(QStringLiteral("DeleteFiles"),
                QStringLiteral("Couldn't delete ") + e.name + QStringLiteral(".  Is another program using it?"));
            return;
        }
        ShowWarning(QStringLiteral("DeleteFiles"),
            QStringLiteral("Couldn't delete ") + shownFolder + e.name
                + QStringLiteral(".  Is another program using it?"));
    }
}

void DeleteSingleFile(const QString& path, bool report)
{
    // A file that is not there counts as done, without a warning even when report is set.
    if (!FileExists(path))
        return;
    ClearReadOnly(path);
    const cv::fs::Result r = cv::fs::RemoveFile(path);
    if (!r.ok && report)
        ShowWarning(QStringLiteral("DeleteSingleFile"),
            QStringLiteral("Error deleting ") + path + QStringLiteral(" -- ") + r.message);
}

// True means the file is now writable, also when it already was and nothing had to be changed.
// False means it is missing or the flag could not be cleared.
bool ClearReadOnly(const QString& path)
{
    const cv::fs::Info info = cv::fs::Stat(path);
    if (info.kind == cv::fs::Kind::Missing)
        return false;
    if (!info.readOnly)
        return true;
    return cv::fs::SetReadOnly(info.path, false).ok;
}

bool IsFileLocked(const QString& path)
{
    return FileExists(path) && cv::fs::IsLocked(path);
}

bool IsFolderEmpty(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const cv::fs::Listing listing = cv::fs::List(WithSeparator(folder));
    // A folder that cannot be listed is reported as not empty, so a failure is not mistaken for an
    // empty folder.
    return listing.ok && listing.entries.isEmpty();
}

// --- Measuring and collecting ------------------------------------------------

double GetFolderSize(const QString& folder, bool includeSlideshowMovies)
{
    if (folder.isEmpty())
        return 0;
    return FolderSize(WithSeparator(folder), includeSlideshowMovies);
}

// Walks depth first: a folder's own files are appended before those of its sub-folders. Each file
// adds one element to folders, files and sizes, so the same index means the same file, provided
// the lists start out with equal lengths.
void BuildFileCollection(const QString& folder, QStringList& folders, QStringList& files, bool recurse,
    bool skipPrjFiles, QList<qint64>* sizes)
{
    QString start = folder;
    if (!start.isEmpty() && cv::fs::IsSeparator(start.back()))
        start.chop(1);
    // Both an empty text and a lone separator end here, and nothing is collected.
    if (start.isEmpty())
        return;
    const cv::fs::Listing listing = cv::fs::List(start + QLatin1Char('/'));
    if (!listing.ok) {
        // A folder that is not there holds nothing to collect.
        if (listing.errorNumber != cv::ErrPathNotFound)
            cv::ReportError(QStringLiteral("BuildFileCollection"), listing.errorNumber, listing.message,
                start + QLatin1Char('/'), false);
        return;
    }
    // For the root the base is left empty, so paths come out as "/name" and not "//name".
    const QString base = listing.folder == QLatin1String("/") ? QString() : listing.folder;
    // One string shared by all the folder's files.
    const QString folderWithSlash = base + QLatin1Char('/');
    QStringList subFolders;
    for (const cv::fs::Entry& e : listing.entries) {
        if (e.kind == cv::fs::Kind::File) {
            CollectedBytes += double(e.size);
            // The bars on both sides keep a short extension from matching inside a longer one:
            // "|JP|" is not found in "|JPG|".
            const QString ext = QLatin1Char('|') + GetExtension(e.name).toUpper() + QLatin1Char('|');
            if (!CollectedExtensions.contains(ext))
                CollectedExtensions += ext;
            files.append(e.name);
            folders.append(folderWithSlash);
            if (sizes)
                sizes->append(e.size);
        } else if (e.kind == cv::fs::Kind::Folder && !e.isLink) {
            subFolders.append(base + QLatin1Char('/') + e.name);
        }
    }
    if (!recurse)
        return;
    for (const QString& sub : subFolders) {
        // "/PRJFILES" is 9 characters long, so more than 9 means that something stands before it.
        if (skipPrjFiles && sub.size() > 9 && sub.toUpper().endsWith(QLatin1String("/PRJFILES")))
            continue;
        // Passes false for skipPrjFiles, which limits the skipping to the first level; a PRJFILES
        // folder further down is collected.
        BuildFileCollection(sub, folders, files, true, false, sizes);
    }
}

qint64 GetFreeMegabytes(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const std::optional<qint64> bytes = cv::fs::FreeBytes(path);
    if (!bytes)
        return 0;
    // Rounds to the nearest megabyte: 1572864 bytes are 1.5 and give 2. Less than half a megabyte
    // gives 0, the same as an error.
    return std::llround(double(*bytes) / 1024.0 / 1024.0);
}

QString AutoPlaySoundFile(const QString& itemPath, bool resolve)
{
    const QString folderPart = GetFolderPart(itemPath);
    const QString name = GetFileNamePart(itemPath);
    // For "C:\Items\cat.jpg" this is "C:\Items\Sounds\", and the pattern is
    // "C:\Items\Sounds\cat.jpg.*". The item's extension stays in, so cat.jpg and cat.png have
    // separate narrations.
    const QString sounds = folderPart + QStringLiteral("Sounds") + SeparatorOf(folderPart);
    const QString pattern = sounds + name + QStringLiteral(".*");
    if (!FolderExists(sounds))
        MakeFolderQuiet(sounds);
    // Without a file name the pattern would be just ".*" and belong to no item, so no search is
    // made. When nothing matches, the caller gets the pattern itself, wildcard included.
    if (resolve && !name.isEmpty()) {
        const cv::fs::Listing listing = cv::fs::List(sounds, name + QStringLiteral(".*"), cv::fs::ListFlag::Files);
        if (listing.ok && !listing.entries.isEmpty())
            return sounds + listing.entries.first().name;
    }
    return pattern;
}

} // namespace mdlKNVL
