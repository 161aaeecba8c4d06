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
    virtual void SaveUndoPoint() = 0;
    // The "Selected Object" menu at a canvas point (twips).
    virtual void PopupSelectedObjectMenu(float x, float y) = 0;
    virtual void SetCanvasPointer(CanvasPointer pointer) = 0;

    // The lock tool button's blink (one at a time).
    virtual bool LockBlinkRunning() const = 0;
    virtual void StartLockBlink() = 0;

    // Lays a button's picture or shape and its text out on its box.
    virtual void PositionButtonStuff(int index, bool force) = 0;
    // Rotation drags: the panel shows the rotate settings of the kind with
    // "Rotate Object" ticked and "Other" chosen, then the angle and direction
    // as the drag goes; the mouse up applies the panel to the object.
    virtual void ShowRotatePanel(FrontPageItemType kind) = 0;
    virtual void ShowRotation(const QString& angleText, bool left) = 0;
    virtual void ApplyRotationPanel() = 0;

    // A picture file dropped on the page becomes a new picture object.
    virtual void AddPicture(const QString& file) = 0;
    // The colour swatch of a dropper (its index) and its target.
    virtual void ShowSwatchColor(int swatch, qint32 color) = 0;
    virtual void SelectColor(int swatch) = 0;
    // Delete's tool button and the working folder in the file manager.
    virtual void DeleteSelectedObject() = 0;
    virtual void OpenWorkingFolder() = 0;

    // The canvas window: the page size labels and a new page size.
    virtual void ShowPageSize(int width, int height) = 0;
    virtual void SetSize(int width, int height) = 0;
    // The marks or the object list changed and want drawing again.
    virtual void MarksChanged() = 0;
    virtual void ObjectListChanged() = 0;
};

} // namespace cv::menu
