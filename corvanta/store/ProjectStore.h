#pragma once

#include "EditorSeams.h"
#include "FolderTree.h"
#include "ItemList.h"
#include "RowThumbnails.h"
#include "StoreHost.h"

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace cv {
class Timer;
}
struct ParsedRecord;

// A project's folders and items as the organizer holds them: the folder tree
// and the shown folder's item list are the master copies, written back whole
// to "Files/Folders.knvl" and the folder's "Items.knvl" after every change;
// loading reconciles both with the disk. The organizer window owns one and
// implements its host; the procedures keep the names the other windows call.
class ProjectStore final {
public:
    explicit ProjectStore(StoreHost& host);
    ~ProjectStore();
    ProjectStore(const ProjectStore&) = delete;
    ProjectStore& operator=(const ProjectStore&) = delete;

    // The window that shows the store (other windows refresh its commands).
    StoreHost& Host() { return m_host; }

    // --- Members other windows read ------------------------------------------

    // The project's Files folder, ending with "/" (set when the window loads).
    QString FolderPath;
    // The shown folder's directory name, empty when none is shown.
    QString CurrentFolderPath;
    bool FolderIndexFound = false;
    bool IndexFound = false;
    QStringList UnexpectedFoldersFound;
    QStringList UnexpectedFoldersMissing; // name "~!~" title
    QStringList UnexpectedItemsFound;
    QStringList UnexpectedItemsMissing; // file name "~!~" title

    FolderTree tvFolders;
    ItemList lstFiles;
    RowThumbnails Thumbnails; // RowThumbnails with RowThumbnailCount
    // Upper-cased names of the rows added since the list was loaded.
    QSet<QString> ListedFileKeys;

    // Where the importer programs are looked for; empty: the program folder.
    QString ProgramFolderPath;

    // "View Thumbnails in list".
    bool ShowThumbnails = false;
    bool RemoveWithoutAsking = false;
    QString DropTargetNode; // key of the node painted as drop target

    // Opening an item's details (filled by the item-details code); AddItem
    // calls it when the preference "Open Details" is on.
    std::function<void()> cmdDetails_Click;

    // --- List files -------------------------------------------------------------

    void SaveFolders();
    QString SaveThisFolder(const FolderNode* node);
    void SaveFoldersInASecond();
    void tmrSaveFolders_Timer();
    void SaveItems();
    // newFileName empty on entry: set to the row's file name.
    QString ListItemToObjectText(int row, QString& newFileName);

    // --- Loading ---------------------------------------------------------------

    void LoadFolders();
    void NoFolders();
    // The project has folders again (the first one made, or an import's):
    // undoes what NoFolders disabled.
    void LeaveNoFolders();
    void LoadItems();
    int AddItemToList(QStringView objectText, const QString& folderPath);
    void CheckIfNoItems();
    void SelectNoItems();
    void UpdateItemThumbnail(int row);
    // Row heights and the thumbnail column for "View Thumbnails in list".
    void chkThumbnails_Click();

    // --- Adding ----------------------------------------------------------------

    void AddItem(const QString& theFileNamePath, const QString& theTitle, const QString& theDesc, bool alreadyThere);
    // Several files, each added as AddItem adds it, in order. The folder is
    // listed once for the free names, the new files reach the disk together,
    // and the item list and the project size are written once, at the end.
    void AddItems(const QStringList& theFileNamePaths);
    QString TryToGetXPacketInfo(const QString& theFile);
    void pullFolder(const QString& ImportTo, const QString& ImportFrom);

    // --- Project space ---------------------------------------------------------

    void CDAdd(double theBytes);
    void CDSubtract(double theBytes);
    bool SpaceAvailable(double theBytes);
    void SetCDBar(bool red);
    void tmrSpaceFlash_Timer();
    // The window's load: bar value 0 and maximum the capacity.
    void InitSpaceBar();
    // The right button opens the Refresh menu at the point; other buttons go to
    // the bar's own handler (the settings page), given here.
    void SpaceLabel_MouseUp(int button, const QPoint& windowPoint, const std::function<void()>& pctCDSpace_MouseUp);
    QString lblCDSpacePercent = QStringLiteral("0 %");
    QColor lblCDSpacePercentColor;
    qint64 pgbCDSpaceValue = 0;
    qint64 pgbCDSpaceMax = 0;

