#pragma once

#include "EditorSeams.h"

#include <QString>

#include <functional>

class QWidget;

#include <vector>

// The later windows the organizer calls, each behind one small interface
// holding just those calls. Until a window registers its own, a stand-in
// answers "not open", so the rules for a closed window apply. Tests use the
// recording fakes of FakeOrganizerPeers.h.

// Whether the item editor and the slideshow editor are open: the one pair of
// flags in EditorState (EditorSeams.h), which the store's Details command,
// the organizer and the editors themselves set and clear.

namespace OrganizerPeers {

// The menu designer window.
class MenuDesigner {
public:
    virtual ~MenuDesigner() = default;
    virtual bool IsLoaded() const { return false; }
    // 0 presentation menu, 1 image designer, 2 DVD menu, 3 disc label.
    virtual int DesignerMode() const { return 0; }
    // A menu button is the designer's selection.
    virtual bool MenuButtonSelected() const { return false; }
    // The designer waits for the item a button is to open.
    virtual bool ButtonFunctionSelectionMode() const { return false; }

    // The index of the selected menu button's record (0 to 263), or -1
    // when the selection is no menu button.
    virtual int SelectedButtonIndex() const { return -1; }
    // A button record's function fields; an index outside 0 to 263 throws.
    struct ButtonFunction {
        qint32 code = 0;
        QString info;
        QString caption;
        bool operator==(const ButtonFunction&) const = default;
    };
    virtual ButtonFunction GetButtonFunction(int index) const;
    virtual void SetButtonFunction(int index, const ButtonFunction& function);
    // Adds the picture (a full path) to the page, or replaces the picture
    // that waits for its replacement.
    virtual void AddPicture(const QString& path) { Q_UNUSED(path) }
    virtual void BringToFront() { }
    virtual void Focus() { }
    // Shows the property panel of the selection again.
    virtual void LoadSettingsPanel() { }
    // The "Select Button Function" dialog.
    virtual bool ButtonFunctionDialogLoaded() const { return false; }
    virtual void ButtonFunctionDialogLoadInfo(bool firstTime) { Q_UNUSED(firstTime) }
    virtual void ButtonFunctionDialogToFront() { }

    // Opens the image designer (mode 1) on an item folder's picture: the
    // folder's full path ending with "/", the file name ("" for a new one).
    enum class Opening { Opened, Cancelled, NotAvailable };
    virtual Opening OpenImageDesignerPicture(const QString& folder, const QString& file)
    {
        Q_UNUSED(folder)
        Q_UNUSED(file)
        return Opening::NotAvailable;
    }
};

// The slideshow editor window.
class SlideshowEditor {
public:
    virtual ~SlideshowEditor() = default;
    virtual bool IsVisible() const { return false; }
    virtual QString Title() const { return QString(); }
    virtual void BringToFront() { }
    // "Add Item to Slideshow": a picture or a playable sound of the project,
    // by its reference (folder key, "\", file name), as a new last row.
    virtual void AddPicture(const QString& folderFilename, const QString& title)
    {
        Q_UNUSED(folderFilename)
        Q_UNUSED(title)
    }
    virtual void AddSound(const QString& folderFilename, const QString& title)
    {
        Q_UNUSED(folderFilename)
        Q_UNUSED(title)
    }
    // The list the editor shows: 0 pictures, 1 music.
    virtual int SelectedItemType() const { return 0; }
    // Whether the slideshow already holds the item (by its reference).
    virtual bool Holds(const QString& folderFilename) const
    {
        Q_UNUSED(folderFilename)
        return false;
    }
    // The slideshow has changed (StuffChanged).
    virtual void MarkChanged() { }
    virtual bool Changed() const { return false; }
    // Shows the editor modeless (it comes to the front).
    virtual void Show() { BringToFront(); }

