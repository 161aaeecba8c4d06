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
bool HasConverter();
// Whether a window's own store commands are registered (not the stand-in).
bool HasStore();
// Whether a sound panel registered itself (a test's fake, say).
bool HasSound();

} // namespace OrganizerPeers
