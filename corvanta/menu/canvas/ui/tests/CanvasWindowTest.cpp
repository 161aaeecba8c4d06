// The canvas window offscreen: the page with a selection, its handles and
// rotate handle, the hover brackets, a turning outline mid-drag, the wait
// panel, and the object list; real mouse events reach the editor.
#include "CanvasEditor.h"
#include "ErrorReport.h"
#include "FakeCanvasHost.h"
#include "FakeRenderHost.h"
#include "Grid.h"
#include "ImageControl.h"
#include "ObjectListView.h"
#include "ObjectRenderers.h"
#include "PageCompositor.h"
#include "WaitPanel.h"
#include "frmFrontPage.h"
#include "mdlRaredoWait.h"

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace cv::menu;

namespace {

constexpr float kT = 15;

class CanvasWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        cv::SetErrorReporter([this](const cv::ErrorReport& r) { reports << r.procedure + QStringLiteral(": ") + r.description; });
        renderers.workingFolder = dir.path() + QLatin1Char('/');
        page.formWidth = float((720 + 8) * 15);
        page.formHeight = float((480 + 8) * 15);
        page.BackgroundFill = {FillFade, 0, 4001, cv::MakeRgbLong(93, 126, 178), cv::MakeRgbLong(16, 59, 105), false, {}};
        page.NeedToCreateBackground = true;
        compositor.ShowGrid = false;
        Shape(0, 2001, 80, 80, 240, 150, cv::MakeRgbLong(230, 140, 30));
        Shape(1, 9001, 420, 200, 180, 180, cv::MakeRgbLong(120, 200, 120));
        CanvasControl& t = page.LoadControl(ItemText, 0);
        t.left = 100 * kT;
        t.top = 320 * kT;
        t.width = t.height = 10 * kT;
        page.LoadBitmaps(ItemText, 0);
        TextObjectInfo& text = page.FrontPageTexts[0];
        text.text.text = QStringLiteral("Our Family");
        text.text.size = 28;
        text.text.color = cv::MakeRgbLong(250, 250, 240);
        renderers.LoadTextNew(0);
        page.PaintObjectsOrder = {{ItemShape, 0}, {ItemShape, 1}, {ItemText, 0}};
        compositor.StartPainting();
        window.resize(720, 480);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The pointer starts on an empty corner whatever the test before
        // left: a move to the place it last was is never delivered.
        QTest::mouseMove(&window, QPoint(1, 1));
    }
    void TearDown() override { cv::SetErrorReporter({}); }

    void Shape(int n, int code, int x, int y, int w, int h, qint32 color)
    {
        CanvasControl& c = page.LoadControl(ItemShape, n);
        c.left = x * kT;
        c.top = y * kT;
        c.width = w * kT;
        c.height = h * kT;
        page.LoadBitmaps(ItemShape, n);
        ShapeInfo& s = page.FrontPageShapes[n];
        s.shape = code;
        s.fill.fillType = FillSolid;
        s.fill.solidColor = color;
        s.border = {cv::MakeRgbLong(250, 244, 230), true, 2};
        renderers.DrawShape(n);
    }

    static QString Shot(const QString& name)
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/corvanta-screenshots/");
        QDir().mkpath(folder);
        return folder + QStringLiteral("menu-canvas-") + name + QStringLiteral(".png");
    }
    static bool IsYellow(QRgb c) { return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) < 40; }

    QTemporaryDir dir;
    QStringList reports;
    MenuPage page;
    FakeRenderHost renderHost;
    ObjectRenderers renderers {page, renderHost};
    PageCompositor compositor {page, renderers};
    FakeCanvasHost canvasHost;
    CanvasEditor editor {page, compositor, canvasHost};
    frmFrontPage window {editor, compositor};
};

TEST_F(CanvasWindow, SelectionHandlesAndHoverBrackets)
{
    // A real click on the first shape selects it.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    ASSERT_TRUE(editor.SelectedItem);
    EXPECT_EQ(editor.SelectedItem->kind, ItemShape);
    EXPECT_EQ(editor.SelectedItem->index, 0);
    // The mouse rests on the star: brackets around it.
    QTest::mouseMove(&window, QPoint(510, 290));
    EXPECT_TRUE(editor.marks.lolightVisible);
    const QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(Shot(QStringLiteral("selection"))));
    // The handles sit just outside the corners; the rotate handle three
    // quarters across the frame.
    EXPECT_TRUE(IsYellow(shot.pixel(76, 76))) << std::hex << shot.pixel(76, 76);
    const QPointF rotate = editor.marks.rotateHandle.center() / kT;
    EXPECT_TRUE(IsYellow(shot.pixel(rotate.toPoint())));
    EXPECT_TRUE(IsYellow(shot.pixel(420 + 3, 200)));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(CanvasWindow, TurningOutlineMidDrag)
{
    editor.SetSelectedItem({ItemShape, 0}, false);
    const QPoint handle = (editor.marks.rotateHandle.center() / kT).toPoint();
    QTest::mouseMove(&window, handle);
    EXPECT_EQ(editor.pointer, CanvasPointer::Rotate);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, handle);
    ASSERT_TRUE(editor.rotating);
    // Turn 30 degrees clockwise around the box's centre (200, 155).
    const double r = std::atan2(handle.y() - 155.0, handle.x() - 200.0) + 30 * M_PI / 180;
    const double len = std::hypot(handle.x() - 200.0, handle.y() - 155.0);
    const QPoint to(int(std::lround(200 + len * std::cos(r))), int(std::lround(155 + len * std::sin(r))));
    QMouseEvent move(QEvent::MouseMove, QPointF(to), window.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    EXPECT_TRUE(editor.marks.rotatingVisible);
    EXPECT_FALSE(canvasHost.rotationLeft);
    EXPECT_NEAR(canvasHost.rotationText.toDouble(), 30.0, 1.0);
    EXPECT_TRUE(window.grab().save(Shot(QStringLiteral("turning"))));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(editor.rotating);
    EXPECT_TRUE(canvasHost.CallsStartingWith(QStringLiteral("ApplyRotationPanel")).isEmpty());
    // The button comes up after the dropped turn: nothing more happens.
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_TRUE(canvasHost.CallsStartingWith(QStringLiteral("ApplyRotationPanel")).isEmpty());
}

