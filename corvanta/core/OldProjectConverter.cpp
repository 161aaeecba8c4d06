/*
 * Moves a project's old content folders into its "Files" folder, makes their thumbnails, appends
 * the old folder lists to the new one and finally writes a marker that stops later runs. The steps
 * run in a fixed order, and what they leave on disk lets the next opening pick up a conversion
 * that stopped halfway. Failed file operations there are raised through Raise and end the run
 * before the marker. The clean-up of old files is a separate call that ignores failures. Names are
 * appended directly to the project path, so it must end with a slash.
 */
#include "OldProjectConverter.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ProjectState.h"
#include "RaisedError.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoFrontPage.h"
#include "mdlRaredoOldProject.h"
#include "mdlRaredoThumbnails.h"

#include <QLocale>

namespace mdlRaredo {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kMarker = QStringLiteral("newFormat.knvl");
const QString kFolderList = QStringLiteral("Folders.knvl");
// Passed to CreateThumbnail as both number and total when there is no project manager panel.
constexpr int kNoCounter = -50;

[[noreturn]] void Raise(const cv::fs::Result& r, const QString& path)
{
    // An error number of 0 becomes ErrPathFileAccess, and the path in the result wins over the
    // caller's when it is set.
    throw cv::RaisedError(r.errorNumber ? r.errorNumber : cv::ErrPathFileAccess, QStringLiteral("ConvertOldProject"),
        r.message + QStringLiteral(": ") + (r.path.isEmpty() ? path : r.path));
}

void WriteOrRaise(const QString& path, const QString& text)
{
    const cv::fs::Result r = cv::fs::WriteWholeFile(path, cv::TextCodec::EncodeStored(text));
    if (!r.ok)
        Raise(r, path);
}

QString NowText()
{
    return QLocale::system().toString(cv::CurrentClock().Now(), QLocale::ShortFormat);
}

// The full paths of the entries of folder that are folders matching pattern.
QStringList FoldersMatching(const QString& folder, const QString& pattern)
{
    QStringList paths;
    const cv::fs::Listing l = cv::fs::List(folder, pattern, cv::fs::ListFlag::Folders);
    for (const cv::fs::Entry& e : l.entries)
        paths << l.folder + QLatin1Char('/') + e.name;
    return paths;
}

// The names of the "Folder" records of a folder list.
QStringList ListedNames(const QString& listText)
{
    QStringList names;
    const ParsedRecord list = mdlFileFormat::ParseRecord(listText);
    for (qsizetype i = 0; i < list.ObjectNames.size(); ++i) {
        if (list.ObjectNames[i].compare(QLatin1String("Folder"), Qt::CaseInsensitive) != 0)
            continue;
        const ParsedRecord folder = mdlFileFormat::ParseRecord(list.ObjectBodies[i]);
        // Upper case makes names that differ only in letter case equal; a record without a name
        // adds an empty string.
        names << mdlFileFormat::GetField(folder, QStringLiteral("name"), QString()).toUpper();
    }
    return names;
}

void MakeThumbnails(const QStringList& movedFolders)
{
    QStringList pictures;
    for (const QString& folder : movedFolders) {
        const cv::fs::Listing l = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
        for (const cv::fs::Entry& e : l.entries) {
            if (mdlKNVL::GetFileClass(e.name) == mdlKNVL::FileClass::Picture)
                pictures << l.folder + QLatin1Char('/') + e.name;
        }
    }
    ThumbnailWait* panel = ProjectManagerWait();
    const int n = static_cast<int>(pictures.size());
    for (int i = 1; i <= n; ++i) {
        const QString caption = QStringLiteral("%1 of %2").arg(i).arg(n);
        // The project manager's panel is preferred and gets the running number and total;
        // otherwise the wait window shows progress by the caption alone, such as "3 of 12".
        if (panel)
            CreateThumbnail(panel, pictures[i - 1], caption, false, i, n);
        else
            CreateThumbnail(ConversionWaitWindow(), pictures[i - 1], caption, false, kNoCounter, kNoCounter);
    }
    // Reached also when the panel was used or there were no pictures at all.
    if (ThumbnailWait* window = ConversionWaitWindow())
        window->HideWait();
}

} // namespace

