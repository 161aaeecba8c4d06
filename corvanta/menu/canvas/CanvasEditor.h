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
#include <memory>
#include <optional>

namespace cv {
class Timer;
}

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
    // The notice shown when a rotated object's handle is grabbed.
    bool cantRotateVisible = false;
    QRectF cantRotate;
};

// The notice of a handle grabbed on a rotated object.
inline constexpr const char* kCantRotateText
    = "To preserve the best quality, you need to un-rotate this object before resizing.  Click on the "
      "\"Rotate Object\" checkbox below, resize it, and then click the box once more.";
// The notice's size in pixels.
constexpr int kCantRotateWidth = 337;
constexpr int kCantRotateHeight = 65;
// Buttons take indices 0 .. 254 only: the button map tells 255 apart no more.
constexpr int kButtonSlots = 255;
// How far each new object steps down and right from one already where it
// would go, in pixels.
constexpr int kNewObjectStepPixels = 20;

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
    ~CanvasEditor();

    MenuPage& Page() const { return m_page; }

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

    // --- Adding and deleting objects -------------------------------------------------------
    // The next picture chosen is the selected button's picture.
    bool PictureForButton = false;
    // Button layout waits while another command moves the parts itself.
    bool DontPositionButtonStuff = false;
    // The shape code of the shape being made.
    int ChosenShapeCode = -1;
    // The category the image library opens in ("" or "Buttons").
    QString ImageLibraryCategory;

    // Where the picture menu is opened from; arms ChangeExistingPicture,
    // PictureForButton and ImageLibraryCategory until it is opened again.
    enum class PictureCommand {
        AddPicture, // the add-picture tool
        ChangePicture, // the panel's "Change Picture", with a picture or a button selected
        ButtonImageStyle, // a button without a picture switched to image style
    };
    void ArmPictureCommands(PictureCommand from);

    // The lowest free index of a kind; -1 when the kind is full (buttons
    // hold 0 .. 254 only).
    int FreeIndex(FrontPageItemType kind) const;
    // The top-left corner (twips) of a new object of this size: centred on
    // the page, then moved down and right in steps while a shown object of
    // the page already has its box there, so a new object never hides the
    // one made before it. `self` is the new object's own box, left out.
    QPointF NewObjectPlace(float width, float height, ObjectRef self) const;
    // The index of a part copied for a button: one more than the highest
    // index of its kind (1 for an empty kind) when that is free, else the
    // lowest free one, else -1.
    int CopiedPartIndex(FrontPageItemType kind) const;
    // An existing index of the kind: wanted when it exists and is not
    // excluded, else the highest other one; -1 for none (or another kind).
    int EnsureValidObjectIndex(qint32 kind, int wanted, int excluded) const;
    // A new picture, or a new image for the armed picture: its index, 0 when
    // the file does not exist, -1 after a failure.
    int AddPicture(const QString& fileName);
    // The picture menu's "&Browse for File...", "Image &Library..." and
    // "Find in &Project...".
    void mnuAddPictureBrowse_Click();
    void mnuAddPictureLibrary_Click();
    void mnuAddPictureProject_Click();
    // The index of the new text (-1 when the page is full).
    int AddNewText(bool partOfButton);
    // The index of the new shape; 0 when the shapes dialog was cancelled,
    // -1 when the page is full.
    int AddNewShape(bool partOfButton, int buttonWidth, int buttonHeight);
    // Lays a button's picture or shape and its text out on its box.
    void PositionButtonStuff(int button, bool evenWhileAdding);
    void MakeProportional(ObjectRef box, bool naturalSize);
    // Removes an object (a button with its parts) with its working files;
    // no repaint, no undo point, the selection stays.
    void DeleteObject(FrontPageItemType kind, int index);
    bool DeleteFromOrderCollection(ObjectRef box);
    // The Delete tool: deletes the selection ("Nothing selected to delete."
    // without one), repaints and takes an undo point.
    void pctDelete_Click();
    // The page size in pixels.
    void SetSize(float width, float height);
    // A usable font size for the text, which is left trimmed.
    static int ReasonableFontSize(QString& sizeText);
    // The add-button tool: makes and selects a new button.
    void pctButton_Click();
    void CopyImage(int from, int to);
    void CopyShape(int from, int to);

    // --- Resizing with the handles ------------------------------------------------------------
    bool Resizing = false;
    float resizeGrabX = 0, resizeGrabY = 0; // in the handle, twips
    bool resizeMoved = false;
    float resizeStartLeft = 0, resizeStartTop = 0, resizeStartWidth = 0, resizeStartHeight = 0;
    int cantRotateBlinkCount = 0;
    // The handle's index (0 UL, 1 U, 2 UR, 3 R, 4 RD, 5 D, 6 DL, 7 L) at a
    // canvas point, -1 for none.
    int ResizeHandleAt(float x, float y) const;
    // Mouse events on handle i, the point in twips of the canvas.
    void ResizeMouseDown(int handle, float x, float y);
    void ResizeMouseMove(int handle, float x, float y);
    void ResizeMouseUp(int handle);
    // Renders the object of a box again.
    void ReloadObject(ObjectRef box);

    // --- Arranging --------------------------------------------------------------------------
    // "Align &Left Edges", "Align &Top Edges", "Align &Center".
    void mnuAlign_Click(int item);
    // "&Horizontal Spacing Equal", "Vertical Spacing &Equal".
    void mnuSpacingEqual_Click(int item);
    // "&Horizontal", "&Vertical", "&Both".
    void mnuCenter_Click(int item);
    void cmdAllButtons_Click();
    void mnuAllButtons_Click();

    // --- The object boxes ("Show Boxes", developer mode) -------------------------------------------
    // While set, every object's box is drawn with a border and takes the
    // mouse and drops in its place: button boxes handle them, the others
    // swallow them.
    bool ShowBoxes = false;
    void mnuShowBoxes_Click();
    // The boxes to draw, bottom first (twips).
    QList<QRectF> ObjectBoxes() const;
    // The topmost box at a canvas point.
    std::optional<ObjectRef> BoxAt(float x, float y) const;
    // The resting mouse over a canvas point: over a shown box the pointer is
    // the move pointer and the page beneath is not hover-tested (true).
    bool BoxHover(float x, float y);
    void imgButton_Click(int index);
    void imgButton_DblClick(int index);
    // A dropper over or dropped on button box index; x, y inside the box.
    void imgButton_DropperOver(int index, int swatch, float x, float y);
    void imgButton_DropperDropped(int index, int swatch);
    // Organizer rows over a button box: true while they may be dropped.
    bool imgButton_RowsOver(int index, bool leaving) const;
    // Organizer rows dropped on a button box: the button takes the
    // organizer's selected item as its function.
    void imgButton_RowsDropped(int index);

private:
    CanvasControl& Box(ObjectRef item);
    const CanvasControl& Box(ObjectRef item) const;
    void StartPainting();
    void SetMenuFor(FrontPageItemType kind);
    void HideSelectionMarks();
    void BeginRotation(float x, float y);
    void EndDrag();
    QString WorkingFile(const QString& name) const;
    void DeleteWorkingFiles(const QString& pattern);
    void CopyWorkingFile(const QString& from, const QString& to);
    bool PageFull(FrontPageItemType kind, int index);
    void StopCantRotate();
    std::unique_ptr<cv::Timer> m_cantRotateBlink, m_cantRotate;
    int m_newButtonModel = -1; // the model of the button being made

    MenuPage& m_page;
    PageCompositor& m_compositor;
    CanvasHost& m_host;
    float m_lastMouseX = -1e9f, m_lastMouseY = -1e9f;
    float m_dragStartLeft = 0, m_dragStartTop = 0;
};

} // namespace cv::menu
