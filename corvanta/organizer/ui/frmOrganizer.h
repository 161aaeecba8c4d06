#pragma once

#include "AnchorHost.h"
#include "OrganizerCommands.h"
#include "OrganizerPeers.h"
#include "OrganizerSoundHost.h"
#include "ProjectStore.h"
#include "StoreHost.h"
#include "ToolbarPictureButton.h"
#include "WaitPanelHost.h"

#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QSize>

#include <array>
#include <functional>
#include <memory>

class FolderTreeModel;
class FolderTreeView;
class ImageLists;
class ItemGridDelegate;
class ItemGridModel;
class ItemGridView;
class ItemListModel;
class ProjectStore;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMimeData;
class QProgressBar;
class QPushButton;
class ThumbnailLoader;
namespace cv {
class Scanner;
class AudioFile;
class AudioPlayer;
class LedDisplay;
class TaskPanel;
class TaskPanelItem;
class WaitPanel;
}

// The settings window the organizer opens (modal) on a section; tests put
// their own here. Empty: the real settings window.
std::function<void(QWidget* owner, const QString& section)>& OrganizerSettingsHook();
void ShowOrganizerSettings(QWidget* owner, const QString& section);

// "Project Builder": the folder tree, the item grid with its preview pane
// and task panels, the tool bar and the project-space bar of the current
// project. It owns the project store and is its host; there is one, opened
// by Open(). Closing is refused while the slideshow editor or the item
// editor is showing.
class frmOrganizer final : public QMainWindow,
                           public StoreHost,
                           public cv::AnchorHost,
                           public cv::PictureToolbarHost,
                           public cv::WaitPanelHost {
    Q_OBJECT

public:
    struct Options {
        // The screen the opening steps look at (an 800 x 600 one maximises).
        QSize screenSize;
    };

    explicit frmOrganizer(const Options& options, QWidget* parent = nullptr);
    ~frmOrganizer() override;

    // Opens the one organizer, or brings it forward; the main window's
    // "Build Project" command.
    static frmOrganizer* Open();
    static frmOrganizer* Instance();

    ProjectStore& Store() { return *m_store; }
    QString FolderPath() const;
    QString CurrentFolderPath() const;

    // --- Controls (their described names) ---------------------------------------
    QWidget* pctToolbar;
    cv::ToolbarPictureButton *pctFind, *pctBrowse, *pctText, *pctScan, *pctAudioCD, *pctSlideshow, *pctNewImageDesigner,
        *pctImport, *pctEdit, *pctButtonFunction, *pctHelp;
    QWidget* Picture3;
    FolderTreeView* tvFolders;
    QWidget* pctNoFolders;
    QLabel* lblNoFolders;
    cv::TaskPanel* TaskPanelFolders;
    QWidget* fraMoveFolder;
    std::array<QLabel*, 2> pctFolderVert {};
    std::array<QLabel*, 2> pctFolderHoriz {};
    QWidget* pctFiles;
    QLabel* lblItemsTitle;
    QCheckBox* chkThumbnails;
    QLabel* lblEditing;
    ItemGridView* lstFiles;
    QWidget* pctMoveItem;
    std::array<QLabel*, 2> pctItemVert {};
    QLabel* pctNoItems;
    QLabel* lblUnexpected;
    QWidget* Picture1;
    QLabel* lblItemCount;
    QWidget* fraContainer;
    QLabel* pctThumb;
    QLabel* pctNone;
    QLabel* lblPixels;
    QLabel* lblType;
    QPushButton* cmdEditDocument;
    QPushButton* cmdEditImageDesigner;
    QPushButton* cmdConvertToWMA;
    // The rest of the preview pane.
    QLabel* lblFileInformation;
    QLabel* pctIcon;
    QLabel* lblThumbnail;
    QLabel* lblWhyNot;
    QWidget* pctVideoInfo;
    QWidget* Picture2;
    cv::LedDisplay* ledTime;
    QLabel* imgMoviePlay;
    QLabel* imgMovieNeedToPrepare;
    QLabel* imgMoviePrepared;
    QLabel* lblVideoType;
    QLabel* lblErrorReadingFile;
    QLabel* lblMovieOptions;
    QLabel* lblVideoStatus;
    cv::TaskPanel* TaskPanelItem;
    QProgressBar* pgbCDSpace;
    QLabel* lblCDSpacePercent;
    QLabel* lblProjectsFolder;
    QLabel* imgHelpSmall;
    // The never-shown command buttons whose states the other routes test.
    QPushButton *cmdAddFolder, *cmdRenameFolder, *cmdDeleteFolder, *cmdAddItem, *cmdDetails, *cmdRemoveItem;

    // --- Menus ---------------------------------------------------------------------
    QMenu* mnuPictureItemClick; // "Item"
    QAction *mnuMovieOptionsAction, *mnuEditWithImageDesigner, *mnuEditDocument, *mnuConvertSound,
        *mnuItemButtonFunction, *mnuAddPicFrontPage, *mnuAddSlide, *mnuSetThumbnail, *mnuAddToStuffBar, *mnuDetails,
        *mnuMaxSize, *mnuRotateAction, *mnuOpenItem, *mnuOpenWith, *mnuAddItemParentAction, *mnuCopyPicture,
        *mnuPastePictures, *mnuRemovePicture, *mnuRenamePicture, *mnuSort, *mnuUpdateItem, *mnuSelectAll;
    QMenu* mnuMovieOptions;
    QAction *mnuBurnVCD, *mnuBar12, *mnuEraseMovie, *mnuMovieHelp;
    std::array<QAction*, 3> mnuPrepareMovie {};
    QMenu* mnuRotate;
    QMenu* mnuAddItemParent; // "&Add"
    QAction *mnuAddItem, *mnuPullFolder;
    QMenu* mnuFolderClick; // "Folder"
    QAction *mnuFolderButtonFunction, *mnuAddFolderSlide, *mnuSimpleViewer, *mnuSort2, *mnuAddFolderToStuffBar,
        *mnuFolderRename, *mnuFolderDelete, *mnuCopyToOtherProject, *mnuFreeFromIndex, *mnuExploreFolder;
    QMenu* mnuFolderAdvanced;
    QMenu* mnuOptions;
    QAction *mnuFolderCheck, *mnuOpenDetails, *mnuRefresh2;
    QMenu* mnuMoveCopy;
    QAction *mnuCopyItemHere, *mnuMoveItemHere, *mnuCancelItemHere;

    // The original file of the current row as of the last visibility refresh.
    QString SelectedOriginalFilename;
    int PreviewPictureWidth = 0;
    int PreviewPictureHeight = 0;
    // The current video item and its prepared disc movie ("" when none).
    QString MovieFile;
    QString MoviePreparedFile;
    // The kind the preparation window makes: "dvd", "svcd" or "vcd".
    QString MoviePrepareType;
    // The grid row whose narration plays in the list, 0 when none.
    int InListPlayingRow = 0;
    // The last state the command refreshes computed.
    OrganizerCommands::FolderState folderState;
    OrganizerCommands::ListState listState;
    OrganizerCommands::MenuState menuState;

    // --- Procedures ---------------------------------------------------------------
    void Form_Load();
    void Form_Resize();
    // False when the close is refused.
    bool Form_Unload();
    void chkThumbnails_Click();
    void CheckListEnables() override;
    void CheckFolderEnables() override;
    void SetMenuVisibilities() override;
    void mnuPictureItemClick_Click();
    void mnuFolderClick_Click();
    void TaskPanelItem_ItemClick(cv::TaskPanelItem* item);
    void TaskPanelFolders_ItemClick(cv::TaskPanelItem* item);
    // Form_KeyDown; True when the key was consumed.
    // focus: the control that has the key (the focus widget when null).
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers, QWidget* focus = nullptr);
    bool lstFiles_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void lstFiles_CurCellChange();
    // --- Preview pane ----------------------------------------------------------
    void ShowThumb(const QString& theFilenameNoPath) override;
    QString PreviewFileName() override;
    void DisplayVideoInfo();
    void lblWhyNot_Click();
    void lblMovieOptions_Click();
    void imgMoviePlay_Click();
    void mnuEraseMovie_Click();
    // 0 Video DVD, 1 Super Video CD, 2 Video CD.
    void mnuPrepareMovie_Click(int index);
    void mnuBurnVCD_Click();
    void mnuMovieHelp_Click();
    // The burn kind of a prepared copy's name: 1 Video CD, 2 Super Video CD,
    // 3 DVD movie, 0 none of them.
    static int BurnKindOf(const QString& preparedFile);
    // --- Menu designer hand-offs ----------------------------------------------
    // The current row (the folder) becomes the function of the designer's
    // selected button.
    void mnuItemButtonFunction_Click();
    void pctButtonFunction_Click();
    void mnuFolderButtonFunction_Click();
    // The current picture onto the page being designed.
    void mnuAddPicFrontPage_Click();
    // The first selected picture, or a new picture of the folder, in the
    // image designer; refused while the designer is open.
    void mnuEditWithImageDesigner_Click();
    void pctNewImageDesigner_Click();
    // The designer saved a new picture into the folder (its full path).
    void DesignerSavedIntoFolder(const QString& folder);
    // --- Web gallery -------------------------------------------------------------
    // "Create Simple Viewer Slideshow": the shown folder's pictures as a web
    // gallery in a "Simple" folder the user chooses.
    void mnuSimpleViewer_Click();
    // --- In-list narration player ----------------------------------------------
    void lstFiles_MouseDown(Qt::MouseButton button, const QPoint& at, int row, int column);
    void PlayNarrationInList(int row);
    void AudioPlayerInList_EndPlay();
    void LoadPlayBufferInList();
    // Whether a press at the point lies on the narration symbol of the cell.
    bool OnNarrationSymbol(const QPoint& at, int row) const;
    void lstFiles_MouseUp(Qt::MouseButton button, const QPoint& at, int row);
    // at: the pointer in the grid's viewport (none: beside any symbol).
    void lstFiles_DblClick(int row, int column, const QPoint& at = QPoint(-1, -1));
    QMimeData* lstFiles_OLEStartDrag();
    void lstFiles_OLEDragDrop(const QMimeData* data);
    // The title edit: may the cell be edited, and storing the new text.
    bool lstFiles_RequestEdit(int row, int column);
    bool lstFiles_CommitTitle(int row, const QString& text);
    void lstFiles_EditEnded(bool cancelled);
    // The selected rows dropped on a folder: the Copy/Move popup (its tag the folder).
    void ShowMoveCopy(const QString& folderKey, const QPoint& globalAt);
    void mnuCopyItemHere_Click();
    void mnuMoveItemHere_Click();
    // A drag over the folder tree and its drop (at: the tree's viewport).
    bool tvFolders_DragOver(const QMimeData* data, const QPoint& at);
    void tvFolders_Drop(const QMimeData* data, const QPoint& at);
    static ProjectStore::TreeDrag TreeDragOf(const QMimeData* data);
    // What the store last asked the window to show while rows were dragged
    // or a deletion was asked.
    bool DragRowCanDrop = false;
    GridColours GridColoursShown = GridColours::Normal;
    bool TreeSelectionHidden = false;
    void mnuCopyPicture_Click();
    void mnuPastePictures_Click();
    void mnuSelectAll_Click();
    void mnuOpenItem_Click();
    void cmdDetails_Click();
    // "Set Thumbnail of Open Item": the current picture row becomes the item
    // editor's thumbnail.
    void mnuSetThumbnail_Click();
    // "Edit Document": the first selected row's file in the text editor.
    void mnuEditDocument_Click();
    // The tool bar's new document: typed in the text editor, then added to
    // the folder as "Document".
    void pctText_Click();
    void mnuAddItem_Click();
    // "Create New Slideshow" (also the tool bar's slideshow button): the
    // slideshow editor on a new slideshow of the shown folder.
    void mnuAddSlideshow_Click();
    // "Add Item to Slideshow": the selected pictures and playable sounds.
    void mnuAddSlide_Click();
    // A picture slide with the organizer's values for a new slide.
    static void AddSlide(OrganizerPeers::SlideshowEditor& editor, const QString& reference, const QString& title);
    // The grid's selection and current cell from the item list, and back.
    void SyncGridFromList();

    // --- Item commands -------------------------------------------------------
    // True while the menu designer waits for the item a button is to open:
    // the commands that open, change or copy items then do nothing.
    bool SelectionMode() const;
    void mnuOpenWith_Click();
    void mnuRenamePicture_Click();
    // 0 right 90, 1 left 90, 2 180, 3 "&Other" (a message only).
    void mnuRotatePic_Click(int index);
    void mnuMaxSize_Click();
    void mnuRemovePicture_Click();
    void mnuDetails_Click();
    // degrees: hundredths of a degree, positive clockwise. Pictures only.
    void RotatePicture(int row, int degrees);
    // The pictures and playable sounds of one folder (its key) into the open
    // slideshow: with allTypes both kinds, else the kind of the editor's
    // list; onlyIfDoesntExist skips what the slideshow holds. True when
    // anything was added.
    bool AddThisFolderToSlideshow(const QString& theFolder, bool allTypes, bool onlyIfDoesntExist = false);
    // Every folder, in tree order; the slideshow editor's whole-project adds.
    void AddEverythingToSlideshow(bool onlyIfDoesntExist);
    // The folder popup's "Add to Slideshow": the selected folder, both kinds.
    void mnuAddFolderSlide_Click();
    // "Convert to Playable Sound": each selected sound in the project's format.
    void cmdConvertToWMA_Click();

    // --- Adding items --------------------------------------------------------
    void mnuAddSoundFromFile_Click();
    void mnuAddFromSoundLibrary_Click();
    void mnuAddSoundGrabTrack_Click();
    void mnuScanImage_Click();
    // One page the scanner delivered.
    void RasterTwain_AcquirePageEvent(const QImage& page);
    void mnuImportFolder_Click();

    // --- Folder, import and option commands -----------------------------------
    void mnuFolderRename_Click();
    // "Copy to Other Corvanta Project": the selected folder and its branch
    // into a project chosen in the project manager.
    void mnuCopyToOtherProject_Click();
    void mnuFreeFromIndex_Click();
    void mnuExploreFolder_Click();
    void mnuImport_Click();
    void mnuSettings_Click();
    void mnuFind_Click();
    void mnuRefresh_Click();

    // --- Project-space bar ------------------------------------------------------
    // button 1 left, 2 right; at in window coordinates.
    void pctCDSpace_MouseUp(int button, const QPoint& at);
    void pgbCDSpace_MouseUp(int button);
    // The settings window opened from the bar is showing.
    bool SpaceSettingsShowing() const { return m_spaceSettingsShowing; }
    QMenu* mnuRefreshClick = nullptr;

    // The entry the task panels' item click reached last (tests).
    QString lastTaskCommand;

    // --- StoreHost ------------------------------------------------------------------
    void ShowWait(const QString& message, int value, int maximum) override;
    void HideWait() override;
    void ShowNoFolders(bool shown, const QString& text) override;
    void SetItemsTitle(const QString& caption) override;
    void SetAddItemEnabled(bool enabled) override;
    void SetItemTaskEnabled(int id, bool enabled) override;
    void ShowPreviewNone() override;
    void ShowNoItems(bool shown) override;
    void SetItemCount(const QString& text) override;
    void ShowUnexpectedLabel(bool shown) override;
    void ShowUnexpectedReport() override;
    void StopSound() override;
    void ApplyMaxSize(int row) override;
    void BringRowIntoView(int row) override;
    void FocusTree() override;
    void StartLabelEdit(const QString& key) override;
    void ScrollToNode(const QString& key) override;
    void ShowFolderMenu(const QPoint& at) override;
    void ShowSpace(const SpaceView& view) override;
    void ShowRefreshMenu(const QPoint& at) override;
    void ShowArrow(Arrow arrow, int state) override;
    void ShowFTMPluginInstructions() override;
    QString SlideshowEditorTitle() override;
    void CurCellChange(int row, int col) override;
    MoveCopyChoice ShowMoveCopyMenu(const QPoint& at) override;
    void SetDragRowIcon(bool canDrop) override;
    void SetGridColours(GridColours colours) override;
    void SetTreeHideSelection(bool hide) override;

    // --- WaitPanelHost ------------------------------------------------------------
    void pctProgress_Paint() override;
    QWidget* WaitHostWindow() override { return this; }

    ThumbnailLoader& Thumbnails() { return *m_loader; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildPreviewPane(QWidget* parent);
    void BuildMovieMenu();
    void BuildMenus();
    void BuildToolbar();
    void SetupExplorerBars();
    void Trace(const QString& what);
    void ApplyColumns();
    // Shows or hides the thumbnail column by the box and the rows' thumbnails.
    void ApplyThumbnailColumn();
    void ApplyRowHeights();
    void ApplyMenuState();
    OrganizerCommands::MenuInput MenuInput() const;
    void ToolbarButtonEvents(cv::ToolbarPictureButton* button, std::function<void()> click);
    void EnableToolbar(cv::ToolbarPictureButton* button, bool enabled);
    void LoadTheFolders();
    QString ItemPath(int row) const;
    void RunGuarded(const QString& procedure, const std::function<void()>& body);
    void RepaintThumbnailsSoon();
    // The pane refilled once the current item is another than it shows.
    void PreviewFollowCurrentSoon();
    QString PreviewKeyOfCurrent() const;

    Options m_options;
    std::unique_ptr<ProjectStore> m_store;
    // The item and folder commands, over this window's store, unless a
    // test has registered its own.
    std::unique_ptr<OrganizerPeers::StoreCommands> m_storeCommands;
    std::unique_ptr<OrganizerPeers::SoundConverter> m_converter;
    std::unique_ptr<ThumbnailLoader> m_loader;
    std::unique_ptr<ImageLists> m_images;
    std::unique_ptr<OrganizerSoundHost> m_soundHost;  // the small panel that plays a sound item
    std::unique_ptr<cv::AudioPlayer> AudioPlayerInList;
    std::unique_ptr<cv::AudioFile> AudioFileInList;
    qint64 InListBufferSize = 0;
    // What ShowThumb decided for the pane: the size text and the thumbnail.
    bool m_previewSizeShown = false;
    bool m_previewThumbShown = false;
    QString m_previewFile;
    // The folder, row and file name of the item the pane was last filled for.
    QString m_previewKey;
    bool m_previewFollowQueued = false;
    FolderTreeModel* m_treeModel = nullptr;
    ItemListModel* m_listModel = nullptr;
    ItemGridModel* m_gridModel = nullptr;
    ItemGridDelegate* m_gridDelegate = nullptr;
    cv::WaitPanel* m_wait = nullptr;
    bool m_spaceSettingsShowing = false;
    QPalette m_gridPalette;
    bool m_gridPaletteSaved = false;
    QPalette m_treePalette;
    // Made by the first scan; its session ends with the window.
    std::unique_ptr<cv::Scanner> m_scanner;
    bool m_loaded = false;
    bool m_syncing = false;
    bool m_repaintQueued = false;
    bool m_unloaded = false;
    qint64 m_lastDeveloperToggle = -1;
    QString m_thumbnailFolder;
};
