// The property panel on the designer's bottom bar, offscreen: the list and
// the panel that follow the selection, the controls passing their events on
// (a click, typing on a fake clock, a swatch on a fake colour dialog, a
// dropper dropped on the page), undo from the window, and a picture of
// every panel.
#include "ColorChooser.h"
#include "DesignerWindowFixture.h"
#include "FakeClock.h"
#include "FakeColorChooser.h"
#include "FunctionIcons.h"
#include "GettingStartedChoices.h"
#include "Grid.h"
#include "ProjectState.h"
#include "PropertyPanelView.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "frmFrontPage.h"
#include "mdiFrontPage.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Puts one prefix before each picture's name, so Shot("typed") ends in menu-panel-typed.png and
// the panel pictures sort together.
QString Shot(const QString& name)
{
    return ScreenshotPath(QStringLiteral("menu-panel-") + name + QStringLiteral(".png"));
}

class PanelWindow : public DesignerWindowFixture {
protected:
    static std::unique_ptr<mdiFrontPage> Open(int mode)
    {
        BlankPage page;
        page.window = QSize(1240, 800);
        return OpenBlank(mode, page);
    }
    // Ends a test's window. The cancel flag has to be set before close(), so that the closing
    // window finds it set; processEvents then delivers what closing left in the queue while the
    // window still exists.
    static void Discard(mdiFrontPage& w)
    {
        w.page.CancelDesignerOpen = true;
        w.close();
        QApplication::processEvents();
    }
    // Writes a picture to a fresh temporary folder and returns its full path. The yellow block of
    // 120 by 80 sits centred on the 240 by 160 blue field, with margins of 60 and 40 pixels.
    QString PictureFile()
    {
        const QString path = cv::testing::MakeTempDir(QStringLiteral("pictures")) + QStringLiteral("/photo.png");
        QImage img(240, 160, QImage::Format_RGB32);
        img.fill(QColor(40, 120, 200));
        QPainter p(&img);
        p.fillRect(QRect(60, 40, 120, 80), QColor(250, 210, 40));
        // The painter lets go of the image before save() reads it.
        p.end();
        EXPECT_TRUE(img.save(path));
        return path;
    }
    // Walks all the settings panels and returns the visible one, or null when none is. A second
    // visible panel is recorded as a failure but does not stop the walk, so the last one found is
    // returned.
    static QWidget* Shown(mdiFrontPage& w)
    {
        PropertyPanelView* v = w.propertyPanelView();
        QWidget* shown = nullptr;
        for (QWidget* p : v->pctSettingsPanel)
            if (p->isVisible()) {
                EXPECT_EQ(shown, nullptr) << "two panels shown";
                shown = p;
            }
        return shown;
    }
    // The controller's rows count from 1 and the grid's from 0, so callers take one off before
    // they set the current cell: row 1 is grid row 0.
    static int RowOf(mdiFrontPage& w, int key) { return w.propertyPanelView()->Controller().rows.RowOfKey(key); }
};