    // The editor's add calls with every value of the new row. row -1 puts
    // the row after the current one, or at the end; -1 for seconds,
    // transition and backgroundColor stands for the slideshow's default.
    // Until an editor takes them all, they reach the two calls above.
    virtual void AddPictureToSlideshow(const QString& folderFilename, const QString& title, int seconds,
        int transition, int transitionTime, int transitionRate, qint32 backgroundColor, const QString& faceLabels,
        int row, bool transitionBounce, const QString& displayTitle, qint32 displayTitleColor,
        const QString& displayTitleFont)
    {
        Q_UNUSED(seconds)
        Q_UNUSED(transition)
        Q_UNUSED(transitionTime)
        Q_UNUSED(transitionRate)
        Q_UNUSED(backgroundColor)
        Q_UNUSED(faceLabels)
        Q_UNUSED(row)
        Q_UNUSED(transitionBounce)
        Q_UNUSED(displayTitle)
        Q_UNUSED(displayTitleColor)
        Q_UNUSED(displayTitleFont)
        AddPicture(folderFilename, title);
    }
    virtual void AddSoundToSlideshow(const QString& folderFilename, const QString& title, int row, int seconds)
    {
        Q_UNUSED(row)
        Q_UNUSED(seconds)
        AddSound(folderFilename, title);
    }
};

// The Video DVD/CD tools of publishing: the preparation window, which turns
// a video into its disc copy of a kind ("dvd", "svcd", "vcd") beside it in
// "SlideShowMovies", and the burn window for a prepared copy and its burn
// kind (1 Video CD, 2 Super Video CD, 3 DVD movie). Both are modal. The
// stand-in says that they are not available.
class VideoDisc {
public:
    virtual ~VideoDisc() = default;
    virtual void PrepareMovie(QWidget* owner, const QString& movieFile, const QString& kind);
    virtual void BurnMovie(QWidget* owner, const QString& videoFilename, int whatToBurn);
};

// The item editor window.
class ItemEditor {
public:
    virtual ~ItemEditor() = default;
    virtual bool IsVisible() const { return false; }
    virtual QString Title() const { return QString(); }
    virtual void BringToFront() { }
    // "Set Thumbnail of Open Item": the picture (folder key, a backslash, file name)
    // becomes the editor's thumbnail; the editor loads when it is not loaded
    // and comes to the front.
    virtual void SetThumbnail(const QString& itemThumbPictureName) { Q_UNUSED(itemThumbPictureName) }
};

// The sound panel of the preview pane.
class SoundPanel {
public:
    virtual ~SoundPanel() = default;
    virtual void Stop() { }
};

// The search window.
class Search {
public:
    virtual ~Search() = default;
    virtual void Show() { }
    virtual void Unload() { }
};

// The importer list and the import the user chooses there.
class Importer {
public:
    virtual ~Importer() = default;
    virtual void ShowImportList();
};

// Converting a sound into the project's playable format: the new file's
// full path, or "none" when it could not be converted (the stand-in's
// answer). The converter writes the new file beside the old one and deletes
// the old one.
class SoundConverter {
public:
    virtual ~SoundConverter() = default;
    virtual QString ConvertToOGG(const QString& path)
    {
        Q_UNUSED(path)
        return QStringLiteral("none");
    }
    virtual QString ConvertToWAV(const QString& path)
    {
        Q_UNUSED(path)
        return QStringLiteral("none");
    }
};

// The store's commands that change items and folders beyond adding and
// loading: copying, moving, deleting and ordering. The stand-in reports that
// a command is not available yet.
class StoreCommands {
public:
    virtual ~StoreCommands() = default;
    // Copies (copy true) or moves the grid's selected rows into the folder.
    virtual void CopyItemsToDifferentFolder(const QString& folderKey, bool copy);
    // Whether the selected rows may be dropped on the folder.
    virtual bool CanDropOnFolder(const QString& folderKey, const QString& currentFolderKey) const
    {
        return !folderKey.isEmpty() && folderKey.compare(currentFolderKey, Qt::CaseInsensitive) != 0;
    }
    // Deletes the selected items (asks first).
    virtual void cmdRemoveItem_Click();
    // Deletes the selected folder with its items and subfolders (asks first).
    virtual void cmdDeleteFolder_Click();
    // Moves the selected items one row up (0) or down (1).
    virtual void pctItemVert_Click(int index);
    virtual void mnuSort_Click();
};

// The project manager in its choose-a-target mode: the chosen project's
// folder (ending with "/"), or "" when the user cancelled. Empty until the
// program installs it: the command then says it is not available.
std::function<QString(QWidget* owner)>& ChooseTargetProject();

// The designer saved a new picture into an item folder (its full path
// ending with "/"): the organizer reloads its grid when that folder shows.
// The organizer installs the hook while it is open.
std::function<void(const QString& folder)>& ItemFolderChangedHook();
void ItemFolderChanged(const QString& folder);

// The organizer's commands that other windows' drop targets run: organizer
// rows dropped on a designer button, its property panel or its "Select
// Button Function" dialog, or on the slideshow editor's lists. The organizer
// fills them in while it is open; empty ones do nothing.
struct WindowCommands {
    std::function<void()> itemButtonFunction; // mnuItemButtonFunction_Click
    std::function<void()> addPicFrontPage; // mnuAddPicFrontPage_Click
    std::function<void()> addSlide; // mnuAddSlide_Click
};
WindowCommands& OrganizerCommandsForDrops();
void RunItemButtonFunction();
void RunAddPicFrontPage();
void RunAddSlide();

// The editors the organizer hands to its store (the Details command and the
// new-slideshow command open them); each window registers its own, and a
// null one is skipped.
struct StoreEditors {
    PictureEditorSeam* picture = nullptr;
    SlideshowEditorSeam* slideshow = nullptr;
    ItemEditorSeam* item = nullptr;
    SoundPanelSeam* sound = nullptr;
};
StoreEditors& Editors();

// The registered windows; never null (the stand-ins when none registered).
MenuDesigner& Designer();
SlideshowEditor& Slideshow();
ItemEditor& EditItem();
SoundPanel& Sound();
Search& SearchWindow();
Importer& Imports();
StoreCommands& Store();
SoundConverter& Converter();
VideoDisc& VideoDiscTools();

// Registers a window's own peer; nullptr brings back the stand-in. The
// caller keeps the object alive while it is registered.
void SetDesigner(MenuDesigner* peer);
void SetSlideshow(SlideshowEditor* peer);
void SetEditItem(ItemEditor* peer);
void SetSound(SoundPanel* peer);
void SetSearchWindow(Search* peer);
void SetImports(Importer* peer);
void SetStore(StoreCommands* peer);
void SetConverter(SoundConverter* peer);
void SetVideoDiscTools(VideoDisc* peer);
bool HasConverter();
// Whether a window's own store commands are registered (not the stand-in).
bool HasStore();
// Whether a sound panel registered itself (a test's fake, say).
bool HasSound();

} // namespace OrganizerPeers
