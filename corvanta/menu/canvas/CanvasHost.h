#pragma once

#include "MenuPage.h"

#include <QString>

// What the canvas editor asks of the designer around it: the property panel,
// the tool buttons, the undo history, the menus and the other commands of
// the designer shell. The designer implements it; tests use FakeCanvasHost.
namespace cv::menu {

enum class CanvasPointer { Default, Move, Rotate };

class CanvasHost {
public:
    virtual ~CanvasHost() = default;

    // The property panel of a kind (and the kind it shows).
    virtual void ShowDetailBar(FrontPageItemType kind, bool brandNewText) = 0;
    virtual void SetDesignerCaption(const QString& caption) = 0;
    // The program's command line, as one text.
    virtual QString CommandLine() const = 0;
    // The Delete, Bring to Front and Send to Back tool buttons.
    virtual void EnableObjectTools(bool enabled) = 0;
    virtual bool DeleteToolEnabled() const = 0;
    // The Save tool button.
    virtual void EnableSaveTool(bool enabled) = 0;
    // The designer's undo history takes a snapshot (UndoHistory::SaveUndoPoint).
    virtual void SaveUndoPoint() = 0;
    // The "Selected Object" menu at a canvas point (twips).
    virtual void PopupSelectedObjectMenu(float x, float y) = 0;
    virtual void SetCanvasPointer(CanvasPointer pointer) = 0;

    // The lock tool button's blink (one at a time).
    virtual bool LockBlinkRunning() const = 0;
    virtual void StartLockBlink() = 0;

    // Lays a button's picture or shape and its text out on its box (the
    // designer hands it to CanvasEditor::PositionButtonStuff).
    virtual void PositionButtonStuff(int index, bool force) = 0;
    // Rotation drags: the panel shows the rotate settings of the kind with
    // "Rotate Object" ticked and "Other" chosen, then the angle and direction
    // as the drag goes; the mouse up applies the panel to the object.
    virtual void ShowRotatePanel(FrontPageItemType kind) = 0;
    virtual void ShowRotation(const QString& angleText, bool left) = 0;
    virtual void ApplyRotationPanel() = 0;

    // A picture file dropped on the page becomes a new picture object
    // (CanvasEditor::AddPicture).
    virtual void AddPicture(const QString& file) = 0;
    // The colour swatch of a dropper (its index) and its target.
    virtual void ShowSwatchColor(int swatch, qint32 color) = 0;
    virtual void SelectColor(int swatch) = 0;
    // Delete's tool button (CanvasEditor::pctDelete_Click when enabled) and
    // the working folder in the file manager.
    virtual void DeleteSelectedObject() = 0;
    virtual void OpenWorkingFolder() = 0;

    // The canvas window: the page size labels and a new page size.
    virtual void ShowPageSize(int width, int height) = 0;
    virtual void SetSize(int width, int height) = 0;
    // The marks or the object list changed and want drawing again.
    virtual void MarksChanged() = 0;
    virtual void ObjectListChanged() = 0;

    // --- Adding objects, resizing and arranging ----------------------------------
    // The defaults suit a host without these dialogs and panels.
    // The shapes dialog: the chosen shape code (2000 and up), -1 when cancelled.
    virtual int ChooseShapeCode() { return -1; }
    // The image library opened at a category: the chosen file, "" for none.
    virtual QString ChooseLibraryPicture(const QString& category)
    {
        (void)category;
        return QString();
    }
    // Shows the organizer, whose picture command later calls AddPicture.
    virtual void ShowOrganizerForPictures() { }
    // Moves a working file (relative to the working folder) into the undo
    // store's current level before a change overwrites or deletes it
    // (UndoHistory::SaveInUndoStep).
    virtual void SaveInUndoStep(const QString& fileName) { (void)fileName; }
    // The property panel turns to the text category of the selected button.
    virtual void ShowButtonTextCategory() { }
    // The property panel's text box takes the focus when it is shown.
    virtual void FocusTextBox() { }
    // The panel's category list shows a Rotate row for the selection.
    virtual bool RotateCategoryShown() const { return true; }
    // The panel shows its Rotate category (the text's for a text object).
    virtual void ShowRotateCategory(bool ofText) { (void)ofText; }
    // The "Rotate Object" check box and the Rotate panel: red with white
    // text while flashing, else their normal colours.
    virtual void FlashRotateCheck(bool red) { (void)red; }
    // The panel's "Make all buttons look like this one" button is enabled.
    virtual bool AllButtonsCommandEnabled() const { return true; }

    // --- The object boxes ("Show Boxes") ------------------------------------------
    // The panel's "Choose Function" button is shown, and its command.
    virtual bool ButtonFunctionCommandVisible() const { return false; }
    virtual void cmdButtonFunction_Click() { }
    // The organizer gives the selected button the function of its selected
    // item (its "button function" item command).
    virtual void GiveButtonOrganizerItem() { }
};

} // namespace cv::menu