// Goes through a table of item kind and category. Each round selects the item, makes the
// category's row current as a click would, and then checks the title, the controller's category
// and the one panel left showing.
TEST_F(PanelWindow, EveryPanelFollowsItsCategory)
{
    auto w = Open(0);
    PropertyPanelView& v = *w->propertyPanelView();
    PanelController& c = v.Controller();
    EXPECT_EQ(v.lblSettings->text(), QStringLiteral("Background"));
    ASSERT_NE(Shown(*w), nullptr);
    EXPECT_EQ(Shown(*w)->objectName(), QStringLiteral("pctSettingsPanel0"));
    w->grab().save(Shot(QStringLiteral("window")));

    // Puts an object of each kind on the page, so that slot 0 is filled for whichever kind the
    // table selects.
    w->pctText_Click();
    w->pctShapes_Click();
    w->pctButton_Click();
    w->AddPicture(PictureFile());
    QApplication::processEvents();
    // One expectation: with an item of this kind selected, the category of this key shows the
    // panel of this object name. Kinds may share a panel, as the fill of the background and of a
    // shape both use pctSettingsPanel0.
    struct Case {
        FrontPageItemType kind;
        int key;
        const char* panel;
    };
    const Case cases[] = {
        {ItemBackground, CategoryFill, "pctSettingsPanel0"},
        {ItemBackground, CategoryOtherOptions, "pctSettingsPanel4"},
        {ItemBackground, CategoryWelcomeSound, "pctSettingsPanel3"},
        {ItemText, CategoryText, "pctSettingsPanel1"},
        {ItemText, CategoryTextEffects, "pctSettingsPanel2"},
        {ItemText, CategoryTextRotate, "pctSettingsPanel15"},
        {ItemPicture, CategoryPicture, "pctSettingsPanel6"},
        {ItemPicture, CategoryBorder, "pctSettingsPanel5"},
        {ItemShape, CategoryShape, "pctSettingsPanel7"},
        {ItemShape, CategoryFill, "pctSettingsPanel0"},
        {ItemButton, CategoryFunction, "pctSettingsPanel9"},
        {ItemButton, CategoryStyle, "pctSettingsPanel8"},
        {ItemButton, CategoryTextPosition, "pctSettingsPanel17"},
        {ItemButton, CategoryMouseoverSound, "pctSettingsPanel3"},
    };
    for (const Case& k : cases) {
        if (k.kind == ItemBackground) {
            // The background has no slot to select; a click on the empty form selects it.
            w->MDIForm_Click();
        } else {
            const int index = k.kind == ItemButton ? 0 : 0;
            w->editor.SetSelectedItem({k.kind, index}, false);
        }
        QApplication::processEvents();
        EXPECT_EQ(v.lblSettings->text(), FrontPageItemTypeText(k.kind));
        // The user clicks the category's row.
        const int row = RowOf(*w, k.key);
        // Stops here when the category is not listed: row 0 would turn into grid row -1 below, and
        // the remaining checks would tell nothing about the panel.
        ASSERT_GT(row, 0);
        v.gridSettings->setCurrentCell(row - 1, 0);
        QApplication::processEvents();
        // value_or(-1) turns a missing category into an ordinary mismatch, reported with the
        // panel's name.
        EXPECT_EQ(c.rows.CurrentCategory().value_or(-1), k.key) << k.panel;
        QWidget* shown = Shown(*w);
        ASSERT_NE(shown, nullptr) << k.panel;
        EXPECT_EQ(shown->objectName(), QString::fromLatin1(k.panel));
        // Whichever panel shows, it starts at the same x, so panels swap in place beside the list.
        EXPECT_EQ(shown->x(), 256);
        // The kind's number comes first in the name, so the two fills do not overwrite each other:
        // the background's starts with 4, the shape's with 7.
        w->pctBottomBar->grab().save(Shot(QStringLiteral("%1-%2").arg(int(k.kind)).arg(k.key)));
    }
    // The shape's fill shows the record's colours; the fade swatches are grey.
    w->editor.SetSelectedItem({ItemShape, 0}, false);
    v.gridSettings->setCurrentCell(RowOf(*w, CategoryFill) - 1, 0);
    QApplication::processEvents();
    // The record's fill type is itself the index of the option button that must be on.
    EXPECT_EQ(v.optFill[size_t(w->page.FrontPageShapes[0].fill.fillType)]->isChecked(), true);
    EXPECT_TRUE(reports.reports.empty());
    Discard(*w);
}

TEST_F(PanelWindow, TheFunctionPanelInTheDvdMenuShowsTheMovieNumber)
{
    auto w = Open(2);
    PropertyPanelView& v = *w->propertyPanelView();
    w->pctButton_Click();
    // The record is changed directly, behind the panel's back; selecting the button again
    // afterwards is what makes the panel read the new values.
    w->page.FrontPageButtons[0].dvdMovieNumber = 3;
    w->page.FrontPageButtons[0].function = FunctionDvdMovie;
    w->editor.SetSelectedItem({ItemButton, 0}, false);
    v.gridSettings->setCurrentCell(RowOf(*w, CategoryFunction) - 1, 0);
    QApplication::processEvents();
    EXPECT_TRUE(v.cboDVDMovieNumber->isVisible());
    EXPECT_FALSE(v.txtToolTip->isVisible());
    EXPECT_EQ(v.cboDVDMovieNumber->currentText(), QStringLiteral("3"));
    EXPECT_EQ(v.lblButtonFunction->text(), QStringLiteral("DVD Movie"));
    EXPECT_EQ(v.Label16->text(), QStringLiteral("Select the number to press on the DVD remote"));
    w->pctBottomBar->grab().save(Shot(QStringLiteral("function-dvd")));
    v.cboDVDMovieNumber->setCurrentIndex(6);
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the test emits
    // it itself. Index 6 is the seventh entry, hence movie number 7 in the record.
    Q_EMIT v.cboDVDMovieNumber->activated(6);
    EXPECT_EQ(w->page.FrontPageButtons[0].dvdMovieNumber, 7);
    Discard(*w);
}