    // --- Folder tree -------------------------------------------------------------

    void cmdAddFolder_Click();
    void cmdRenameFolder_Click();
    // The end of the in-place edit; cancelled leaves everything.
    void tvFolders_AfterLabelEdit(const QString& newText, bool cancelled);
    void tvFolders_NodeClick(FolderNode* node);
    void pctFolderVert_Click(int index);
    void pctFolderHoriz_Click(int index);
    // True when the key was swallowed (Ctrl + an arrow).
    bool tvFolders_KeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    void MakeFolderFree(bool isFree);
    void tvFolders_NodeCheck(FolderNode* node, bool checked);
    // The right button released over the tree: node under the pointer or null.
    void tvFolders_RightClick(FolderNode* nodeUnderPointer, const QPoint& windowPoint);
    void UnhighlightFolders();

    // The six move arrows' states (their tags): 0 disabled, 1 normal, 2 hover,
    // 3 pressed. Enabling sets 0 or 1.
    void SetArrowEnabled(StoreHost::Arrow arrow, bool enabled);
    bool ArrowEnabled(StoreHost::Arrow arrow) const;
    int ArrowTag(StoreHost::Arrow arrow) const;
    void NoHighlightArrows();
    void Arrow_MouseMove(StoreHost::Arrow arrow, bool buttonDown);
    void Arrow_MouseDown(StoreHost::Arrow arrow, bool leftButton);

    // The key display: the grid's "filename" column shown, node texts "KEY - title".
    bool KeyDisplay() const { return lstFiles.ColumnVisible(ItemList::colFilename); }

    // --- Import refresh and change watch ------------------------------------------

    // The import refresh (every 1000 ms) and the change watch (every 3000 ms)
    // tick from the window's load until it closes. No tick runs inside
    // another one (a report a tick shows keeps the window's events flowing).
    void StartWatchTimers();
    void StopWatchTimers();
    void tmrCheckForImportRefresh_Timer();
    void tmrCheckForItemUpdates_Timer();
    // "&Update from original" on the selected rows.
    void mnuUpdateItem_Click();

    // --- Copying and moving ----------------------------------------------------------

    // What a drag over the tree carries: the organizer's own row drag (its
    // row marker), or a file list and/or a text from another program.
    struct TreeDrag {
        bool rowMarker = false;
        bool hasFileList = false;
        QStringList files;
        std::optional<QString> text;
    };
    // The drag over a node (nullptr: empty space): True when a drop may happen.
    bool TreeDragOver(const TreeDrag& drag, FolderNode* nodeUnderPointer);
    void TreeDrop(const TreeDrag& drag, FolderNode* nodeUnderPointer, const QPoint& windowPoint);
    // The row drag's two handlers and the shell drag's two.
    bool tvFolders_DragOver(FolderNode* nodeUnderPointer);
    void tvFolders_DragDrop(FolderNode* nodeUnderPointer, const QPoint& windowPoint);
    bool tvFolders_OLEDragOver(const TreeDrag& drag);
    void tvFolders_OLEDragDrop(const TreeDrag& drag);
    // The destination folder of the Copy/Move popup (its tag).
    QString mnuMoveCopyTag;
    void mnuCopyItemHere_Click();
    void mnuMoveItemHere_Click();
    // Copies (CopyThem) or moves the selected rows, with their files and
    // records, into the folder theFolderName.
    void CopyItemsToDifferentFolder(const QString& theFolderName, bool CopyThem);
    // Copies a directory tree (plain files overwritten, linked folders skipped);
    // failures throw cv::RaisedError.
    void CopyEverything(const QString& fromFolder, const QString& toFolder);
    // The project folder (ending with "/") that CopyFolderToOtherProject copies into.
    QString ChosenProjectFolder;
    void CopyFolderToOtherProject(const FolderNode* theNode, const QString& newParent);
    // The folder command "Copy to Other Corvanta Project" once the target is
    // chosen: refuses this project, copies the selected folder under the root.
    void CopyToOtherProject(const QString& targetProjectFolder);

