#pragma once

#include "CanvasHost.h"
#include "MenuPage.h"
#include "PageCompositor.h"
#include "mdlRotate.h"

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Editing the page on the canvas, without the window: the pixel hit test
// over the last paint's paint list, the selection with its marks, the hover
// brackets, the "Selected Object" menu as data, the gestures (dragging with
// the lock, the grid and button layout, turning by the rotate handle, the
// arrow, B, F, Escape and Delete keys, drops), the object list's rows and
// the stacking commands, and the change hook. The canvas window feeds it
// mouse positions in twips and keys, and draws the marks it computes; the
// designer holds it and answers its calls through CanvasHost.
namespace cv::menu {

// The marks drawn over the page, in twips of the canvas.
struct CanvasMarks {
    bool highlightVisible = false;
    QRectF highlight; // the dotted selection frame
    bool rotateVisible = false;
    QRectF rotateHandle; // the filled circle's box
    QLineF rotateLine; // from the frame's centre to the handle's centre
    bool resizeVisible = false;
    std::array<QRectF, 8> resize {}; // UL, U, UR, R, RD, D, DL, L
    bool lolightVisible = false;
    std::array<QLineF, 8> lolight {}; // the four corner brackets
    bool rotatingVisible = false;
    std::array<QLineF, 4> rotating {}; // the turning outline
};

// One row of the object list, topmost object first; the last is "Background".
struct ObjectListRow {
    QString text;
    QString iconKey; // "button", "camera", "font", "shape", "blank"
    int index = 0;
    bool operator==(const ObjectListRow&) const = default;
};

enum class MouseButton { Left = 1, Right = 2, Middle = 4 };

enum class CanvasKey { Escape, B, F, Left, Right, Up, Down, Delete, F7, Other };

class CanvasEditor final {
public:
    CanvasEditor(MenuPage& page, PageCompositor& compositor, CanvasHost& host);

    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    // The rotate handle's width and a resize handle's size, in twips.
    static constexpr float kRotateHandleTwips = 165;
    static constexpr float kResizeHandleTwips = 135;

    // --- Selection state ----------------------------------------------------------
    std::optional<ObjectRef> SelectedItem;
    FrontPageItemType itemTypeSelected = ItemBackground;
    std::optional<ObjectRef> LolightItem;
    float SelectedItemCenterX = 0, SelectedItemCenterY = 0;
    float SelectedItemWidth = 0, SelectedItemHeight = 0;
    float dragObjectLeft = 0, dragObjectTop = 0;
    float dragOriginX = 0, dragOriginY = 0;
    bool AddingButton = false;
    CanvasMarks marks;

    // --- The "Selected Object" menu -----------------------------------------------
    // The captions of its shown items, in menu order, and its caption.
    QStringList menuItems;
    QString menuCaption = QStringLiteral("Background");

    // --- Gesture state ------------------------------------------------------------
    bool rotating = false;
    bool LockStuff = false;
    bool ChangeExistingPicture = false;
    // Armed by the button panel's picture command: the next picture becomes
    // the selected button's picture.
    bool ChangeButtonPicture = false;
    bool LoadingSettingsPanel = false;
    float rotatingOffset = 0;
    mdlRotate::RotatingBox rotatingBox;
    CanvasPointer pointer = CanvasPointer::Default;

    // --- Object list ---------------------------------------------------------------
    QList<ObjectListRow> objectList;
    int objectListCurrentRow = -1; // -1: none
    // The canvas controls' stacking, topmost first (SetZOrders).
    QList<ObjectRef> controlStacking;

    // --- Hit testing and selection --------------------------------------------------
    // The object (a button for a button's part) under the point, in twips; for
    // hover, a failed pixel read sets *failed and ends the walk.
    std::optional<ObjectRef> HitTest(float X, float Y, bool hover, bool* failed = nullptr) const;
    void ImageClicked(MouseButton button, float X, float Y, bool hover);
    void SetSelectedItem(ObjectRef item, bool brandNewText);
    void SelectNothing();
    void SetHighlight(bool visible = true);
    void SetResizeControls();
    void ShowResizeControls(bool visible);
    void SetLolight(ObjectRef item);
    void HideLolight();
    bool ButtonIsSelected() const;
    QString positionText(ObjectRef item) const;

    // --- Gestures (positions in twips) ------------------------------------------------
    void MouseDown(MouseButton button, float x, float y);
    // buttons: the buttons held (MouseButton bits).
    void MouseMove(int buttons, float x, float y);
    void MouseUp(MouseButton button, float x, float y);
    void ShowRotatingBox(float x, float y, bool visible);
    void KeyDown(CanvasKey key, bool ctrl, bool shift, bool alt);
    void KeyUp(CanvasKey key, bool ctrl, bool shift, bool alt);
    // A file list from the desktop: the first file becomes a new picture.
    void DropFiles(const QStringList& files);
    // A property-panel dropper over the page and dropped on it.
    void DropperOver(int swatch, float x, float y);
    void DropperDropped(int swatch);
    // The canvas window's outer size changed (pixels of the page).
    void CanvasResized(int width, int height);

    // --- Object list and stacking --------------------------------------------------------
    void PopulateObjectList();
    // The list's current row changed to row (0-based; -1 none).
    void ObjectListRowChosen(int row);
    void SetZOrders();
    void cmdBringToFront_Click(int index);

    // --- Change hook -------------------------------------------------------------------
    void EnableSaveButton(bool enabled, bool needToSaveUndoPoint);
    void somethingChanged();

private:
    CanvasControl& Box(ObjectRef item);
    const CanvasControl& Box(ObjectRef item) const;
    void StartPainting();
    void SetMenuFor(FrontPageItemType kind);
    void HideSelectionMarks();
    void BeginRotation(float x, float y);
    void EndDrag();

    MenuPage& m_page;
    PageCompositor& m_compositor;
    CanvasHost& m_host;
    float m_lastMouseX = -1e9f, m_lastMouseY = -1e9f;
    float m_dragStartLeft = 0, m_dragStartTop = 0;
};

} // namespace cv::menu
