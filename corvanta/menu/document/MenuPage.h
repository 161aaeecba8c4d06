#pragma once

#include "CanvasControl.h"
#include "ImageControl.h"
#include "PageRecords.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>

// The one page that the menu designer edits, without any window: the canvas
// control arrays (per object kind 264 hit boxes, and for pictures, shapes and
// texts two image controls each, the layer list and the composed bitmap),
// the record arrays, the background, both paint orders, the z counters and
// the designer's flags and globals that opening and saving read. Records are
// never reset between pages: a reader overwrites only what it reads.
namespace cv::menu {

// The kinds of the designer's items, as the property panel numbers them.
enum FrontPageItemType : qint32 {
    ItemText = 1,
    ItemPicture = 2,
    ItemButton = 3,
    ItemBackground = 4,
    ItemWelcomeSound = 5,
    ItemBackgroundMusic = 6,
    ItemShape = 7,
    ItemNone = 8,
};

enum DesignerModeCode : qint32 {
    ModePresentationMenu = 0,
    ModeImageDesigner = 1,
    ModeDvdMenu = 2,
    ModeDiscLabel = 3,
};

constexpr int kObjectSlots = 264;
// The canvas window's frame: the "Form" size is the page plus this on each side.
constexpr int kFormFramePixels = 4;
// Largest "Form" side, in pixels.
constexpr int kMaxFormPixels = 8192;

// A picture, shape or text object in the paint order.
struct ObjectRef {
    FrontPageItemType kind = ItemPicture;
    int index = 0;
    bool operator==(const ObjectRef&) const = default;
};

// Error numbers of the control arrays.
constexpr int kErrSubscript = 9; // "Subscript out of range": no slot of that index
constexpr int kErrNoSuchElement = 340; // the element is not loaded
constexpr int kErrAlreadyLoaded = 360;

class MenuPage final {
public:
    MenuPage();
    MenuPage(const MenuPage&) = delete;
    MenuPage& operator=(const MenuPage&) = delete;

    // --- Canvas control arrays -------------------------------------------
    std::array<CanvasControl, kObjectSlots> imgPicture;
    std::array<CanvasControl, kObjectSlots> imgShape;
    std::array<CanvasControl, kObjectSlots> imgText;
    std::array<CanvasControl, kObjectSlots> imgButton;
    // Null while not loaded. A picture without its working file has none.
    std::array<std::unique_ptr<cv::ImageControl>, kObjectSlots> leadPicture, leadPictureCO;
    std::array<std::unique_ptr<cv::ImageControl>, kObjectSlots> leadShape, leadShapeCO;
    std::array<std::unique_ptr<cv::ImageControl>, kObjectSlots> leadText, leadTextCO;
    // The full path of the picture's working file, kept with its layer list.
    std::array<QString, kObjectSlots> leadPictureTag;

    // --- Records -------------------------------------------------------------
    std::array<PictureInfo, kObjectSlots> FrontPagePictures;
    std::array<ShapeInfo, kObjectSlots> FrontPageShapes;
    std::array<TextObjectInfo, kObjectSlots> FrontPageTexts;
    std::array<ButtonInfo, kObjectSlots> FrontPageButtons;

    // --- Background ----------------------------------------------------------
    FillInfo BackgroundFill;
    int chkRoundCorners = 0; // "Round corners of menu", 0 or 1
    int chkBackgroundAreaColor = 0; // "Fill Entire Screen behind Menu with Solid Color"
    qint32 backAreaColor = 0; // the back colour of the first colour swatch
    // The rendered background (kept by the background's renderer).
    cv::ImageControl leadJustBackground;
    // The designer window's own back colour: the swatch's while filling the
    // area behind the page, else grey.
    qint32 DesignerBackColor() const;

    // --- The canvas window's outer size, in twips ------------------------------
    float formWidth = (640 + 2 * kFormFramePixels) * 15.0f;
    float formHeight = (480 + 2 * kFormFramePixels) * 15.0f;
    int PageWidthPixels() const;
    int PageHeightPixels() const;

    // --- Paint orders (first painted first, at the bottom) -------------------
    QList<ObjectRef> PaintObjectsOrder; // pictures, shapes, texts not part of a button
    QList<int> PaintButtonsOrder; // button indices; above all objects