    // --- Deleting ----------------------------------------------------------------------

    void cmdRemoveItem_Click();
    void cmdDeleteFolder_Click();
    bool DeleteFolderIfExists(const QString& theFolderNoBackslash);
    void DeleteThumbnail(const QString& theFilename);
    void DeleteSound(const QString& theFilename);
    void DeleteImageDesigner(const QString& theFilename);
    void DeleteSlideshowMovie(const QString& theFilename);

    // --- Item order ----------------------------------------------------------------------

    // Moves the selected rows up (0) or down (1) one place.
    void pctItemVert_Click(int index);
    // "Sort Items in this Folder": once, by title, without regard to case.
    void mnuSort_Click();
    // The developer test of the grid's sorting (Ctrl+Shift+F5): shows and
    // returns its report.
    QString TryGridStuff();
    QString TryGridSort(int n);
    // Writes 1 to n into the Sort column.
    void RenumberSortColumn();

    // --- Item details ----------------------------------------------------------------------

    // The editors Details hands an item to; null ones are skipped.
    PictureEditorSeam* PicEdit = nullptr;
    SlideshowEditorSeam* SlideshowEditor = nullptr;
    ItemEditorSeam* ItemEditor = nullptr;
    SoundPanelSeam* SoundPanel = nullptr;
    // What cmdDetails_Click runs unless a caller installs its own.
    void ShowItemDetails();

private:
    enum class Move { Up, Down, Left, Right };
    void MoveFolder(Move move, const QString& procName);
    bool LaunchImporter(const QString& program, const QString& handOffText, int message,
        const QString& failureText, bool& stop);
    struct AddBatch {
        QString folder; // ending with "/"
        std::set<QString> names; // its files' names, case-folded
        bool sizeChanged = false;
        int lastRow = 0;
    };
    // The first suffix ("", "(1)", "(2)", ...) that makes the cleaned base a
    // free name in the folder.
    QString FreeSuffix(const QString& folder, const QString& cleanBase);
    // Appends the row of one item record (AddItemToList of a parsed body).
    int AddItemRecord(const ParsedRecord& r, const QString& folderPath);
    // A damaged list that was read: its bytes are kept beside it and the
    // user is told. True when it may now be written; else it stays as it is
    // until its bytes can be kept (WritableList).
    bool KeepDamagedList(const QString& path, const QByteArray& bytes, const QString& what);
    // False while the list's damaged bytes could not be kept beside it; each
    // call tries once more.
    bool WritableList(const QString& path);
    void BeginNarrationLookup(const QString& folder);
    void EndNarrationLookup();
    bool HasNarration(const QString& folder, const QString& fileName) const;
    QString ReferencedThumbnail(const QString& reference) const;
    QString ProgramFolder() const;
    QString ProjectFolder() const;

    struct ArrowButton {
        bool enabled = false;
        int tag = 0;
    };

    StoreHost& m_host;
    std::unique_ptr<cv::Timer> tmrSaveFolders;
    std::unique_ptr<cv::Timer> tmrSpaceFlash;
    std::array<ArrowButton, 6> m_arrows {};
    // Upper-cased narration names of the folder being loaded, with every
    // prefix up to a ".", while LoadItems runs.
    std::optional<QSet<QString>> m_narrations;
    // While AddItems runs.
    std::optional<AddBatch> m_batch;
    // Damaged lists whose bytes could not be kept beside them: path, bytes.
    QHash<QString, QByteArray> m_unkeptDamage;
    std::unique_ptr<cv::Timer> tmrCheckForImportRefresh;
    std::unique_ptr<cv::Timer> tmrCheckForItemUpdates;
    bool m_tickRunning = false;
    void ChangeWatch(bool reportErrors);
    void SetCurrentRowAfterRemoval(int rememberedRow);
};

// The advisory message n with "Don't show this message again": True when the
// user agreed or has switched it off. The main program installs its own; the
// default asks a plain Yes/No question.
std::function<bool(int n)>& StoreDisplayMessageHook();