void OldProjectConverter::ConvertOldProject()
{
    ConvertProjectFolder(GetFolder(CurrentProjectFolderKind, CurrentProject));
}

void OldProjectConverter::DeleteOldFormatFiles()
{
    DeleteOldFormatFilesIn(GetFolder(CurrentProjectFolderKind, CurrentProject));
}

void OldProjectConverter::ConvertProjectFolder(const QString& project)
{
    if (cv::fs::IsFile(project + kMarker))
        return;
    const QString files = project + QStringLiteral("Files");

    // The content folders still in the type folders, and those an earlier
    // opening moved before it stopped: a type whose list is still there
    // has not had its records written yet.
    QStringList collected;
    QStringList moved;
    bool pending[4] = {};
    static const int kScanOrder[4] = {0, 2, 3, 1}; // History, Media, Misc, Pictures
    // This order decides the order of the moves and thumbnails only; the list records further down
    // are written in the order 0 to 3.
    for (int t : kScanOrder) {
        const OldContentType& type = kOldContentTypes[t];
        const QString typeFolder = project + QLatin1String(type.typeFolder);
        const QStringList found = FoldersMatching(typeFolder, QLatin1String(type.prefix) + QLatin1Char('*'));
        const QStringList earlier
            = FoldersMatching(files, ConvertingNewFolderShort(QLatin1String(type.prefix) + QStringLiteral("?????")));
        // Say two folders were moved and the run then stopped: nothing is found in the type
        // folder, but both turn up under Files and Folders.lst is still there, so the type is
        // pending and both get their thumbnails again.
        const bool unfinished = !earlier.isEmpty() && cv::fs::IsFile(typeFolder + QStringLiteral("/Folders.lst"));
        collected << found;
        if (unfinished)
            moved << earlier;
        pending[t] = !found.isEmpty() || unfinished;
    }

    // Must come before the renames, after which the collected paths no longer exist. An error
    // raised here leaves every folder where it was.
    for (const QString& folder : collected)
        ConvertItemsFile(folder);

    // Stands before the early return, so a project with no old content gets its "Files" folder
    // too.
    const cv::fs::Result made = cv::fs::MakeFolders(files);
    if (!made.ok)
        Raise(made, files);

    for (const QString& folder : collected) {
        const QString target = ConvertingNewFolder(folder);
        const cv::fs::Result r = cv::fs::Rename(folder, target);
        // A failure leaves the folders already renamed in place. If the second of three fails, the
        // next opening collects the last two again and finds the first under Files, provided its
        // type still has Folders.lst.
        if (!r.ok)
            Raise(r, target);
        // A folder entered twice would have its thumbnails made twice.
        if (!moved.contains(target))
            moved << target;
    }

    MakeThumbnails(moved);

    // Nothing old was found. No marker is written on this path, so the next opening scans again.
    if (!pending[0] && !pending[1] && !pending[2] && !pending[3])
        return;

    WriteOrRaise(files + QStringLiteral("/JustConverted.txt"), NowText() + kCrLf);

    // Appended to the list as it stands, whatever the letter case of its name.
    const QString listPath = files + QLatin1Char('/') + kFolderList;
    QByteArray bytes;
    if (cv::fs::IsFile(listPath)) {
        const cv::fs::Result r = cv::fs::ReadWholeFile(listPath, bytes);
        if (!r.ok)
            Raise(r, listPath);
    }
    QString list = cv::TextCodec::DecodeStored(bytes);
    // Ends an unfinished last line, so that the first appended record starts on a line of its own.
    if (!list.isEmpty() && !list.endsWith(QLatin1Char('\n')))
        list += kCrLf;
    QStringList listed = ListedNames(list);
    const qsizetype before = list.size();
    for (int t = 0; t < 4; ++t) {
        if (pending[t])
            ConvertFoldersLst(kOldContentTypes[t], project, list, listed);
    }
    // An unchanged length is taken to mean that no record was added, and the file is then not
    // rewritten.
    if (list.size() != before)
        WriteOrRaise(listPath, list);

    ConvertFrontPageIn(project + QStringLiteral("FrontPg/"));

    // Has to stay the last step: with the marker in place, the check at the top skips everything,
    // including work left unfinished.
    WriteOrRaise(project + kMarker, QStringLiteral("Project conversion completed ") + NowText() + kCrLf);
}

