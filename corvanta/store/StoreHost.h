#pragma once

#include "mdlRaredoThumbnails.h"

#include <QColor>
#include <QPoint>
#include <QString>

// What the store asks of the window that shows it (the organizer): its
// panels, captions, command refreshes, the report window and the sound
// panel. The wait panel is the thumbnail maker's seam. A test records the
// calls with FakeStoreHost.
class StoreHost : public mdlRaredo::ThumbnailWait {
public:
    // The space display as the window paints it.
    struct SpaceView {
        QString caption; // of lblCDSpacePercent
        QColor captionColor;
        QString toolTip;
        qint64 barValue = 0; // pgbCDSpace
        qint64 barMaximum = 0;
        float paintPercent = 0; // pctCDSpace
        bool red = false;
        bool operator==(const SpaceView&) const = default;
    };
    // The six move arrows: the four folder arrows, then the two item arrows.
    enum class Arrow { FolderUp, FolderDown, FolderLeft, FolderRight, ItemUp, ItemDown };

    // The empty-project panel pctNoFolders with its text, or hidden.
    virtual void ShowNoFolders(bool shown, const QString& text) = 0;
    // lblItemsTitle (fitted to the label, the whole text as tool tip when cut).
    virtual void SetItemsTitle(const QString& caption) = 0;
    virtual void SetAddItemEnabled(bool enabled) = 0;
    // An item of the item task panel's group 2 ("Standard Options").
    virtual void SetItemTaskEnabled(int id, bool enabled) = 0;
    // pctNone in front of the preview; lblPixels, pctIcon and lblType hidden.
    virtual void ShowPreviewNone() = 0;
    // pctNoItems, and lblItemCount.
    virtual void ShowNoItems(bool shown) = 0;
    virtual void SetItemCount(const QString& text) = 0;
    // lblUnexpected ("Something unexpected was found ...").
    virtual void ShowUnexpectedLabel(bool shown) = 0;
    // frmUnexpected, modal.
    virtual void ShowUnexpectedReport() = 0;
    // The command refreshes of the organizer.
    virtual void CheckListEnables() = 0;
    virtual void CheckFolderEnables() = 0;
    virtual void SetMenuVisibilities() = 0;
    // Stops the sound panel's playing or recording.
    virtual void StopSound() = 0;
    // Shrinks a newly added picture to the maximum size of the preferences.
    virtual void ApplyMaxSize(int row) = 0;
    virtual void BringRowIntoView(int row) = 0;
    // The tree: focus, in-place edit of a node's label, scrolling a node into view.
    virtual void FocusTree() = 0;
    virtual void StartLabelEdit(const QString& key) = 0;
    virtual void ScrollToNode(const QString& key) = 0;
    // The Folder popup at a point of the window.
    virtual void ShowFolderMenu(const QPoint& at) = 0;
    virtual void ShowSpace(const SpaceView& view) = 0;
    // The "Refresh" popup of the space display at a point of the window.
    virtual void ShowRefreshMenu(const QPoint& at) = 0;
    // An arrow's picture of a state: 0 disabled, 1 normal, 2 hover, 3 pressed.
    virtual void ShowArrow(Arrow arrow, int state) = 0;
    // Installs the family-tree program's export plug-in and tells how to use it.
    virtual void ShowFTMPluginInstructions() = 0;
    // The open slideshow editor's title, or empty when it is closed.
    virtual QString SlideshowEditorTitle() = 0;

    // --- Copying, moving and deleting (each has a default, so a host that
    // does not show the state yet still works) -------------------------------

    // The Copy/Move popup (mnuMoveCopy) at a point of the window; modal, with
    // no default item.
    enum class MoveCopyChoice { Cancel, Copy, Move };
    virtual MoveCopyChoice ShowMoveCopyMenu(const QPoint& at);
    // The drag icon of the dragged rows: imgDragFiles over a valid target,
    // pctNoDrag elsewhere.
    virtual void SetDragRowIcon(bool canDrop);
    // The grid's colours while a deletion is asked: the selected rows or the
    // whole grid red (210, 74, 74) with white text; Normal gives back every
    // colour that was changed.
    enum class GridColours { Normal, SelectedRowsRed, AllRed };
    virtual void SetGridColours(GridColours colours);
    // The tree hides its selection while it has no focus (so the red of a
    // node to be deleted shows), or shows it again.
    virtual void SetTreeHideSelection(bool hide);
    // Processes pending window messages once (and yields briefly, so that a
    // retry loop does not spin).
    virtual void DoEvents();

    // --- The change watch and item details -----------------------------------

    // The file the preview picture pctThumb shows (its tag), empty when hidden.
    virtual QString PreviewFileName();
    // Shows a picture in the preview again (ShowThumb).
    virtual void ShowThumb(const QString& fileName);
    // The preview and commands for a new current cell (lstFiles_CurCellChange).
    virtual void CurCellChange(int row, int col);
};
