/*
 * Answers questions about the current project by reading its folders and record files afresh on
 * each call; nothing is cached. The record lookups share one search that loads a file, parses it
 * and parses each object body in turn until a field matches. Failures in the lookups and the
 * folder history are caught and logged here, so a caller sees an empty result both for "not found"
 * and for "could not be read". The list procedures work only through the ListControl interface, so
 * a window's list and the in-memory one at the end are filled by the same code.
 */
#include "mdlRaredoLookup.h"

#include "BusyPointer.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "Module3.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoShellCopy.h"

#include <QCoreApplication>

#include <exception>

namespace mdlRaredo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// Loading and saving the folder history must use the same separator: "A~~!B" is read back as the
// two folders A and B.
const QString kHistorySeparator = QStringLiteral("~~!");

// Callers append a name directly to this path, so they rely on it ending with a slash.
QString FilesFolder()
{
    return GetFolder(FilesFolderKind, CurrentProject);
}

// Only a RaisedError carries its own number; any other exception is logged under the general
// invalid-call number with its what() text.
void LogFailure(const std::exception& e, const QString& procedure)
{
    if (const auto* raised = dynamic_cast<const cv::RaisedError*>(&e))
        LogError(static_cast<qint32>(raised->number()), raised->description(), procedure, QString(), false);
    else
        LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), procedure, QString(), false);
}

// The first object of the record file whose field matches value in any case.
ParsedRecord FindObject(const QString& recordFile, const QString& field, const QString& value)
{
    const ParsedRecord all = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(recordFile));
    const QString wanted = value.toUpper();
    // Checking the size of the body list as well keeps the index valid should the count ever
    // exceed the bodies held.
    for (qsizetype i = 0; i < all.ObjectCount && i < all.ObjectBodies.size(); ++i) {
        ParsedRecord object = mdlFileFormat::ParseRecord(all.ObjectBodies[i]);
        if (mdlFileFormat::GetField(object, field, QString()).toUpper() == wanted)
            return object;
    }
    return ParsedRecord();
}

// For names that are about to be joined into a path: a bare name cannot lead out of the folder it
// is appended to, and one without wildcards stands for a single file.
bool IsPlainName(const QString& name)
{
    return cv::fs::IsBareName(name) && !cv::fs::HasWildcards(name);
}

// Compares with '0' to '9' so that digits of other scripts are refused, and an empty text does not
// count as a number.
bool AllDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}
} // namespace

QString FindFileInProject(const QString& fileName, qint32 size)
{
    try {
        if (!IsPlainName(fileName))
            return QString();
        const QString files = FilesFolder();
        // Every entry is tried, not just FILES folders; below an entry that is a plain file the
        // candidate does not exist, so it is passed over.
        const cv::fs::Listing listing = cv::fs::List(files);
        if (!listing.ok) {
            // No Files folder yet: nothing to find.
            if (cv::fs::IsFolder(files))
                throw cv::RaisedError(listing.errorNumber, QStringLiteral("FindFileInProject"), listing.message);
            return QString();
        }
        for (const cv::fs::Entry& entry : listing.entries) {
            const QString candidate = files + entry.name + QLatin1Char('/') + fileName;
            if (!mdlKNVL::FileExists(candidate))
                continue;
            // A file of the right name but another length does not end the search, so a later
            // folder may still supply the match.
            if (size == kAnySize || cv::fs::Stat(candidate).size == size)
                return entry.name + QLatin1Char('/') + fileName;
        }
    } catch (const std::exception& e) {
        LogFailure(e, QStringLiteral("FindFileInProject"));
    }
    return QString();
}

ParsedRecord GetFilesObject(const QString& folderName, const QString& fileName, bool absolute)
{
    try {
        QString folder;
        if (absolute) {
            // An absolute folder is taken as given, without the name check of the other branch;
            // either kind of slash at its end is accepted before one is added.
            folder = folderName;
            if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
                folder += QLatin1Char('/');
        } else {
            // A folder name from a record names a folder of this project only.
            if (!IsPlainName(folderName))
                return ParsedRecord();
            folder = FilesFolder() + folderName + QLatin1Char('/');
        }
        // fileName is only compared with record fields and never becomes part of a path, so it
        // needs no check.
        return FindObject(folder + QStringLiteral("Items.knvl"), QStringLiteral("filename"), fileName);
    } catch (const std::exception& e) {
        LogFailure(e, QStringLiteral("GetFilesObject"));
    }
    return ParsedRecord();
}

ParsedRecord GetFolderObject(const QString& folderName)
{
    try {
        return FindObject(FilesFolder() + QStringLiteral("folders.knvl"), QStringLiteral("name"), folderName);
    } catch (const std::exception& e) {
        LogFailure(e, QStringLiteral("GetFolderObject"));
    }
    return ParsedRecord();
}

