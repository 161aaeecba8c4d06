#pragma once

#include <QMap>
#include <QString>

#include <optional>

// Which of the organizer's commands are visible, enabled and how they are
// captioned, computed from scratch from what the window reads (selection,
// item kind, satellite files, the open editors, limits, the tree's shape).
// Pure functions: the window gathers an input record, calls them and applies
// the state they return.
namespace OrganizerCommands {

// --- Folder commands -------------------------------------------------------------

struct FolderInput {
    int nodeCount = 0;
    bool hasSelection = false;
    bool selectedIsFirstSibling = false;
    bool selectedIsLastSibling = false;
    bool selectedHasParent = false;
};

struct FolderState {
    bool treeEnabled = false;
    bool deleteEnabled = false; // cmdDeleteFolder, folder task 2 ("Rename") follows it
    bool renameEnabled = false; // cmdRenameFolder, folder task 3 ("Delete") follows it
    bool arrowUp = false;
    bool arrowDown = false;
    bool arrowLeft = false;
    bool arrowRight = false;
    bool operator==(const FolderState&) const = default;
};

FolderState CheckFolderEnables(const FolderInput& in);

// --- Item commands ---------------------------------------------------------------

struct ListInput {
    bool treeEnabled = false;
    bool treeHasSelection = false;
    int curRow = 0;
    int curCol = 0;
    int rowCount = 0;
    bool firstRowSelected = false;
    bool lastRowSelected = false;
};

struct ListState {
    bool addItemEnabled = false; // cmdAddItem; pctScan, pctSlideshow, pctAudioCD, pctBrowse, pctText, pctNewImageDesigner
    bool detailsEnabled = false; // cmdDetails, cmdRemoveItem; pctEdit, pctButtonFunction
    bool itemUp = false;
    bool itemDown = false;
    bool previewNone = false; // the preview pane goes to its empty state
    bool operator==(const ListState&) const = default;
};

ListState CheckListEnables(const ListInput& in);

// --- Visibility and captions -----------------------------------------------------

enum class Kind { None, Picture, ConvertSound, Video, Slideshow, Other };

struct MenuInput {
    // The current row; 0 for none. The rest of the item fields matter only with one.
    int curRow = 0;
    int rowCount = 0;
    QString fileName;
    QString originalFilename;
    Kind kind = Kind::None;
    bool isRtf = false;
    bool designerSourceExists = false; // ImageDesigner/<file>.fim
    bool dvdMovieExists = false; // SlideShowMovies/<file>.DVD.mpg
    QString programName; // the Open caption's program; empty for a name without extension
    // The menu designer.
    int designerMode = 0;
    bool frontPageLoaded = false;
    bool frontPageButtonSelected = false; // a menu button is its selection
    // The other editors.
    bool slideshowEditorOpen = false;
    QString slideshowTitle;
    bool itemEditorOpen = false;
    QString itemEditorTitle;
    // Limits and the selected picture's size (0 x 0 when unreadable).
    int maxWidth = 0;
    int maxHeight = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    // Enabling already set by the other two refreshes.
    bool addItemEnabled = false;
    bool detailsEnabled = false;
    bool removeEnabled = false;
    bool noFolders = false; // pctNoFolders shown
    // In the designer's button-function selection mode the popup refresh changes nothing.
    bool buttonFunctionMode = false;
    QString appTitle = QStringLiteral("Corvanta");
};

struct Entry {
    bool visible = false;
    QString caption;
    bool operator==(const Entry&) const = default;
};

struct MenuState {
    // Item popup, kind-dependent entries.
    Entry movieOptions, editWithImageDesigner, editDocument, convertSound, itemButtonFunction, addPicFrontPage,
        addSlide, setThumbnail, maxSize, rotate, addToStuffBar;
    // Folder popup.
    Entry folderButtonFunction, addFolderSlide, simpleViewer, addFolderToStuffBar;
    // "Open with ..." once a row was current; kept from before otherwise.
    std::optional<QString> openItemCaption;
    QString selectedOriginalFilename;
    // Enabling of the popup entries (the popup refresh).
    bool addItemParentEnabled = false, detailsEnabled = false, updateItemEnabled = false, removeEnabled = false,
         renameEnabled = false, openItemEnabled = false, openWithEnabled = false, copyEnabled = false,
         selectAllEnabled = false, sortEnabled = false;
    // Item task panel: visibility by id, the two groups, changed captions and the tooltip of 25.
    QMap<int, bool> special; // ids 1-10
    QMap<int, bool> standard; // ids 14, 16-25
    bool specialGroupVisible = false;
    bool standardGroupVisible = false;
    QString task5Caption, task8Caption;
    std::optional<QString> task17Caption;
    QString task25ToolTip;
    // Whether the popup refresh ran (not in button-function selection mode).
    bool popupRefreshed = false;
};

// SetMenuVisibilities followed by the item popup refresh.
MenuState SetMenuVisibilities(const MenuInput& in);
// The item popup refresh on its own (each time the item popup opens), on top
// of the last state.
void ItemPopupRefresh(const MenuInput& in, MenuState& state);

// The folder popup refresh, each time the folder popup opens.
struct FolderMenuInput {
    bool deleteFolderEnabled = false;
    bool selectedIsFree = false; // selected image 4
    bool slideshowEditorOpen = false;
    QString slideshowTitle;
};
struct FolderMenuState {
    bool renameEnabled = false, deleteEnabled = false, copyToOtherProjectEnabled = false;
    bool freeFromIndexChecked = false;
    bool exploreFolderEnabled = false;
    std::optional<QString> addFolderSlideCaption;
    bool operator==(const FolderMenuState&) const = default;
};
FolderMenuState FolderPopupRefresh(const FolderMenuInput& in);

// The add-picture caption of a designer mode.
QString AddPicFrontPageCaption(int designerMode, const QString& appTitle);
// "Convert to Playable Sound (OGG)" or "(WAV)" by the sound format setting.
QString ConvertSoundCaption(int audioRecordingFormat);

} // namespace OrganizerCommands