void OldProjectConverter::DeleteOldFormatFilesIn(const QString& project)
{
    static const char* const kFiles[] = {"Autorun.inf", "Engine.exe", "KNVL.ico", "RunFirst.bat", "Playdeck.bat",
        "Playdeck.exe", "Acrobat/AcroReader51_ENU_full.exe", "EnSetup/0x0409.ini", "EnSetup/instmsia.exe",
        "EnSetup/instmsiw.exe", "EnSetup/setup.exe", "EnSetup/Setup.ini", "EnSetup/Silent Engine Install.msi",
        "EnSetup/System32/Redist/MS/System/asycfilt.dll", "EnSetup/System32/Redist/MS/System/comcat.dll",
        "EnSetup/System32/Redist/MS/System/comdlg32.ocx", "EnSetup/System32/Redist/MS/System/mscomctl.ocx",
        "EnSetup/System32/Redist/MS/System/msvbvm60.dll", "EnSetup/System32/Redist/MS/System/oleaut32.dll",
        "EnSetup/System32/Redist/MS/System/olepro32.dll", "EnSetup/System32/Redist/MS/System/stdole2.tlb",
        "stirpexlite/stirpexlite.exe", "history/folders.lst", "history/items.lst", "media/folders.lst",
        "media/items.lst", "misc/folders.lst", "misc/items.lst", "pictures/folders.lst", "pictures/items.lst"};
    // Inner folders stand before the folders that hold them, because only an empty folder is
    // removed: EnSetup can go only after EnSetup/System32 has gone.
    static const char* const kFolders[]
        = {"Acrobat", "EnSetup/System32/Redist/MS/System", "EnSetup/System32/Redist/MS", "EnSetup/System32/Redist",
            "EnSetup/System32", "EnSetup", "stirpexlite", "history", "media", "misc", "pictures"};
    // Every failure is passed over: the next entry is taken.
    for (const char* name : kFiles) {
        const cv::fs::Info info = cv::fs::Stat(project + QLatin1String(name));
        if (info.kind != cv::fs::Kind::File)
            continue;
        if (info.readOnly)
            cv::fs::SetReadOnly(info.path, false);
        cv::fs::RemoveFile(info.path);
    }
    for (const char* name : kFolders) {
        const cv::fs::Info info = cv::fs::Stat(project + QLatin1String(name));
        // A link is left alone, whatever it points to.
        if (info.kind != cv::fs::Kind::Folder || info.isLink)
            continue;
        // Hidden entries are listed too, so a folder holding just a hidden file counts as not
        // empty.
        const cv::fs::Listing inside = cv::fs::List(info.path, QStringLiteral("*"),
            cv::fs::ListFlags(cv::fs::ListFlag::Files) | cv::fs::ListFlag::Folders | cv::fs::ListFlag::Hidden);
        // A listing that failed proves nothing about the contents, and RemoveTree below would take
        // them along, so the folder is kept.
        if (!inside.ok || !inside.entries.isEmpty())
            continue;
        if (info.readOnly)
            cv::fs::SetReadOnly(info.path, false);
        cv::fs::RemoveTree(info.path);
    }
}

} // namespace mdlRaredo