void FillProjectCombo(ListControl& list)
{
    // Cleared before the try, so the old entries are gone even when listing the projects fails.
    list.Clear();
    try {
        const cv::fs::Listing listing = cv::fs::List(ProjectState.ProjectsFolder, QStringLiteral("KVP*.*"));
        for (const cv::fs::Entry& entry : listing.entries) {
            // Eight characters are the three of "KVP" plus five digits: KVP00012 passes and gives
            // number 12, while KVP12 or KVP0001a is skipped.
            if (entry.name.size() != 8 || !AllDigits(entry.name.right(5)))
                continue;
            const qint32 number = entry.name.right(5).toInt();
            const QString record = GetFolder(ProjectFolderKind, number) + QStringLiteral("project.knvl");
            if (!cv::fs::IsFile(record))
                continue;
            mdlKNVL::ClearReadOnly(record);
            const ParsedRecord r = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(record));
            list.AddItem(mdlFileFormat::GetField(r, QStringLiteral("title"), QString()));
            // The control is asked for the index instead of assuming the last position, so the
            // number stays with its title even in a list that sorts its entries.
            list.SetItemData(list.NewIndex(), number);
        }
    } catch (const std::exception&) {
        // The entries added so far stay.
    }
    // Runs after a failure too, so a partly filled list still gets a selection; an empty one is
    // left without.
    if (list.ListCount() > 0)
        list.SetListIndex(0);
}

QString ProjectFolderHistoryPath()
{
    return Module3::GetDataFolder(1) + QStringLiteral("folderHistory.txt");
}

// Adds to whatever the combo box already holds; it is not cleared first. Blank pieces, such as the
// one in "A~~!~~!B", are dropped.
void LoadProjectFolderHistory(ListControl& combo)
{
    try {
        const QString path = ProjectFolderHistoryPath();
        if (!cv::fs::IsFile(path))
            return;
        const QStringList pieces = mdlFileFormat::LoadFile(path).split(kHistorySeparator);
        for (const QString& piece : pieces) {
            const QString folder = mdlFileFormat::TrimWS(piece);
            if (!folder.isEmpty())
                combo.AddItem(folder);
        }
    } catch (const std::exception& e) {
        LogFailure(e, QStringLiteral("LoadProjectFolderHistory"));
    }
}

void SaveProjectFolderHistory(ListControl& combo)
{
    try {
        QString text;
        for (int i = 0; i < combo.ListCount(); ++i) {
            if (!text.isEmpty())
                text += kHistorySeparator;
            text += mdlFileFormat::TrimWS(combo.ItemText(i));
        }
        mdlFileFormat::SaveFile(ProjectFolderHistoryPath(), text);
    } catch (const std::exception& e) {
        LogFailure(e, QStringLiteral("SaveProjectFolderHistory"));
    }
}

bool CopyFileWithRetry(const QString& source, const QString& destination)
{
    cv::BusyPointer busy;
    // Lets pending repaints happen before the copy blocks this thread. Other queued events run
    // here as well, so callers must expect their handlers to be called.
    QCoreApplication::processEvents();
    for (;;) {
        try {
            // A plain false from ShellCopy is returned without a question; only a raised
            // permission error leads to the retry prompt.
            const bool copied = ShellCopy(source, destination);
            busy.Restore();
            if (copied)
                QCoreApplication::processEvents();
            return copied;
        } catch (const cv::RaisedError& e) {
            // The normal pointer must be back before the prompt appears, since the user has to
            // click in it.
            busy.Restore();
            if (e.number() != cv::ErrPermissionDenied)
                return false;
            const QString text = QStringLiteral("Permission denied.") + kCrLf + kCrLf
                + QStringLiteral("While trying to add this file to your project,") + kCrLf
                + QStringLiteral("Permission was denied.  One possible cause is that") + kCrLf
                + QStringLiteral("you have the file open in another program.  If that's") + kCrLf
                + QStringLiteral("true, exit that program and click \"Retry\".");
            if (cv::Ask(text, cv::PromptButtons::RetryCancel, cv::PromptIcon::Exclamation) != cv::PromptAnswer::Retry)
                return false;
            // Retry goes round the loop again, so the busy pointer is set once more for the next
            // attempt.
            busy.Busy();
        } catch (const std::exception&) {
            return false;
        }
    }
}

void MemoryListControl::Clear()
{
    // texts and data run in parallel, one number per entry, so they are always emptied and
    // extended together.
    texts.clear();
    data.clear();
    listIndex = -1;
    m_newIndex = -1;
}

void MemoryListControl::AddItem(const QString& text)
{
    texts.append(text);
    // Each new entry starts with the number 0 until SetItemData replaces it.
    data.append(0);
    m_newIndex = static_cast<int>(texts.size()) - 1;
}

void MemoryListControl::SetItemData(int index, qint32 value)
{
    // An index out of range is ignored here, and ItemData answers 0 for one.
    if (index >= 0 && index < data.size())
        data[index] = value;
}

qint32 MemoryListControl::ItemData(int index) const
{
    return data.value(index);
}

} // namespace mdlRaredo
