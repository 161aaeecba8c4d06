#pragma once

#include "MenuPage.h"

#include <QString>

namespace cv {
class ImageControl;
}

// Everything that opening and reading a page asks of the designer around the
// document: the object renderers, the canvas, the selection, the object list,
// the undo history, the wait panel and the dialogs. The compositor, canvas
// and designer implement it; tests use FakePageHost.
namespace cv::menu {

class PageHost {
public:
    virtual ~PageHost() = default;

    // --- Object renderers ----------------------------------------------------
    // -1 when the file is missing, else the image component's status; the
    // control keeps the file's pixel size.
    virtual int ReadPictureInfo(const QString& file, cv::ImageControl& lead) = 0;
    virtual void LoadPictureAtCorrectSize(int index) = 0;
    virtual void ApplyPictureEffects(int index) = 0;
    virtual void DrawShape(int index) = 0;
    // Also gives the text's hit box the size of the rendered text.
    virtual void LoadTextNew(int index) = 0;

    // --- Canvas ----------------------------------------------------------------
    // The canvas window's outer size (MenuPage::formWidth, formHeight) changed.
    virtual void CanvasResized() = 0;
    // The designer's back colour and the first swatch follow the background's
    // "fill back area" values.
    virtual void BackAreaChanged() = 0;
    // Removes the object with its working files (a button with its parts);
    // the host unloads it through MenuPage::UnloadObject.
    virtual void DeleteObject(FrontPageItemType kind, int index) = 0;
    virtual void PositionButtonStuff(int index, bool force) = 0;
    virtual void SetSize(int width, int height) = 0;

    // --- Selection, object list, stacking, undo, painting ----------------------
    virtual void SelectNothing() = 0;
    virtual void ShowDetailBar(FrontPageItemType kind, bool brandNewText) = 0;
    virtual void PopulateObjectList() = 0;
    virtual void SetZOrders() = 0;
    virtual void EnableSaveButton(bool enabled, bool undoPoint) = 0;
    virtual void SaveUndoPoint() = 0;
    virtual void StartPainting() = 0;

    // --- Wait panel and window ---------------------------------------------------
    // progressMax -100 keeps the bar's maximum.
    virtual void ShowWait(const QString& message, int progressValue, int progressMax) = 0;
    virtual void HideWait() = 0;
    // Clears the canvas window's drawing and repaints it; no user input runs.
    virtual void RepaintCanvas() = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    virtual void SetDesignerCaption(const QString& caption) = 0;
    // The program's command line, as one text.
    virtual QString CommandLine() const = 0;

    // --- Dialogs and copy-in commands ------------------------------------------
    // The getting-started dialog: its StartChoice (-5 cancelled).
    virtual int ShowGettingStarted() = 0;
    // The page-size dialog; true when it was cancelled.
    virtual bool ShowPageSizeDialog() = 0;
    // "From Another Project...".
    virtual void CopyFrontPage() = 0;
    // "From Template Library..."; the template chosen, empty when none.
    virtual QString CopyFromTemplateLibrary() = 0;
    // This project's presentation menu, DVD menu or disc label (a DesignerModeCode).
    virtual void CopyThisProjectsPage(int mode) = 0;
    // "Start over with Jump Start Template"; not 0 when a page was built.
    virtual int RunJumpstart() = 0;
    // Empties the temporary folder and unpacks the template into it.
    virtual bool ImportTemplate(const QString& source) = 0;
    // "From Another Project...": the page folder chosen in another project
    // (ending with "/"), "" when cancelled.
    virtual QString ChooseAnotherProjectsPage() = 0;
    // "To Template Library...": the naming dialog (it asks before an
    // existing template is replaced); the template's full path, "" when
    // cancelled.
    virtual QString NameLibraryTemplate() = 0;

    // --- Saving and the DVD menu ------------------------------------------------
    // Makes the object (a button, a picture, ...) the selection.
    virtual void SetSelectedItem(FrontPageItemType kind, int index, bool brandNewText) = 0;
    // An input box: the text typed, "" for Cancel.
    virtual QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // A page folder was saved: the main window reloads its page previews.
    virtual void PagePreviewsChanged() = 0;
    // An item was added to the folder (ending with "/"): the organizer
    // reloads its item list when it shows that folder.
    virtual void ItemFolderChanged(const QString& folder) = 0;
    // The DVD menu window, modally.
    virtual void ShowPrepareDvdMenu() = 0;
};

} // namespace cv::menu
