/*
 * Turns input records describing the organizer window into states that say what is visible,
 * enabled and how it is captioned, without touching a widget or remembering anything between
 * calls. SetMenuVisibilities first settles the popup entries from the item's kind and the open
 * editors, then derives the task panel flags from those entries, so the order of its steps
 * matters. It ends with ItemPopupRefresh, which overrides part of that result and can also be run
 * alone on an earlier state. The enabling that the popup uses arrives in the input;
 * CheckFolderEnables and CheckListEnables work out such flags separately.
 */
#include "OrganizerCommands.h"

namespace OrganizerCommands {

namespace {
QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
} // namespace

// Without a selection every arrow stays off. Otherwise all four start on and the position takes
// some away: a first sibling loses up and right, a last one loses down, and a folder without a
// parent loses left. An only child that has a parent is thus left with the left arrow alone.
FolderState CheckFolderEnables(const FolderInput& in)
{
    FolderState s;
    s.treeEnabled = in.nodeCount > 0;
    s.deleteEnabled = in.hasSelection;
    s.renameEnabled = s.deleteEnabled;
    if (!in.hasSelection)
        return s;
    s.arrowUp = s.arrowDown = s.arrowLeft = s.arrowRight = true;
    if (in.selectedIsFirstSibling)
        s.arrowRight = s.arrowUp = false;
    if (!in.selectedHasParent)
        s.arrowLeft = false;
    if (in.selectedIsLastSibling)
        s.arrowDown = false;
    return s;
}

ListState CheckListEnables(const ListInput& in)
{
    ListState s;
    s.addItemEnabled = in.treeEnabled && in.treeHasSelection;
    // Rows and columns count from 1 here; 0 in either means there is no current cell, which turns
    // off details and both move directions.
    const bool currentCell = in.curRow > 0 && in.curCol > 0;
    s.detailsEnabled = currentCell && in.rowCount != 0;
    if (currentCell) {
        // A selection holding the first or the last row blocks that direction.
        s.itemUp = !in.firstRowSelected;
        s.itemDown = !in.lastRowSelected;
    }
    s.previewNone = !s.detailsEnabled;
    return s;
}

// The title is used in mode 1 only; mode 0 and any number outside 1 to 3 get the presentation menu
// caption.
QString AddPicFrontPageCaption(int designerMode, const QString& appTitle)
{
    switch (designerMode) {
    case 1:
        return QStringLiteral("Add Picture to ") + appTitle + QStringLiteral(" Image");
    case 2:
        return QStringLiteral("Add Picture to DVD Menu");
    case 3:
        return QStringLiteral("Add Picture to Disc Label");
    default:
        return QStringLiteral("Add Picture to Presentation Menu");
    }
}

// Only 0 gives OGG; every other value gives WAV.
QString ConvertSoundCaption(int audioRecordingFormat)
{
    return QStringLiteral("Convert to Playable Sound ")
        + (audioRecordingFormat == 0 ? QStringLiteral("(OGG)") : QStringLiteral("(WAV)"));
}

MenuState SetMenuVisibilities(const MenuInput& in)
{
    MenuState s;
    s.movieOptions.caption = QStringLiteral("Video DVD/CD Options");
    s.editWithImageDesigner.caption = QStringLiteral("Edit with ImageDesigner");
    s.editDocument.caption = QStringLiteral("Edit Document");
    s.itemButtonFunction.caption = QStringLiteral("Set as Presentation Menu Button Function");
    s.addSlide.caption = QStringLiteral("Add Item to Slideshow");
    s.setThumbnail.caption = QStringLiteral("Set Thumbnail of Open Item");
    s.rotate.caption = QStringLiteral("Rotate");
    s.folderButtonFunction.caption = QStringLiteral("Set as Front Page Button Function");
    s.addFolderSlide.caption = QStringLiteral("&Add to Slideshow");
    s.simpleViewer.caption = QStringLiteral("Create Simple Viewer Slideshow");

    // 1-2.
    s.addPicFrontPage.caption = AddPicFrontPageCaption(in.designerMode, in.appTitle);
    // 3-5.
    bool slideshowWithDvd = false;
    // With no current row the kind is ignored, so every entry that depends on it stays hidden and
    // openItemCaption stays unset.
    if (in.curRow >= 1) {
        s.selectedOriginalFilename = in.originalFilename;
        switch (in.kind) {
        case Kind::Picture:
            s.addPicFrontPage.visible = in.frontPageLoaded;
            s.maxSize.visible = true;
            s.setThumbnail.visible = true;
            s.editWithImageDesigner.visible = in.designerSourceExists;
            break;
        case Kind::ConvertSound:
            s.convertSound.visible = true;
            break;
        case Kind::Slideshow:
            // Shows nothing yet; the flag is only used further down, where a DVD menu button may
            // take this item.
            slideshowWithDvd = in.dvdMovieExists;
            break;
        case Kind::Video:
            s.movieOptions.visible = true;
            break;
        default:
            s.editDocument.visible = in.isRtf;
            break;
        }
        s.openItemCaption = QStringLiteral("Open with ") + in.programName;
    }
    // 6-7: every picture can be rotated; only a larger one can be shrunk.
    s.rotate.visible = s.maxSize.visible;
    // Runs after rotate has copied the flag, so hiding this entry does not hide rotation. With a
    // limit of 800x600, a 1000x500 picture keeps the entry because one side is over; an exact
    // 800x600 picture loses it, as does an unreadable one at 0x0.
    if (!(in.pictureWidth > in.maxWidth || in.pictureHeight > in.maxHeight))
        s.maxSize.visible = false;
    s.maxSize.caption = QStringLiteral("Apply Maximum Size (%1x%2)").arg(in.maxWidth).arg(in.maxHeight);
    // 8-10.
    if (s.setThumbnail.visible)
        s.setThumbnail.visible = in.itemEditorOpen;
    s.addSlide.visible = in.slideshowEditorOpen;
    s.addFolderSlide.visible = in.slideshowEditorOpen;
    s.simpleViewer.visible = true;
    // 11.
    if (in.frontPageLoaded && in.frontPageButtonSelected) {
        // Other designer modes offer no button function, and mode 2 does so only for a slideshow
        // whose DVD movie exists.
        if (in.designerMode == 0) {
            s.folderButtonFunction.visible = true;
            s.itemButtonFunction.caption = QStringLiteral("Set as Presentation Menu Button Function");
            s.itemButtonFunction.visible = true;
        } else if (in.designerMode == 2 && slideshowWithDvd) {
            s.itemButtonFunction.caption = QStringLiteral("Set as DVD Menu Button Function");
            s.itemButtonFunction.visible = true;
        }
    }
    // 12.
    s.addToStuffBar.visible = s.convertSound.visible || s.editWithImageDesigner.visible
        || s.itemButtonFunction.visible || s.addPicFrontPage.visible || s.addSlide.visible || s.setThumbnail.visible
        || s.movieOptions.visible || s.editDocument.visible;
    s.addFolderToStuffBar.visible
        = s.addFolderSlide.visible || s.folderButtonFunction.visible || s.simpleViewer.visible;
    // 13.
    s.special = {
        {1, s.editWithImageDesigner.visible},
        {2, s.editDocument.visible},
        {3, s.convertSound.visible},
        {4, s.itemButtonFunction.visible},
        {5, s.addPicFrontPage.visible},
        {6, s.addSlide.visible},
        {7, s.setThumbnail.visible},
        {8, s.maxSize.visible},
        {9, s.rotate.visible},
        {10, s.rotate.visible},
    };
    // The panel copies these captions, so they must be read after the entries have their final
    // text.
    s.task5Caption = s.addPicFrontPage.caption;
    s.task8Caption = s.maxSize.caption;
    s.task17Caption = s.openItemCaption;
    s.specialGroupVisible = false;
    // Iterating a QMap yields its values; std::as_const keeps the loop from detaching the map.
    for (bool v : std::as_const(s.special))
        s.specialGroupVisible = s.specialGroupVisible || v;
    // 14.
    for (int id : {16, 17, 18, 20, 21, 22, 25})
        s.standard[id] = true;
    s.standard[19] = true;
    // The standard flags set here last only in button-function mode; otherwise ItemPopupRefresh
    // below replaces every one of them.
    s.standard[23] = s.standard[24] = in.rowCount > 1;
    s.standard[14] = true;
    s.standardGroupVisible = true;
    // 15.
    ItemPopupRefresh(in, s);
    return s;
}

// Changes the given state in place. In button-function mode it only clears popupRefreshed and
// returns, leaving all other fields as they were.
void ItemPopupRefresh(const MenuInput& in, MenuState& s)
{
    s.popupRefreshed = false;
    if (in.buttonFunctionMode)
        return;
    s.popupRefreshed = true;
    s.addItemParentEnabled = in.addItemEnabled;
    s.detailsEnabled = in.detailsEnabled;
    s.updateItemEnabled = in.detailsEnabled;
    s.removeEnabled = in.removeEnabled;
    s.renameEnabled = s.openItemEnabled = s.openWithEnabled = s.copyEnabled = s.detailsEnabled;
    s.selectAllEnabled = s.sortEnabled = in.rowCount >= 1;
    // Names the open slideshow in the caption; with no editor open, the caption already in the
    // state stays.
    if (in.slideshowEditorOpen)
        s.addSlide.caption = QStringLiteral("Add to Slideshow ") + Quoted(in.slideshowTitle);
    if (in.itemEditorOpen)
        s.setThumbnail.caption = QStringLiteral("Set as Thumbnail of ") + Quoted(in.itemEditorTitle);
    const bool haveFolders = !in.noFolders;
    s.standard[14] = s.standard[19] = haveFolders;
    s.standardGroupVisible = haveFolders;
    s.standard[21] = in.detailsEnabled;
    s.standard[20] = in.removeEnabled;
    for (int id : {22, 17, 16, 18, 24, 23})
        s.standard[id] = s.detailsEnabled;
    // The file name comes from the state, not the input, so it is the one SetMenuVisibilities last
    // stored. An empty name turns the update task off and leaves its tooltip empty.
    s.standard[25] = s.detailsEnabled && !s.selectedOriginalFilename.isEmpty();
    s.task25ToolTip = s.selectedOriginalFilename;
}

// Starts from a fresh state each time. Exploring is possible only for a free folder, and the
// slideshow caption is left unset unless that editor is open.
FolderMenuState FolderPopupRefresh(const FolderMenuInput& in)
{
    FolderMenuState s;
    s.renameEnabled = s.deleteEnabled = s.copyToOtherProjectEnabled = in.deleteFolderEnabled;
    s.freeFromIndexChecked = in.selectedIsFree;
    s.exploreFolderEnabled = s.freeFromIndexChecked;
    if (in.slideshowEditorOpen)
        s.addFolderSlideCaption = QStringLiteral("Add to Slideshow ") + Quoted(in.slideshowTitle);
    return s;
}

} // namespace OrganizerCommands