TEST_F(CanvasWindow, WaitPanelAndObjectList)
{
    mdlRaredo::ShowWait(QStringLiteral("Loading Menu"), 3, 10, &window);
    EXPECT_TRUE(window.waitPanel()->isVisible());
    EXPECT_TRUE(window.grab().save(Shot(QStringLiteral("wait"))));
    mdlRaredo::HideWait(&window);
    EXPECT_FALSE(window.waitPanel()->isVisible());

    ObjectListView list(editor);
    list.resize(220, 200);
    editor.PopulateObjectList();
    list.Refresh();
    ASSERT_EQ(list.grid()->RowCount(), 4);
    EXPECT_EQ(list.grid()->CellText(1, 1), QStringLiteral("Our Family"));
    EXPECT_EQ(list.grid()->CellText(4, 1), QStringLiteral("Background"));
    // Choosing a row selects its object; the list marks that row.
    list.grid()->SetCurCell(2, 1);
    ASSERT_TRUE(editor.SelectedItem);
    EXPECT_EQ(editor.SelectedItem->kind, ItemShape);
    EXPECT_EQ(editor.SelectedItem->index, 1);
    EXPECT_EQ(editor.objectListCurrentRow, 1);
    EXPECT_TRUE(list.grab().save(Shot(QStringLiteral("object-list"))));
}

TEST_F(CanvasWindow, DraggingAHandleResizesAndRendersOnce)
{
    editor.SetSelectedItem({ItemShape, 0}, false);
    const int undoPoints = canvasHost.undoPoints;
    // The bottom-right handle, 9 pixels just outside the corner (320, 230).
    const QPoint handle = (editor.marks.resize[4].center() / kT).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, handle);
    ASSERT_TRUE(editor.Resizing);
    const QPoint to = handle + QPoint(40, 30);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), window.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    EXPECT_FLOAT_EQ(page.Control(ItemShape, 0).width, 280 * kT);
    EXPECT_FLOAT_EQ(page.Control(ItemShape, 0).height, 180 * kT);
    // While the handle moves the bitmap stays as it was.
    EXPECT_EQ(page.Layers(ItemShape, 0)->ImageWidth(), 240);
    EXPECT_TRUE(window.grab().save(Shot(QStringLiteral("resizing"))));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(editor.Resizing);
    EXPECT_EQ(page.Layers(ItemShape, 0)->ImageWidth(), 280);
    EXPECT_EQ(canvasHost.undoPoints, undoPoints + 1);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(CanvasWindow, TheRotatedObjectsNoticeAndTheObjectBoxes)
{
    page.FrontPageShapes[1].rotate.rotate = true;
    editor.SetSelectedItem({ItemShape, 1}, false);
    const QPoint handle = (editor.marks.resize[0].center() / kT).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_FALSE(editor.Resizing);
    ASSERT_TRUE(editor.marks.cantRotateVisible);
    QImage shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(Shot(QStringLiteral("cant-rotate"))));
    const QPoint corner = (editor.marks.cantRotate.topLeft() / kT).toPoint() + QPoint(2, 2);
    EXPECT_EQ(QColor(shot.pixel(corner)), QColor(61, 94, 109));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, handle);

    // The object boxes: drawn, and a click on a button's box selects it.
    CanvasControl& b = page.LoadControl(ItemButton, 0);
    b.left = 500 * kT;
    b.top = 40 * kT;
    b.width = 150 * kT;
    b.height = 70 * kT;
    page.FrontPageButtons[0].text = 0;
    page.FrontPageButtons[0].shape = -1;
    page.FrontPageButtons[0].picture = -1;
    page.FrontPageButtons[0].style = StyleLink;
    editor.mnuShowBoxes_Click();
    EXPECT_EQ(editor.ObjectBoxes().size(), 4);
    window.update();
    shot = window.grab().toImage();
    EXPECT_TRUE(shot.save(Shot(QStringLiteral("object-boxes"))));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(560, 70));
    EXPECT_EQ(editor.SelectedItem, (ObjectRef {ItemButton, 0}));
    // Other boxes swallow the mouse.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_EQ(editor.SelectedItem, (ObjectRef {ItemButton, 0}));
    editor.mnuShowBoxes_Click();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    EXPECT_EQ(editor.SelectedItem, (ObjectRef {ItemShape, 0}));
}