// Gives one button three functions in turn and selects it again after each change, then compares
// the panel's icon with the one FunctionIcon draws.
TEST_F(PanelWindow, AFunctionShowsTheDialogsOwnIcon)
{
    auto w = Open(0);
    PropertyPanelView& v = *w->propertyPanelView();
    w->pctButton_Click();
    for (const qint32 function : {FunctionExit, FunctionWebSite, FunctionEmail}) {
        w->page.FrontPageButtons[0].function = function;
        w->editor.SetSelectedItem({ItemButton, 0}, false);
        v.gridSettings->setCurrentCell(RowOf(*w, CategoryFunction) - 1, 0);
        QApplication::processEvents();
        ASSERT_TRUE(v.imgFunction->isVisible());
        const QString key = function == FunctionExit ? "Exit" : function == FunctionWebSite ? "WebSite" : "Email";
        // The button-function dialog draws its rows from the same icons:
        // the web site's is its brighter tile, as the panel keys it.
        const QImage dialogs = FunctionIcon(key, 32, function == FunctionWebSite).toImage();
        // Compared as images because QPixmap has no equality of its own, while QImage compares the
        // contents.
        EXPECT_EQ(v.imgFunction->pixmap().toImage(), dialogs) << key.toStdString();
    }
    w->pctBottomBar->grab().save(Shot(QStringLiteral("function-icon")));
    Discard(*w);
}

// Measures which rows lie wholly inside the list's viewport, then sends wheel events and checks
// both ends of the scroll range, first in one long sweep and then notch by notch.
TEST_F(PanelWindow, TheWheelTakesTheCategoryListDownAndBackUp)
{
    auto w = Open(0);
    PropertyPanelView& v = *w->propertyPanelView();
    w->pctButton_Click(); // a button: the longest list of categories
    QApplication::processEvents();
    cv::Grid& list = *v.gridSettings;
    int shown = 0, listed = 0, first = -1, last = -1;
    for (int r = 0; r < list.rowCount(); ++r) {
        // Hidden rows take no space in the list; counting them would raise the number of rows
        // expected and could make a hidden row the first or last.
        if (list.isRowHidden(r))
            continue;
        ++listed;
        first = first < 0 ? r : first;
        last = r;
        const QRect line = list.visualRect(list.model()->index(r, 0));
        if (line.isValid() && list.viewport()->rect().contains(line))
            ++shown;
    }
    w->pctBottomBar->grab().save(Shot(QStringLiteral("category-list")));
    // Asks for four whole rows, or for all of them when fewer are listed: with 3 categories the
    // bound is 3, with 12 it is 4.
    EXPECT_GE(shown, std::min(listed, 4)) << "of " << listed << " categories, " << shown << " show whole";
    // True only for a row that shows whole: visualRect is in viewport coordinates, so a row cut by
    // the edge fails contains().
    auto inView = [&](int row) {
        const QRect line = list.visualRect(list.model()->index(row, 0));
        return line.isValid() && list.viewport()->rect().contains(line);
    };
    EXPECT_TRUE(inView(list.currentRow()))
        << "the current category " << list.currentRow() << " is in view; first shown " << list.rowAt(0);
    // Turns the wheel by single notches, positive for down. Qt reports a notch as 120 and a turn
    // towards the user as negative, so wheel(2) sends two events of -120. They go to the viewport,
    // which is where a scroll area receives the wheel.
    auto wheel = [&](int notches) {
        const QPoint at = list.viewport()->rect().center();
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent e(QPointF(at), list.viewport()->mapToGlobal(QPointF(at)), QPoint(),
                QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list.viewport(), &e);
            QApplication::processEvents();
        }
    };
    QScrollBar* bar = list.verticalScrollBar();
    // Without a scroll range the start and the end would be the same place, and the checks below
    // could not tell whether the wheel did anything.
    ASSERT_GT(bar->maximum(), 0) << "a button's categories are more than the list shows";
    // Down to the last category, whole, and back up to the first heading.
    wheel(10);
    // Ten notches may be more than the list needs; the scroll bar stops at its maximum, so the
    // exact number does not matter.
    EXPECT_EQ(bar->value(), bar->maximum()) << "the wheel took the list down";
    EXPECT_TRUE(inView(last)) << "the last category shows whole";
    EXPECT_NE(list.rowAt(0), first);
    w->pctBottomBar->grab().save(Shot(QStringLiteral("category-list-down")));
    wheel(-10);
    EXPECT_EQ(bar->value(), 0) << "the wheel took the list back up";
    EXPECT_EQ(list.rowAt(0), first) << "the first heading is the first row shown";
    // A top of 0 means that the heading is not cut: rowAt(0) alone would also name a row that is
    // only partly in view.
    EXPECT_EQ(list.visualRect(list.model()->index(first, 0)).top(), 0);
    // Step by step too: each notch down shows a later first row, each notch
    // up an earlier one, until the top.
    int before = list.rowAt(0);
    // Starts from the top, where the sweep left the list, and takes at most three notches, fewer
    // if the bottom comes first.
    for (int i = 0; i < 3 && bar->value() < bar->maximum(); ++i) {
        wheel(1);
        EXPECT_GT(list.rowAt(0), before) << "notch " << i;
        before = list.rowAt(0);
    }
    while (bar->value() > 0) {
        wheel(-1);
        EXPECT_LT(list.rowAt(0), before);
        before = list.rowAt(0);
    }
    EXPECT_EQ(list.rowAt(0), first);

    // Another kind of selection keeps its current category in view.
    w->pctText_Click();
    QApplication::processEvents();
    EXPECT_TRUE(inView(list.currentRow())) << "the text's category " << list.currentRow() << " is in view";
    Discard(*w);
}

