// Editing on the canvas: the pixel hit test, the selection and its marks,
// the gestures (drag with grid and lock, arrows, Escape, turning, drops), the
// object list and stacking, and the rotation geometry.
#include "CanvasFixture.h"

#include "CanvasEditor.h"
#include "FakeCanvasHost.h"
#include "ImageControl.h"
#include "PageCompositor.h"
#include "mdlRotate.h"
#include "mdlSettings.h"

#include <cmath>

using namespace cv::menu;
using namespace cv::menu::testing;

namespace {

constexpr float kT = 15; // twips per pixel

// Joins a page, a compositor and an editor to the recording host. Tests drive the editor with
// mouse and key calls in twips, then read the page, the marks and the host's recorded calls.
class Editor : public CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // The frame is added on both sides, which leaves 720 by 480 pixels inside it.
        page.formWidth = float((720 + 2 * kFormFramePixels) * 15);
        page.formHeight = float((480 + 2 * kFormFramePixels) * 15);
        page.BackgroundFill.fillType = FillSolid;
        compositor = std::make_unique<PageCompositor>(page, *renderers);
        // Off by default so that positions stay as set; the drag test turns it on where it needs
        // snapping.
        compositor->ShowGrid = false;
        editor = std::make_unique<CanvasEditor>(page, *compositor, canvasHost);
    }

    // An object whose own and composed bitmaps are the picture, at (x, y).
    void HandMade(FrontPageItemType kind, int index, const QImage& argb, int x, int y)
    {
        // AddObject puts the control at 0, 0 with the picture's size and loads its bitmaps, so the
        // place and the pixels can only be set after it.
        AddObject(kind, index, argb.width(), argb.height());
        CanvasControl& c = page.Control(kind, index);
        c.left = x * kT;
        c.top = y * kT;
        cv::ImageBitmap b;
        b.color = argb.convertToFormat(QImage::Format_RGB32);
        b.bitsPerPixel = 32;
        // Converting to RGB32 drops the transparency, so the alpha is copied into a grey plane of
        // its own, one byte a pixel.
        QImage a(argb.width(), argb.height(), QImage::Format_Grayscale8);
        for (int yy = 0; yy < argb.height(); ++yy)
            for (int xx = 0; xx < argb.width(); ++xx)
                a.scanLine(yy)[xx] = uchar(qAlpha(argb.pixel(xx, yy)));
        b.alpha = a;
        // Both bitmaps get the same pixels without a renderer being run, so a test knows the exact
        // colour and alpha at each point. The effects are cleared below to match these plain
        // pixels.
        page.Layers(kind, index)->SetImageHandle(b);
        page.Composed(kind, index)->SetImageHandle(b);
        if (kind == ItemPicture)
            page.FrontPagePictures[index].specialEffects = {};
        if (kind == ItemShape)
            page.FrontPageShapes[index].specialEffects = {};
        if (kind == ItemText)
            page.FrontPageTexts[index].specialEffects = {};
    }
    static QImage Solid(int w, int h, QRgb c)
    {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(c);
        return img;
    }
    // Pass -1 for a picture or shape the button does not have. The text index is used unchecked,
    // so a button made here needs a text. The parts are flagged as belonging to a button, and the
    // order of the calls becomes the paint order of the buttons.
    void MakeButton(int b, int style, int picture, int shape, int text, QRect box)
    {
        CanvasControl& c = page.LoadControl(ItemButton, b);
        c.left = box.left() * kT;
        c.top = box.top() * kT;
        c.width = box.width() * kT;
        c.height = box.height() * kT;
        ButtonInfo& r = page.FrontPageButtons[b];
        r.style = style;
        r.picture = qint16(picture);
        r.shape = qint16(shape);
        r.text = qint16(text);
        if (picture >= 0)
            page.FrontPagePictures[picture].partOfButton = true;
        if (shape >= 0)
            page.FrontPageShapes[shape].partOfButton = true;
        page.FrontPageTexts[text].partOfButton = true;
        page.PaintButtonsOrder.append(b);
    }

    // The hit-test page: a plain picture, a half-transparent shape over it,
    // a text of one dot, and an image button with its text over its picture.
    void BuildHitPage()
    {
        HandMade(ItemPicture, 0, Solid(100, 100, qRgba(200, 0, 0, 255)), 0, 0);
        QImage half = Solid(60, 60, qRgba(0, 200, 0, 255));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 30; ++x)
                half.setPixel(x, y, qRgba(0, 0, 0, 0));
        // The left 30 columns are clear, so on the page x 50 to 79 shows the picture beneath and x
        // 80 to 109 is solid green.
        HandMade(ItemShape, 0, half, 50, 50);
        QImage dot = Solid(50, 20, qRgba(0, 0, 0, 0));
        // With the text painted at 200, 50 this one dot lies at 220, 60 on the page. The hit test
        // cases measure their distance from it.
        dot.setPixel(20, 10, qRgba(255, 255, 255, 255));
        HandMade(ItemText, 0, dot, 210, 60); // painted at its box less 10: 200, 50
        page.PaintObjectsOrder = {{ItemPicture, 0}, {ItemShape, 0}, {ItemText, 0}};
        HandMade(ItemPicture, 1, Solid(80, 40, qRgba(0, 0, 200, 255)), 300, 100);
        HandMade(ItemText, 1, Solid(40, 10, qRgba(255, 255, 255, 255)), 320, 120); // at 310, 110
        MakeButton(0, StyleImage, 1, -1, 1, QRect(300, 100, 80, 40));
        compositor->StartPainting();
    }

    // Takes pixels, while the editor works in twips: 60 becomes 900.
    std::optional<ObjectRef> Hit(int x, int y) const { return editor->HitTest(x * kT, y * kT, false); }

    FakeCanvasHost canvasHost;
    std::unique_ptr<PageCompositor> compositor;
    std::unique_ptr<CanvasEditor> editor;
};

