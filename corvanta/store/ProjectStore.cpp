/*
 * Writes the folder list and the shown folder's item list as text records, and sets up the store's
 * four timers. SaveFolders gets its text from SaveThisFolder, which walks the tree; SaveItems
 * builds one record per row with ListItemToObjectText. Both ask WritableList first, so a list
 * whose damaged bytes could not be kept is not overwritten until a copy succeeds. Folder saves can
 * be delayed through tmrSaveFolders, while the two watch timers stay off until StartWatchTimers.
 */
#include "ProjectStore.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "TextCodec.h"
#include "clsStringBuilder.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

// The two list files: the folder list written in pre-order of the tree, and
// the shown folder's item list written from its rows.

namespace {
const QString kFolderList = QStringLiteral("Folders.knvl");
const QString kItemList = QStringLiteral("Items.knvl");
constexpr int kSaveFoldersDelayMs = 1000;
constexpr int kSpaceFlashMs = 1000;
constexpr int kImportRefreshMs = 1000;
constexpr int kItemUpdatesMs = 3000;

// Spaces only, as the grid's text is trimmed.
QString TrimSpaces(const QString& s)
{
    // Tabs and line breaks are left in place, unlike with QString::trimmed. A text of spaces only
    // ends with a equal to b and gives an empty string.
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}
} // namespace

ProjectStore::ProjectStore(StoreHost& host)
    : m_host(host)
    , tmrSaveFolders(cv::CurrentClock().CreateTimer())
    , tmrSpaceFlash(cv::CurrentClock().CreateTimer())
{
    tmrSaveFolders->SetInterval(kSaveFoldersDelayMs);
    tmrSaveFolders->SetEnabled(false);
    // The callbacks capture this, which relies on the store not being copyable and on the timers
    // being its own members.
    tmrSaveFolders->OnTick([this] { tmrSaveFolders_Timer(); });
    tmrSpaceFlash->SetInterval(kSpaceFlashMs);
    tmrSpaceFlash->SetEnabled(false);
    tmrSpaceFlash->OnTick([this] { tmrSpaceFlash_Timer(); });
    tmrCheckForImportRefresh = cv::CurrentClock().CreateTimer();
    tmrCheckForImportRefresh->SetInterval(kImportRefreshMs);
    tmrCheckForImportRefresh->SetEnabled(false);
    tmrCheckForImportRefresh->OnTick([this] { tmrCheckForImportRefresh_Timer(); });
    tmrCheckForItemUpdates = cv::CurrentClock().CreateTimer();
    tmrCheckForItemUpdates->SetInterval(kItemUpdatesMs);
    tmrCheckForItemUpdates->SetEnabled(false);
    tmrCheckForItemUpdates->OnTick([this] { tmrCheckForItemUpdates_Timer(); });
    cmdDetails_Click = [this] { ShowItemDetails(); };
}

void ProjectStore::StartWatchTimers()
{
    tmrCheckForImportRefresh->SetEnabled(true);
    tmrCheckForItemUpdates->SetEnabled(true);
}

void ProjectStore::StopWatchTimers()
{
    tmrCheckForImportRefresh->SetEnabled(false);
    tmrCheckForItemUpdates->SetEnabled(false);
}

// Defined here because the header only forward-declares cv::Timer, and unique_ptr needs the
// complete type to delete it.
ProjectStore::~ProjectStore() = default;

// --- Folder list -----------------------------------------------------------------

void ProjectStore::SaveFolders()
{
    const QString path = FolderPath + kFolderList;
    if (!WritableList(path))
        return;
    mdlKNVL::ClearReadOnly(path);
    const FolderNode* first = tvFolders.FirstRoot();
    // A tree without roots is still saved, with empty content.
    mdlFileFormat::SaveFile(path, first ? SaveThisFolder(first) : QString());
}