TEST_F(PanelWindow, TheControlsPassTheirEventsOnAndUndoPutsThemBack)
{
    // Both fakes are declared before the window, so they are in place when it is built and are
    // destroyed only after it.
    cv::FakeClock clock;
    cv::FakeColorChooser colors;
    auto w = Open(0);
    PropertyPanelView& v = *w->propertyPanelView();
    w->pctShapes_Click();
    w->editor.SetSelectedItem({ItemShape, 0}, false);
    v.gridSettings->setCurrentCell(RowOf(*w, CategoryEffects) - 1, 0);
    QApplication::processEvents();
    // The checks are written against the starting value, so the test holds whether a new shape has
    // a shadow or not.
    const bool shadow = w->page.FrontPageShapes[0].specialEffects.shadow;
    ASSERT_EQ(v.chkShadow->isChecked(), shadow);
    // The text of the undo command stands in for the undo history: a recorded step changes it.
    const QString levels = w->mnuUndo->text();
    ASSERT_TRUE(v.chkShadow->isVisible());
    ASSERT_TRUE(v.chkShadow->isEnabled());
    // Clicks near the left edge, on the box itself. A check box answers only on its box and label,
    // and the middle of a wide one, where QTest clicks by default, may lie beyond both.
    QTest::mouseClick(v.chkShadow, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    // Lists any error the click reported before the values are compared, so that a failure shows
    // its cause first.
    for (const cv::ErrorReport& r : reports.reports)
        ADD_FAILURE() << r.procedure.toStdString() << " " << r.description.toStdString();
    EXPECT_EQ(w->page.FrontPageShapes[0].specialEffects.shadow, !shadow);
    EXPECT_EQ(v.sldShadowOffset->isEnabled(), !shadow);
    EXPECT_NE(w->mnuUndo->text(), levels);
    w->mnuUndo_Click();
    QApplication::processEvents();
    EXPECT_EQ(w->page.FrontPageShapes[0].specialEffects.shadow, shadow);
    EXPECT_EQ(v.chkShadow->isChecked(), shadow);

    // A swatch on the fake colour dialog, then the same colour by dropper.
    v.gridSettings->setCurrentCell(RowOf(*w, CategoryBorder) - 1, 0);
    QApplication::processEvents();
    // Leaves the border on, whatever it was. One that starts off is turned on by the first click;
    // one that starts on goes off, which proves the click, and comes back with the second. The
    // colour swatch is expected to be enabled only after that.
    const bool border = w->page.FrontPageShapes[0].border.border;
    QTest::mouseClick(v.chkBorder, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    ASSERT_EQ(w->page.FrontPageShapes[0].border.border, !border);
    if (border)
        QTest::mouseClick(v.chkBorder, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(v.pctColor[4]->isEnabled());
    EXPECT_TRUE(v.imgDropper[4]->isVisible());
    // The answer is queued first because the click asks the colour dialog for one before it
    // returns.
    colors.QueueAnswer(0x0000FF);
    QTest::mouseClick(v.pctColor[4], Qt::LeftButton);
    EXPECT_EQ(w->page.FrontPageShapes[0].border.color, 0x0000FF);
    // The dropper brings the colour that is already there, so the record cannot show that the drop
    // arrived; the changed undo text does.
    const QString before = w->mnuUndo->text();
    w->editor.DropperDropped(4);
    EXPECT_EQ(w->page.FrontPageShapes[0].border.color, 0x0000FF);
    EXPECT_NE(w->mnuUndo->text(), before);

    // Typing renders after the pause.
    w->pctText_Click();
    QApplication::processEvents();
    ASSERT_EQ(w->editor.itemTypeSelected, ItemText);
    EXPECT_EQ(Shown(*w)->objectName(), QStringLiteral("pctSettingsPanel1"));
    // The hit box's width tells whether the text was rendered: typing must change the record at
    // once but leave the width alone until the clock has moved.
    const float width = w->page.Control(ItemText, 0).width;
    v.txtText->selectAll();
    QTest::keyClicks(v.txtText, QStringLiteral("A much longer text"));
    EXPECT_EQ(w->page.FrontPageTexts[0].text.text, QStringLiteral("A much longer text"));
    EXPECT_EQ(w->page.Control(ItemText, 0).width, width);
    // Moves the fake clock past the pause, with no real waiting.
    clock.Advance(1500);
    EXPECT_NE(w->page.Control(ItemText, 0).width, width);
    w->pctBottomBar->grab().save(Shot(QStringLiteral("typed")));

    // A typed angle goes to its own object when the selection moves on.
    w->editor.SetSelectedItem({ItemShape, 0}, false);
    v.gridSettings->setCurrentCell(RowOf(*w, CategoryRotate) - 1, 0);
    QApplication::processEvents();
    QTest::mouseClick(v.chkRotate, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    // Option 3 is the free angle, and choosing it is what enables the box for typing one.
    QTest::mouseClick(v.optRotate[3], Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    EXPECT_TRUE(v.txtRotateOther->isEnabled());
    v.txtRotateOther->selectAll();
    QTest::keyClicks(v.txtRotateOther, QStringLiteral("30"));
    // Selecting the background leaves the shape while its angle is still only typed. The value
    // must land in shape 0, not be lost or go to the new selection.
    w->MDIForm_Click();
    EXPECT_EQ(w->page.FrontPageShapes[0].rotate.other, 30.0f);
    EXPECT_TRUE(reports.reports.empty());
    Discard(*w);
}

// Types and then at once saves, undoes or deletes. The clock stands still until the end, so a
// render seen before that comes from the command and not from the pause running out.
TEST_F(PanelWindow, APendingTextIsAppliedBeforeSaveUndoAndDelete)
{
    cv::FakeClock clock;
    auto w = Open(0);
    PropertyPanelView& v = *w->propertyPanelView();
    PanelController& c = v.Controller();
    w->pctText_Click();
    QApplication::processEvents();
    const float width = w->page.Control(ItemText, 0).width;

    // Save: the text is rendered, then saved.
    v.txtText->selectAll();
    QTest::keyClicks(v.txtText, QStringLiteral("Saved at once"));
    // Makes sure that there is something pending; otherwise the save would have nothing to flush
    // and the checks would pass for the wrong reason.
    ASSERT_TRUE(c.TextUpdatePending());
    w->pctSave_Click();
    EXPECT_FALSE(c.TextUpdatePending());
    EXPECT_NE(w->page.Control(ItemText, 0).width, width);
    // Reads the page file back from disk, which shows that the new text reached the file and not
    // only the record.
    const QString saved = QString::fromUtf8(cv::testing::ReadBytes(Folder(mdlRaredo::FrontPageFolderKind) + QStringLiteral("Image.knvl")));
    EXPECT_TRUE(saved.contains(QStringLiteral("Saved at once")));

    // Undo: the typing is one step of its own.
    QTest::keyClicks(v.txtText, QStringLiteral("!"));
    ASSERT_TRUE(c.TextUpdatePending());
    w->mnuUndo_Click();
    QApplication::processEvents();
    EXPECT_FALSE(c.TextUpdatePending());
    // Only the "!" is gone. Had the typing not become a step of its own, the undo would have taken
    // back an earlier change instead.
    EXPECT_EQ(w->page.FrontPageTexts[0].text.text, QStringLiteral("Saved at once"));

    // Delete: nothing is rendered into an object that is gone.
    w->editor.SetSelectedItem({ItemText, 0}, false);
    QTest::keyClicks(v.txtText, QStringLiteral("?"));
    w->pctDelete_Click();
    EXPECT_FALSE(w->page.IsLoaded(ItemText, 0));
    // Gives a render left over from the "?" time to come due, twice the span that was enough in
    // the test above; the empty report list then shows that it did no harm.
    clock.Advance(3000);
    EXPECT_TRUE(reports.reports.empty());
    Discard(*w);
}

// Follows one drag: hover, press, move, release. While the button is down only the panel shows the
// angle; the shape's record gets it at the release.
TEST_F(PanelWindow, TurningAShapeByItsHandleShowsTheAngleAndAppliesItAtMouseUp)
{
    auto w = Open(0);
    PropertyPanelView& v = *w->propertyPanelView();
    w->pctShapes_Click();
    w->editor.SetSelectedItem({ItemShape, 0}, false);
    QApplication::processEvents();
    const QPointF handle = w->editor.marks.rotateHandle.center();
    const QPointF centre(w->editor.SelectedItemCenterX, w->editor.SelectedItemCenterY);
    // Moves over the handle with no button held first, because the hover sets the pointer to
    // Rotate, and the press is checked to start a turn from there.
    w->editor.MouseMove(0, float(handle.x()), float(handle.y()));
    ASSERT_EQ(w->editor.pointer, CanvasPointer::Rotate);
    w->editor.MouseDown(MouseButton::Left, float(handle.x()), float(handle.y()));
    ASSERT_TRUE(w->editor.rotating);
    // The press alone already brings up the rotate category, with the free angle chosen, before
    // the mouse has moved.
    EXPECT_EQ(v.Controller().rows.CurrentCategory().value_or(-1), CategoryRotate);
    EXPECT_TRUE(v.chkRotate->isChecked());
    EXPECT_TRUE(v.optRotate[3]->isChecked());
    // A quarter turn of the handle about the centre.
    const QPointF d = handle - centre;
    // Turns the offset (x, y) into (-y, x). With y growing downwards that is clockwise: a handle
    // 50 above the centre, (0, -50), goes to (50, 0), right of it, so the angle is 90.
    const QPointF to = centre + QPointF(-d.y(), d.x());
    w->editor.MouseMove(int(MouseButton::Left), float(to.x()), float(to.y()));
    EXPECT_FALSE(v.txtRotateOther->text().isEmpty());
    // The record is still untouched in the middle of the drag.
    EXPECT_FALSE(w->page.FrontPageShapes[0].rotate.rotate);
    const QString shown = v.txtRotateOther->text();
    w->editor.MouseUp(MouseButton::Left, float(to.x()), float(to.y()));
    QApplication::processEvents();
    const RotateInfo& r = w->page.FrontPageShapes[0].rotate;
    EXPECT_TRUE(r.rotate);
    EXPECT_EQ(r.code, 3);
    // The record must match the angle last shown during the drag, apart from the rounding of its
    // text. The wider tolerance on the next line allows for the mouse's float coordinates.
    EXPECT_NEAR(r.other, shown.toFloat(), 0.01);
    EXPECT_NEAR(r.other, 90, 1);
    EXPECT_EQ(v.txtRotateOther->text(), ShortestSingleText(r.other));
    w->pctBottomBar->grab().save(Shot(QStringLiteral("turned")));
    EXPECT_TRUE(reports.reports.empty());
    Discard(*w);
}

} // namespace