// Gives a failed comparison a readable kind and index, and lets an empty result be compared like
// any other.
std::string Name(const std::optional<ObjectRef>& r)
{
    if (!r)
        return "nothing";
    return std::to_string(int(r->kind)) + ":" + std::to_string(r->index);
}

TEST_F(Editor, HitTestsFollowTheVisiblePixels)
{
    BuildHitPage();
    const std::optional<ObjectRef> picture0 = ObjectRef {ItemPicture, 0}, shape0 = ObjectRef {ItemShape, 0},
                                   text0 = ObjectRef {ItemText, 0}, button0 = ObjectRef {ItemButton, 0};
    // For the shape, 60 lies in its clear columns and 95 in its solid ones. For the dot at x 220,
    // 224 is the last x that still hits and 225 the first that misses, which pins the reach around
    // thin letters.
    struct Case {
        const char* what;
        int x, y;
        std::optional<ObjectRef> expected;
    } cases[] = {
        {"transparent pixel of the shape: the picture beneath", 60, 70, picture0},
        {"opaque half of the shape", 95, 80, shape0},
        {"plain picture by its box", 10, 10, picture0},
        {"first column of the shape's box misses it", 50, 70, picture0},
        {"first row of the shape's box misses it", 95, 50, picture0},
        {"text, three pixels beside its letter", 224, 61, text0},
        {"text, four pixels beside its letter", 225, 61, std::nullopt},
        {"a button's text selects the button", 320, 115, button0},
        {"a button's picture selects the button", 305, 135, button0},
        {"empty page", 600, 400, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(Hit(c.x, c.y)), Name(c.expected)) << c.what;

    // The text is tested before the picture it lies over: the paint list
    // holds it later.
    ASSERT_EQ(compositor->PaintListCount, 5);
    // The five entries are the three loose objects and the button's own picture and text, so index
    // 4 is the last one painted.
    EXPECT_EQ(compositor->PaintList[4].itemKind, 3);

    // Hidden buttons let the click through.
    compositor->HideButtons = true;
    // The point 305, 135 selected the button a moment ago. Picture 1 lies there too, but it
    // belongs to the button, so with the buttons hidden nothing is left to hit.
    compositor->StartPainting();
    EXPECT_EQ(Name(Hit(305, 135)), Name(std::nullopt));

    // A right click on empty page: only "&Texture", the menu at the mouse.
    editor->MouseDown(MouseButton::Right, 600 * kT, 400 * kT);
    EXPECT_EQ(editor->menuItems, QStringList({"&Texture"}));
    EXPECT_EQ(editor->menuCaption, "Background");
    // The menu position is in twips: 600 x 15 = 9000 and 400 x 15 = 6000.
    EXPECT_EQ(canvasHost.CallsStartingWith("PopupSelectedObjectMenu"), QStringList({"PopupSelectedObjectMenu 9000 6000"}));
    EXPECT_EQ(canvasHost.CallsStartingWith("ShowDetailBar"), QStringList({"ShowDetailBar 4 0"}));
}

TEST_F(Editor, SelectionMarksMenusAndTheDeveloperCaption)
{
    BuildHitPage();
    // The button made below refers to text 5 and shape 2, so their controls are loaded first. They
    // get no pixels, as this part checks captions and marks and not hits.
    page.LoadControl(ItemText, 5);
    page.LoadControl(ItemShape, 2);
    MakeButton(3, StyleShape, -1, 2, 5, QRect(20, 30, 120, 40));
    // Has to be set before the selection, since with this command line selecting an object also
    // writes its part indexes and its box, in pixels, into the caption.
    canvasHost.commandLine = "OpenUpWide";
    editor->SetSelectedItem({ItemButton, 3}, false);
    EXPECT_EQ(canvasHost.CallsStartingWith("SetDesignerCaption"),
        QStringList({"SetDesignerCaption Button: 3     (Text: 5  Image: -1   Shape: 2)     pos: 20,30    size: 120,40"}));
    EXPECT_EQ(editor->menuCaption, "Selected Button");
    EXPECT_TRUE(editor->marks.highlightVisible);
    EXPECT_TRUE(editor->marks.resizeVisible);
    // The frame starts 15 twips, one pixel, left of and above the box and is 35 twips larger.
    // Across, that is 285 to 2120 around a box of 300 to 2100, so it stands out 15 on the left and
    // 20 on the right.
    EXPECT_EQ(editor->marks.highlight, QRectF(20 * kT - 15, 30 * kT - 15, 120 * kT + 35, 40 * kT + 35));
    // The first handle starts 120 twips, 8 pixels, outside the box's upper left corner: 300 - 120
    // = 180 across and 450 - 120 = 330 down.
    EXPECT_EQ(editor->marks.resize[0].topLeft(), QPointF(20 * kT - 120, 30 * kT - 120));
    EXPECT_FALSE(page.DontPaintMe);

    // No handles for a "Link" button or a text; the rotate handle always.
    page.FrontPageButtons[3].style = StyleLink;
    editor->SetSelectedItem({ItemButton, 3}, false);
    EXPECT_FALSE(editor->marks.resizeVisible);
    EXPECT_TRUE(editor->marks.rotateVisible);
    editor->SetSelectedItem({ItemText, 0}, true);
    EXPECT_FALSE(editor->marks.resizeVisible);
    // The last 1 is the second argument of SetSelectedItem, handed on to the host as the flag for
    // a brand new text.
    EXPECT_EQ(canvasHost.calls.filter("ShowDetailBar").last(), "ShowDetailBar 1 1");
    EXPECT_EQ(page.LastSelectedText, 0);

    // A selection that fails part-way still lets the page paint.
    editor->SetSelectedItem({ItemPicture, 200}, false);
    // Picture 200 was never loaded on this page. Were the flag left set after such a failure, the
    // page would stay blocked from painting.
    EXPECT_FALSE(page.DontPaintMe);

    // Hover: brackets around another object, none around the selection.
    editor->SetSelectedItem({ItemShape, 0}, false);
    // The first argument holds the pressed buttons; 0 makes this a hover and not a drag. The point
    // 10, 10 is on the plain picture, outside the shape.
    editor->MouseMove(0, 10 * kT, 10 * kT);
    EXPECT_TRUE(editor->marks.lolightVisible);
    EXPECT_EQ(Name(editor->LolightItem), Name(ObjectRef {ItemPicture, 0}));
    EXPECT_EQ(canvasHost.pointer, CanvasPointer::Move);
    // This point is on the solid half of shape 0, the object already selected, so the brackets
    // from the hover before must go.
    editor->MouseMove(0, 95 * kT, 80 * kT);
    EXPECT_FALSE(editor->marks.lolightVisible);
    editor->MouseMove(0, 600 * kT, 400 * kT);
    EXPECT_EQ(canvasHost.pointer, CanvasPointer::Default);
}

TEST_F(Editor, DraggingSnapsToTheGridAndHonoursTheLock)
{
    HandMade(ItemPicture, 0, Solid(40, 40, qRgba(200, 0, 0, 255)), 100, 100);
    page.PaintObjectsOrder = {{ItemPicture, 0}};
    compositor->StartPainting();
    compositor->ShowGrid = true;
    // The value "to" is the left edge, in pixels, that the drag would give without a grid.
    // Snapping goes in steps of 15 pixels towards zero: 37 gives 30, -7 gives 0 and -20 gives -15.
    // Rounding down instead would turn -7 into -15, which is why negative places are tested.
    struct Case {
        int to, snapped;
    } cases[] = {{37, 30}, {-7, 0}, {-20, -15}};
    // Paints again after placing the picture, so that the next press meets it at its new place.
    auto placeAt = [&](int left) {
        page.Control(ItemPicture, 0).left = left * kT;
        compositor->StartPainting();
    };
    for (const Case& c : cases) {
        placeAt(100);
        // The press is 10 pixels inside the picture, whose left edge is at 100. Moving the mouse
        // to 110 + to - 100 therefore asks for a left edge of "to": for 37 the mouse goes to 47.
        editor->MouseDown(MouseButton::Left, 110 * kT, 110 * kT);
        editor->MouseMove(int(MouseButton::Left), (110 + c.to - 100) * kT, 110 * kT);
        EXPECT_EQ(page.Control(ItemPicture, 0).left, c.snapped * kT) << c.to;
        editor->MouseUp(MouseButton::Left, (110 + c.to - 100) * kT, 110 * kT);
    }
    // One undo point for each of the three finished drags, however many moves they had.
    EXPECT_EQ(canvasHost.undoPoints, 3);
    EXPECT_FALSE(compositor->ItemToDrag);

    // Escape puts a drag back.
    placeAt(90);
    editor->MouseDown(MouseButton::Left, 100 * kT, 110 * kT);
    editor->MouseMove(int(MouseButton::Left), 160 * kT, 110 * kT);
    // The grid is still on: 90 + 60 = 150 is a multiple of 15, so snapping leaves it alone.
    EXPECT_EQ(page.Control(ItemPicture, 0).left, 150 * kT);
    editor->KeyDown(CanvasKey::Escape, false, false, false);
    EXPECT_EQ(page.Control(ItemPicture, 0).left, 90 * kT);
    EXPECT_FALSE(compositor->ItemToDrag);

    // Locked: nothing moves; one flash once beyond 10 pixels.
    editor->LockStuff = true;
    editor->MouseDown(MouseButton::Left, 100 * kT, 110 * kT);
    // 8 pixels from the press at 100, still inside the 10 that are let pass without a flash.
    editor->MouseMove(int(MouseButton::Left), 108 * kT, 110 * kT);
    EXPECT_TRUE(canvasHost.CallsStartingWith("StartLockBlink").isEmpty());
    editor->MouseMove(int(MouseButton::Left), 150 * kT, 110 * kT);
    editor->MouseMove(int(MouseButton::Left), 160 * kT, 110 * kT);
    EXPECT_EQ(canvasHost.CallsStartingWith("StartLockBlink").size(), 1);
    // The fake sets this flag when a blink starts and never clears it by itself. While it was set,
    // the move to 160 started no second blink; once it is cleared, the next move beyond the limit
    // starts another.
    canvasHost.lockBlinking = false;
    editor->MouseMove(int(MouseButton::Left), 170 * kT, 110 * kT);
    EXPECT_EQ(canvasHost.CallsStartingWith("StartLockBlink").size(), 2);
    EXPECT_EQ(page.Control(ItemPicture, 0).left, 90 * kT);
    editor->MouseUp(MouseButton::Left, 170 * kT, 110 * kT);

    // Ctrl+arrow moves 15 pixels without snapping; each key one undo point.
    const int undo = canvasHost.undoPoints;
    placeAt(92);
    editor->KeyDown(CanvasKey::Right, true, false, false);
    editor->KeyDown(CanvasKey::Left, false, false, false);
    // 92 + 15 = 107 for Ctrl+Right, then 1 back for the plain Left gives 106. With snapping, the
    // first step would have ended on a multiple of 15. The keys act on the picture selected by the
    // earlier press.
    EXPECT_EQ(page.Control(ItemPicture, 0).left, 106 * kT);
    EXPECT_EQ(canvasHost.undoPoints, undo + 2);
}

TEST_F(Editor, TurningShowsTheAngleAndDirection)
{
    HandMade(ItemShape, 0, Solid(100, 60, qRgba(0, 200, 0, 255)), 100, 100);
    page.PaintObjectsOrder = {{ItemShape, 0}};
    compositor->StartPainting();
    // Turns the mouse around the box's centre by degrees (negative:
    // counter-clockwise on the screen) from the right of the centre.
    auto turn = [&](double degrees, bool release) {
        editor->SetSelectedItem({ItemShape, 0}, false);
        // The middle of the shape's box: 100 + 100 / 2 = 150 and 100 + 60 / 2 = 130 pixels.
        const QPointF centre(150 * kT, 130 * kT);
        // The hover over the handle comes first because it sets the Rotate pointer. The press that
        // follows is 600 twips right of the centre, within the shape, and is still expected to
        // begin a turn.
        editor->MouseMove(0, float(editor->marks.rotateHandle.center().x()), float(editor->marks.rotateHandle.center().y()));
        EXPECT_EQ(editor->pointer, CanvasPointer::Rotate);
        editor->MouseDown(MouseButton::Left, float(centre.x() + 600), float(centre.y()));
        EXPECT_TRUE(editor->rotating);
        // As y grows downwards, a positive angle moves the mouse clockwise.
        const double r = degrees * M_PI / 180;
        editor->MouseMove(int(MouseButton::Left), float(centre.x() + 600 * std::cos(r)), float(centre.y() + 600 * std::sin(r)));
        if (release)
            editor->MouseUp(MouseButton::Left, float(centre.x() + 600 * std::cos(r)), float(centre.y() + 600 * std::sin(r)));
    };
    // Starts the shape at 30 to the right. Turning 10 counter-clockwise leaves 20.0 Right.
    page.FrontPageShapes[0].rotate = {true, 3, 30, 0};
    turn(-10, true);
    EXPECT_EQ(canvasHost.calls.filter("ApplyRotationPanel").last(), "ApplyRotationPanel 20.0 Right");
    // Again counted from 30 and not from 20, because the fake only records ApplyRotationPanel and
    // leaves the shape's record alone: 30 - 40 = -10, shown as 10.0 Left.
    turn(-40, true);
    EXPECT_EQ(canvasHost.calls.filter("ApplyRotationPanel").last(), "ApplyRotationPanel 10.0 Left");
    // A click on the handle without moving: "Other", 0.0, "Left".
    page.FrontPageShapes[0].rotate = {};
    turn(0, true);
    EXPECT_EQ(canvasHost.calls.filter("ApplyRotationPanel").last(), "ApplyRotationPanel 0.0 Left");
    EXPECT_EQ(canvasHost.calls.filter("ShowRotatePanel").last(), "ShowRotatePanel 7");
    // Escape drops a turn.
    const qsizetype applied = canvasHost.calls.filter("ApplyRotationPanel").size();
    // The button is not released, so the turn is still under way when Escape arrives. The count
    // taken before shows that nothing was applied.
    turn(-25, false);
    EXPECT_TRUE(editor->marks.rotatingVisible);
    editor->KeyDown(CanvasKey::Escape, false, false, false);
    EXPECT_FALSE(editor->rotating);
    EXPECT_FALSE(editor->marks.rotatingVisible);
    EXPECT_EQ(canvasHost.calls.filter("ApplyRotationPanel").size(), applied);
}

TEST_F(Editor, AnglesOfTheRotationGeometry)
{
    // As y points down, 0, 5 is 90 degrees and 0, -5 is 270. No direction at all gives 0. The last
    // case lies a hair under 360 and would round to 360.0 at one decimal; it has to come out as 0
    // to stay below 360.
    struct Case {
        double dx, dy;
        float angle;
    } cases[] = {{1, 1, 45.0f}, {0, 5, 90.0f}, {-1, 0, 180.0f}, {0, -5, 270.0f}, {1, -1, 315.0f}, {0, 0, 0.0f}, {1000, -0.001, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(mdlRotate::AngleFromVector(c.dx, c.dy), c.angle) << c.dx << "," << c.dy;

    mdlRotate::RotatingBox box;
    box.BoxWidth = 1500;
    box.BoxHeight = 900;
    box.BoxCenterX = 1000;
    box.BoxCenterY = 1000;
    // A mouse position on a circle of 600 twips around the box's centre, at an angle clockwise
    // from the right.
    auto at = [](double degrees) { return QPointF(1000 + 600 * std::cos(degrees * M_PI / 180), 1000 + 600 * std::sin(degrees * M_PI / 180)); };
    // A clockwise drag from 0 to 10 shows -10, and one to -10 shows 10. From 350 to 0 is also 10
    // clockwise but shows 350, the same direction a full turn away, so callers cannot take the
    // value to lie within half a turn.
    struct Drag {
        double from, to;
        float shown;
    } drags[] = {{0, 10, -10}, {0, -10, 10}, {350, 0, 350}, {0, 0, 0}};
    for (const Drag& d : drags) {
        mdlRotate::SetupRotatingBox(box, float(at(d.from).x()), float(at(d.from).y()));
        mdlRotate::RotatedBoxCorners(box, float(at(d.to).x()), float(at(d.to).y()));
        EXPECT_NEAR(box.DragAngle, d.shown, 0.05) << d.from << " to " << d.to;
    }
    // Unturned: the corners are the box's own.
    EXPECT_NEAR(box.Corner[0].x(), 1750, 1);
    // The last drag ends where it began, so the box is unturned here and that drag must stay last
    // in the list. Half the size is added to or taken from the centre: 1000 + 750 = 1750, 1000 +
    // 450 = 1450 and 1000 - 750 = 250.
    EXPECT_NEAR(box.Corner[0].y(), 1450, 1);
    EXPECT_NEAR(box.Corner[2].x(), 250, 1);
    mdlRotate::RotatingBox thin;
    mdlRotate::SetupRotatingBox(thin, 0, 0);
    // A box left at width 0 comes back 1 wide from the setup.
    EXPECT_EQ(thin.BoxWidth, 1);
}

TEST_F(Editor, ObjectListRowsAndStacking)
{
    HandMade(ItemPicture, 0, Solid(40, 40, qRgba(200, 0, 0, 255)), 10, 10);
    HandMade(ItemText, 0, Solid(20, 10, qRgba(255, 255, 255, 255)), 20, 20);
    // The outer spaces and the line break are there on purpose: the list row must read "Our
    // Family" on one line.
    page.FrontPageTexts[0].text.text = "  Our\r\nFamily ";
    page.PaintObjectsOrder = {{ItemPicture, 0}, {ItemText, 0}};
    HandMade(ItemText, 1, Solid(20, 10, qRgba(255, 255, 255, 255)), 100, 100);
    page.FrontPageTexts[1].text.text = "Zero";
    HandMade(ItemText, 2, Solid(20, 10, qRgba(255, 255, 255, 255)), 200, 100);
    page.FrontPageTexts[2].text.text = "One";
    // Button 1 is made before button 0, so button 0 is painted later and lies on top. The list
    // runs from the top down, which puts "Zero" before "One", then the loose objects, then the
    // background.
    MakeButton(1, StyleLink, -1, -1, 2, QRect(200, 100, 20, 10));
    MakeButton(0, StyleLink, -1, -1, 1, QRect(100, 100, 20, 10));
    editor->PopulateObjectList();
    QStringList texts;
    for (const ObjectListRow& r : editor->objectList)
        texts << r.text;
    EXPECT_EQ(texts, QStringList({"Zero", "One", "Our Family", "picture", "Background"}));

    // Bring to Front on the top object: the same order, an undo point.
    editor->SetSelectedItem({ItemText, 0}, false);
    EXPECT_EQ(editor->objectListCurrentRow, 2);
    const int undo = canvasHost.undoPoints;
    // The text is already last in the paint order, so the list stays as it is, yet the command
    // still counts as an undo point.
    editor->KeyDown(CanvasKey::F, false, false, false);
    EXPECT_EQ(page.PaintObjectsOrder, QList<ObjectRef>({{ItemPicture, 0}, {ItemText, 0}}));
    EXPECT_EQ(canvasHost.undoPoints, undo + 1);
    EXPECT_EQ(editor->objectListCurrentRow, 2);
    // Send to Back: the text goes under the picture, never under a button's
    // collection or above it.
    editor->KeyDown(CanvasKey::B, false, true, false);
    EXPECT_EQ(page.PaintObjectsOrder, QList<ObjectRef>({{ItemText, 0}, {ItemPicture, 0}}));
    editor->SetSelectedItem({ItemButton, 0}, false);
    // The argument 1 sends to the back: the buttons go from 1, 0 to 0, 1. The loose objects keep
    // their own list, and its size shows that no button slipped into it.
    editor->cmdBringToFront_Click(1);
    EXPECT_EQ(page.PaintButtonsOrder, QList<int>({0, 1}));
    EXPECT_EQ(page.PaintObjectsOrder.size(), 2);

    // The controls stack buttons, texts, then pictures and shapes by z
    // number from the highest down.
    page.Control(ItemPicture, 0).z = 0;
    HandMade(ItemShape, 4, Solid(10, 10, qRgba(0, 0, 0, 255)), 0, 0);
    page.Control(ItemShape, 4).z = 1;
    // The lowest and highest numbers are set by hand to span the two z values used here, 0 and 1,
    // before the stacking is worked out.
    page.LowestZ = 0;
    page.HighestZ = 1;
    editor->SetZOrders();
    // The topmost control comes first. Shape 4, with z 1, therefore stands before picture 0, with
    // z 0, though it was never added to the paint order.
    EXPECT_EQ(editor->controlStacking,
        QList<ObjectRef>({{ItemButton, 0}, {ItemButton, 1}, {ItemText, 0}, {ItemText, 1}, {ItemText, 2}, {ItemShape, 4},
            {ItemPicture, 0}}));

    // The "Background" row clears the selection.
    editor->ObjectListRowChosen(int(editor->objectList.size() - 1));
    EXPECT_FALSE(editor->SelectedItem);
    EXPECT_EQ(editor->menuItems, QStringList({"&Texture"}));
}

TEST_F(Editor, DropsAndTheDvdMenuSize)
{
    editor->ChangeExistingPicture = true;
    editor->ChangeButtonPicture = true;
    // Of two dropped files only the first is added, and the empty drop after it adds none. Both
    // flags for changing a picture must be down afterwards.
    editor->DropFiles({"/photos/a.jpg", "/photos/b.jpg"});
    editor->DropFiles({});
    EXPECT_EQ(canvasHost.CallsStartingWith("AddPicture"), QStringList({"AddPicture /photos/a.jpg"}));
    EXPECT_FALSE(editor->ChangeExistingPicture);
    EXPECT_FALSE(editor->ChangeButtonPicture);

    // Preferences are shared beyond this test, so the value is kept and put back before the checks
    // that follow.
    const auto saved = Preferences.VideoType;
    page.DesignerMode = ModeDvdMenu;
    Preferences.VideoType = 0;
    // With video type 0 a width of 640 is corrected to 720 by 480, and the next call already fits
    // and asks for nothing. With type 1 the same 720 by 480 is corrected to 720 by 576.
    editor->CanvasResized(640, 480);
    editor->CanvasResized(720, 480);
    Preferences.VideoType = 1;
    editor->CanvasResized(720, 480);
    Preferences.VideoType = saved;
    EXPECT_EQ(canvasHost.CallsStartingWith("SetSize"), QStringList({"SetSize 720 480", "SetSize 720 576"}));
    EXPECT_TRUE(canvasHost.CallsStartingWith("ShowPageSize").isEmpty());

    // Outside a DVD menu a resize while the page loads shows only the size.
    page.DesignerMode = ModePresentationMenu;
    page.LoadingFrontPage = true;
    editor->CanvasResized(500, 400);
    page.LoadingFrontPage = false;
    EXPECT_EQ(canvasHost.CallsStartingWith("ShowPageSize"), QStringList({"ShowPageSize 500 400"}));
    EXPECT_EQ(canvasHost.undoPoints, 0);

    // A dropper over the page takes the colour under it.
    compositor->StartPainting();
    // The page has no objects in this test, so the colour under the point is the solid background.
    // The swatch number 2 has to come back in both recorded calls.
    editor->DropperOver(2, 10 * kT, 10 * kT);
    editor->DropperDropped(2);
    EXPECT_EQ(canvasHost.CallsStartingWith("ShowSwatchColor"),
        QStringList({QStringLiteral("ShowSwatchColor 2 %1").arg(page.BackgroundFill.solidColor)}));
    EXPECT_EQ(canvasHost.CallsStartingWith("SelectColor"), QStringList({"SelectColor 2"}));

    // Filling the panel from a selection is no change; the user's is.
    editor->LoadingSettingsPanel = true;
    editor->somethingChanged();
    EXPECT_EQ(canvasHost.undoPoints, 0);
    editor->LoadingSettingsPanel = false;
    editor->somethingChanged();
    EXPECT_EQ(canvasHost.undoPoints, 1);
    page.undoing = true;
    // While an undo is running, the call must not add an undo point of its own, or undoing would
    // feed its own history.
    editor->EnableSaveButton(false, true);
    page.undoing = false;
    EXPECT_EQ(canvasHost.undoPoints, 1);
    EXPECT_FALSE(canvasHost.saveEnabled);

    // Delete acts only while its tool button is enabled; Ctrl+Shift+F7
    // opens the working folder.
    editor->KeyUp(CanvasKey::Delete, false, false, false);
    // The first Delete came while the tool was off and must be ignored, so one deletion is counted
    // for two key strokes.
    canvasHost.deleteEnabled = true;
    editor->KeyUp(CanvasKey::Delete, false, false, false);
    editor->KeyUp(CanvasKey::F7, true, true, false);
    EXPECT_EQ(canvasHost.CallsStartingWith("DeleteSelectedObject").size(), 1);
    EXPECT_EQ(canvasHost.CallsStartingWith("OpenWorkingFolder").size(), 1);
}

} // namespace