QString ProjectStore::SaveThisFolder(const FolderNode* node)
{
    // The node's subtree, then each later sibling's, in pre-order; walked
    // with a stack so that a deep or long tree cannot exhaust the call stack.
    clsStringBuilder text;
    try {
        if (!node)
            return QString();
        const bool keyDisplay = KeyDisplay();
        const std::vector<FolderNode*>& siblings = tvFolders.Siblings(node);
        const int from = tvFolders.IndexInParent(node);
        std::vector<const FolderNode*> stack;
        // Stopping short of rend() by the node's index leaves out its earlier siblings. For B
        // among A, B, C the index is 1, so C and then B are pushed, and B is popped first.
        for (auto it = siblings.rbegin(); it != siblings.rend() - from; ++it)
            stack.push_back(*it);
        while (!stack.empty()) {
            const FolderNode* n = stack.back();
            stack.pop_back();
            const QString parent = n->Parent ? n->Parent->Key : QStringLiteral("(root)");
            // With the key display on, the node's text has the key in front; writing it would put
            // the key into the saved title.
            const QString title = keyDisplay ? n->StoredTitle() : n->Text;
            text.Add(mdlFileFormat::FolderRecordText(n->Key, title, parent, n->Expanded, n->SelectedImage == 4));
            // Pushed in reverse, the first child is popped next, and the whole subtree is written
            // before the node's later siblings.
            for (auto it = n->Children.rbegin(); it != n->Children.rend(); ++it)
                stack.push_back(*it);
        }
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("SaveThisFolder"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
    return text.GetContent();
}

void ProjectStore::SaveFoldersInASecond()
{
    // Switching off and on begins the wait again, so a burst of changes leads to one save after
    // the last of them.
    tmrSaveFolders->SetEnabled(false);
    tmrSaveFolders->SetEnabled(true);
}

void ProjectStore::tmrSaveFolders_Timer()
{
    try {
        SaveFolders();
    } catch (...) {
    }
    // Makes the timer fire once per request; this is reached after a failed save too.
    tmrSaveFolders->SetEnabled(false);
}

// --- Item list ---------------------------------------------------------------------

void ProjectStore::SaveItems()
{
    // Only a FILES folder of this project is ever written.
    if (TrimSpaces(CurrentFolderPath).isEmpty() || !cv::fs::IsFolderKey(CurrentFolderPath))
        return;
    const QString folder = FolderPath + CurrentFolderPath;
    // A folder that has gone from the disk is not written to.
    if (!mdlKNVL::FolderExists(folder))
        return;
    const QString path = folder + QLatin1Char('/') + kItemList;
    if (!WritableList(path))
        return;
    mdlKNVL::ClearReadOnly(path);
    mdlFileFormat::ResetDepth();
    clsStringBuilder text;
    text.setLGrowthRate(qMax(50, lstFiles.RowCount()));
    for (int row = 1; row <= lstFiles.RowCount(); ++row) {
        // The name must start empty for each row, as ListItemToObjectText fills it only then; one
        // string shared by the loop would give every record the first row's file name.
        QString name;
        text.Add(ListItemToObjectText(row, name));
    }
    const QString content = text.GetContent();
    // A list that already holds these very bytes (a folder only looked at,
    // then left) is left alone: its bytes and time stay as they are.
    QByteArray onDisk;
    // The comparison is made on encoded bytes, with the closing line break added to the content.
    // If the file cannot be read, the list is written.
    if (cv::fs::ReadWholeFile(path, onDisk).ok
        && onDisk == cv::TextCodec::EncodeStored(content + QStringLiteral("\r\n")))
        return;
    mdlFileFormat::SaveFile(path, content);
}

// --- Damaged lists -----------------------------------------------------------------

bool ProjectStore::KeepDamagedList(const QString& path, const QByteArray& bytes, const QString& what)
{
    const QString kept = mdlFileFormat::KeepDamagedCopy(path, bytes);
    cv::ShowMessage(mdlFileFormat::DamagedFileMessage(what, path, kept), cv::PromptIcon::Exclamation);
    if (kept.isEmpty()) {
        // Without a copy on disk these are the bytes WritableList needs to try again before a
        // later save.
        m_unkeptDamage.insert(path, bytes);
        return false;
    }
    // Drops bytes left from an earlier failure under this path, which would otherwise be copied
    // again at the next save.
    m_unkeptDamage.remove(path);
    return true;
}

bool ProjectStore::WritableList(const QString& path)
{
    // The lookup is by the exact path string, so savers must spell the path as it was given to
    // KeepDamagedList.
    const auto unkept = m_unkeptDamage.constFind(path);
    if (unkept == m_unkeptDamage.constEnd())
        return true;
    // Tries the copy again with the bytes as they were read. Once it succeeds the entry is
    // dropped, and later saves pass straight through.
    if (mdlFileFormat::KeepDamagedCopy(path, *unkept).isEmpty())
        return false;
    m_unkeptDamage.erase(unkept);
    return true;
}

QString ProjectStore::ListItemToObjectText(int row, QString& newFileName)
{
    using mdlFileFormat::FieldLine;
    const QString fileName = lstFiles.Cell(row, ItemList::colFilename);
    const QString object = mdlKNVL::GetFileClass(fileName) == mdlKNVL::FileClass::Picture ? QStringLiteral("Picture")
                                                                                          : QStringLiteral("File");
    // A name given on entry goes only into the filename field; the object kind and the other
    // fields still come from the row.
    if (newFileName.isEmpty())
        newFileName = fileName;
    QString text = mdlFileFormat::BeginObject(object);
    text += FieldLine(QStringLiteral("filename"), newFileName);
    text += FieldLine(QStringLiteral("title"), lstFiles.Cell(row, ItemList::colTitle));
    text += FieldLine(QStringLiteral("description"), lstFiles.Cell(row, ItemList::colDescription));
    text += FieldLine(QStringLiteral("date"), lstFiles.Cell(row, ItemList::colPicdate));
    text += FieldLine(QStringLiteral("original filename"), lstFiles.Cell(row, ItemList::colOriginalFilename));
    text += FieldLine(QStringLiteral("item thumbnail"), lstFiles.Cell(row, ItemList::colItemThumbnail));
    // The body as held, ended by one line break: the break that closed its
    // last line when it was read is not doubled, so a record never grows.
    QString faces = TrimSpaces(lstFiles.Cell(row, ItemList::colFacelabels));
    // A body "a", CR LF, CR LF is cut to "a" and gets one CR LF back below. A body of line breaks
    // alone becomes empty, and no Face Labels block is written.
    while (faces.endsWith(QLatin1Char('\n')) || faces.endsWith(QLatin1Char('\r')))
        faces.chop(1);
    if (!faces.isEmpty()) {
        text += mdlFileFormat::BeginObject(QStringLiteral("Face Labels"));
        text += faces + QStringLiteral("\r\n");
        text += mdlFileFormat::EndObject(QStringLiteral("Face Labels"));
    }
    text += mdlFileFormat::EndObject(object);
    return text;
}

// --- Advisory messages -----------------------------------------------------------

std::function<bool(int n)>& StoreDisplayMessageHook()
{
    // Created on first use and returned by reference, so assigning to the result replaces the hook
    // for later callers. This default ignores n and asks the same question for each message.
    static std::function<bool(int)> hook = [](int) {
        return cv::Ask(QStringLiteral("Do you want the pictures and other media of this file to be extracted "
                                      "automatically?"),
                   cv::PromptButtons::YesNo, cv::PromptIcon::Question)
            == cv::PromptAnswer::Yes;
    };
    return hook;
}