    // --- Stacking and the models of new objects ------------------------------
    qint32 LowestZ = 0;
    qint32 HighestZ = -1;
    int LastSelectedPicture = -50; // -50: none yet
    int LastSelectedShape = -50;
    int LastSelectedText = -50;
    int LastSelectedButton = -50;

    // --- Designer flags -----------------------------------------------------
    bool LoadingFrontPage = false;
    bool CopyingPage = false;
    bool undoing = false;
    bool DontPaintMe = false;
    bool NeedToLoadBackground = false;
    bool NeedToCreateBackground = false;

    // --- Designer globals, set by the opener of the designer ----------------
    qint32 DesignerMode = ModePresentationMenu;
    QString ImageDesignerFolder; // item folder of the picture, ending with "/"
    QString ImageDesignerFile; // empty for a new picture
    bool OpenPageFromTemp = false; // the jump-start page in the temporary folder
    bool CancelDesignerOpen = false;

    // Fonts the page asked for but that are not installed, "~!~" between.
    QString MissingFonts;
    // Working files the page no longer uses, each between two "~!~".
    QString StaleFiles;

    // --- Control array access ---------------------------------------------
    std::array<CanvasControl, kObjectSlots>& Controls(FrontPageItemType kind);
    const std::array<CanvasControl, kObjectSlots>& Controls(FrontPageItemType kind) const;
    // The element of a loaded control; raises cv::RaisedError 340 for an
    // element that is not loaded (or outside 0 .. 263).
    CanvasControl& Control(FrontPageItemType kind, int index);
    const CanvasControl& Control(FrontPageItemType kind, int index) const;
    bool IsLoaded(FrontPageItemType kind, int index) const;
    // Loads the hit box; raises 9 outside 0 .. 263 and 360 when loaded.
    CanvasControl& LoadControl(FrontPageItemType kind, int index);
    // The layer-list and composed image controls of a picture, shape or text
    // (null when not loaded), and their loading. Layers() first decodes the
    // object's deferred layers into its list.
    cv::ImageControl* Layers(FrontPageItemType kind, int index) const;
    cv::ImageControl* Composed(FrontPageItemType kind, int index) const;
    void LoadBitmaps(FrontPageItemType kind, int index);
    bool HasBitmaps(FrontPageItemType kind, int index) const;

    // A layer that a quick load read from its cache file but left encoded:
    // painting the page needs only an object's base layer and the number of
    // its layers, so the rest are decoded when the list is first given out.
    // position is the layer's number in its cache file's name.
    struct DeferredLayer {
        int position = 0;
        QString fileName;
        QByteArray bytes;
    };
    // After the layers already in the list; replaces earlier deferred ones.
    void DeferLayers(FrontPageItemType kind, int index, QList<DeferredLayer> layers);
    // For the paint: the list as it stands (its base layer as complete), and
    // the number of layers with the deferred ones.
    cv::ImageControl* LayersAsPainted(FrontPageItemType kind, int index) const;
    int LayerCount(FrontPageItemType kind, int index) const;
    // Unloads the hit box and image controls; the record stays as it was.
    void UnloadObject(FrontPageItemType kind, int index);

    // Raises 9 for an index outside 0 .. 263.
    static void CheckIndex(int index);

    // The designer's working folder, the per-user "ImageDesigner" folder
    // (ends with "/"): the open page's files and its objects' working files.
    static QString WorkingFolder();
    // Puts another folder (ending with "/") in the working folder's place for
    // this process, "" for the per-user one: a page composed without the
    // designer (publishing, the resource tools) leaves the designer's own
    // working folder alone.
    static void SetWorkingFolderOverride(const QString& folder);

private:
    static int DeferredKey(FrontPageItemType kind, int index) { return int(kind) * kObjectSlots + index; }
    std::array<std::unique_ptr<cv::ImageControl>, kObjectSlots>* LayerArray(FrontPageItemType kind);
    std::array<std::unique_ptr<cv::ImageControl>, kObjectSlots>* ComposedArray(FrontPageItemType kind);

    // Decoded, and so emptied, by the const Layers().
    mutable QHash<int, QList<DeferredLayer>> m_deferredLayers;
};

} // namespace cv::menu