TEST_F(CanvasWindow, ShownBoxesTakeHoverAndOrganizerRowsOnlyOnButtons)
{
    CanvasControl& b = page.LoadControl(ItemButton, 0);
    b.left = 500 * kT;
    b.top = 40 * kT;
    b.width = 150 * kT;
    b.height = 70 * kT;
    page.FrontPageButtons[0].text = -1;
    page.FrontPageButtons[0].shape = -1;
    page.FrontPageButtons[0].picture = -1;
    page.FrontPageButtons[0].style = StyleLink;
    editor.mnuShowBoxes_Click();

    // The resting mouse over a box: the move pointer, no brackets; off the
    // boxes the page is hover-tested again.
    QTest::mouseMove(&window, QPoint(200, 150));
    EXPECT_EQ(editor.pointer, CanvasPointer::Move);
    EXPECT_FALSE(editor.marks.lolightVisible);
    QTest::mouseMove(&window, QPoint(700, 460));
    EXPECT_EQ(editor.pointer, CanvasPointer::Default);

    // A selected object's handle lies above the boxes: its top handle's
    // last row is on the box's first row and still starts a resize.
    editor.SetSelectedItem({ItemShape, 1}, false);
    const QPoint handleOnBox(510, 200);
    ASSERT_TRUE(editor.BoxAt(handleOnBox.x() * kT, handleOnBox.y() * kT));
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, handleOnBox);
    EXPECT_TRUE(editor.Resizing);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, handleOnBox);
    EXPECT_FALSE(editor.Resizing);

    // Organizer rows: offered only over a button box; dropped there the
    // button becomes the selection and takes the organizer's item.
    QMimeData rows;
    rows.setData(QString::fromLatin1(frmFrontPage::kOrganizerRowsMimeType), QByteArray("0"));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(560, 70), actions, &rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    struct Over {
        QPoint at;
        bool offered;
    };
    for (const Over& o : {Over {{560, 70}, true}, Over {{200, 150}, false}, Over {{700, 460}, false}}) {
        QDragMoveEvent move(o.at, actions, &rows, Qt::LeftButton, Qt::NoModifier);
        move.setAccepted(!o.offered);
        QApplication::sendEvent(&window, &move);
        EXPECT_EQ(move.isAccepted(), o.offered) << o.at.x() << "," << o.at.y();
    }
    // Each drag enters the window afresh before its drop.
    auto dropAt = [&](QPoint at) {
        QDragEnterEvent enters(at, actions, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enters);
        QDropEvent drop(QPointF(at), actions, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
    };
    dropAt(QPoint(200, 150));
    dropAt(QPoint(700, 460));
    EXPECT_TRUE(canvasHost.CallsStartingWith(QStringLiteral("GiveButtonOrganizerItem")).isEmpty());
    EXPECT_EQ(editor.SelectedItem, (ObjectRef {ItemShape, 1}));
    dropAt(QPoint(560, 70));
    EXPECT_EQ(editor.SelectedItem, (ObjectRef {ItemButton, 0}));
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("GiveButtonOrganizerItem")).size(), 1);
    window.update();
    EXPECT_TRUE(window.grab().save(Shot(QStringLiteral("boxes-button-dropped"))));

    // Only the left button clicks a box: the right one neither selects nor
    // pops a menu up.
    editor.SetSelectedItem({ItemShape, 1}, false);
    QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier, QPoint(560, 70));
    EXPECT_EQ(editor.SelectedItem, (ObjectRef {ItemShape, 1}));
    EXPECT_TRUE(canvasHost.CallsStartingWith(QStringLiteral("PopupSelectedObjectMenu")).isEmpty());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(560, 70));
    EXPECT_EQ(editor.SelectedItem, (ObjectRef {ItemButton, 0}));

    // A double click on the button box opens its function only while the
    // panel shows "Choose Function".
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(560, 70));
    EXPECT_TRUE(canvasHost.CallsStartingWith(QStringLiteral("cmdButtonFunction_Click")).isEmpty());
    canvasHost.buttonFunctionVisible = true;
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(560, 70));
    EXPECT_EQ(canvasHost.CallsStartingWith(QStringLiteral("cmdButtonFunction_Click")).size(), 1);
    // The test's double click leaves the button down: let it go.
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(560, 70));

    // With the boxes gone, rows are not taken at all.
    editor.mnuShowBoxes_Click();
    QDragEnterEvent again(QPoint(560, 70), actions, &rows, Qt::LeftButton, Qt::NoModifier);
    again.setAccepted(false);
    QApplication::sendEvent(&window, &again);
    EXPECT_FALSE(again.isAccepted());
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
