/*
 * Drives the viewer's main window and its search window much as a user would, through synthetic
 * mouse and key events and direct calls to click handlers, then reads back visibility, geometry,
 * captions and grid rows. The fixture holds what the tests share: an in-memory settings store, a
 * fake clock, a prompt that records its messages, and the host that owns the window. Loading waits
 * on the clock, so a test puts files and settings in place first, shows the window, advances the
 * clock and only then looks. Tests that need a damaged or absent file do these steps themselves
 * instead of calling Open.
 */
#include "../../tests/ViewerFixture.h"
#include "ControlTag.h"
#include "FolderTreeView.h"
#include "Grid.h"
#include "ResizeBorder.h"
#include "ViewerControls.h"
#include "ViewerWindowFixture.h"
#include "frmSearch.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// The point is in the widget's own coordinates. sendEvent delivers at once, so the handlers have
// run when this returns. For the grid, pass its viewport, since an item view takes its mouse input
// there.
void Click(QWidget* w, const QPoint& at)
{
    const QPointF global = w->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &press);
    // Qt leaves the released button out of the held buttons, hence NoButton here against
    // LeftButton in the press.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

// The viewer on a small published project, shown at its design size; its
// pictures go to the test's temporary folder (CV_GRAB_DIR keeps them).
class ViewerWindow : public ::testing::Test {
protected:
    // The memory store goes in before the project starts, so settings read from then on come from
    // it. The start folder is a global and is reset so that one test's folder does not carry over
    // into the next.
    ViewerWindow()
    {
        cv::SetSettingsStore(settings);
        StartPublishedProject(host);
        Playdeck::ViewerStartFolder = "(root)";
    }
    // Unload comes first, while the store and the fakes still exist. No event loop runs here, so
    // objects passed to deleteLater go only when their DeferredDelete events are sent by hand; the
    // store is detached after that.
    ~ViewerWindow() override
    {
        host.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cv::SetSettingsStore(nullptr);
    }
    // Writes the project, shows the window at 800 x 560 and lets it finish loading in the given
    // folder. The start folder and the files must be in place before Show. The reference is to the
    // host's own window, so don't use it once the window has been closed.
    frmPlaydeckProject& Open(const ViewerFixture& f, const QString& folder = "(root)")
    {
        f.Write(Playdeck::ProjectPath, true);
        // Must follow the write, so that loading does not rely on a directory listing taken before
        // these files were there.
        cv::fs::ForgetListings();
        Playdeck::ViewerStartFolder = folder;
        host.Show();
        frmPlaydeckProject& w = *host.Window();
        w.resize(800, 560);
        clock.Advance(10); // the loading runs after the first paint
        QCoreApplication::processEvents();
        return w;
    }
    // Turns a grid row into a point to click, in viewport coordinates: x pixels from the line's
    // left edge, halfway down it. Row numbers also count rows inside closed folders, while the
    // model has only the open lines, so LineOf converts between them. Ask only for a row whose
    // folders are open.
    QPoint RowPoint(frmPlaydeckProject& w, int row, int x)
    {
        QCoreApplication::processEvents(); // the list lays its lines out
        const int line = w.grid->LineOf(row);
        const QRect r = w.grid->visualRect(w.grid->model()->index(line, 0));
        return QPoint(r.left() + x, r.center().y());
    }

    // Held by a shared pointer because the global settings hook uses it too; a test can write to
    // it before Open to preset preferences.
    std::shared_ptr<cv::MemorySettingsStore> settings = std::make_shared<cv::MemorySettingsStore>();
    cv::FakeClock clock;
    // Built on the clock, so it has to stay declared after it. Members are destroyed in reverse
    // order, which also makes the host go before the fakes above it.
    cv::FakeMessagePump pump {clock};
    cv::FakePrompt prompt;
    PlaydeckViewerHost host;
};

TEST_F(ViewerWindow, AtTheRootTheTreeOpensOnAPressAndAnItemShows)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    EXPECT_TRUE(Playdeck::ProjectViewerOpen);
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_FALSE(w.pctLoading->isVisible());
    EXPECT_TRUE(w.grid->isVisible());
    EXPECT_EQ(w.lblTitle->text(), "The Lindqvist Family");
    EXPECT_EQ(w.grid->model()->rowCount(), 2);
    EXPECT_TRUE(w.pctSlideshow->isVisible()); // the project has pictures

    // ParentIndex finds a row by its key: a folder is "FOLDER_" plus the folder's key, an item is
    // the folder's key, a backslash and the file name.
    const int a = w.Grid().ParentIndex("FOLDER_FILES00000001");
    // 120 px in lands on the row's caption, whereas the 10 px used further down lands on the plus
    // or minus sign.
    Click(w.grid->viewport(), RowPoint(w, a, 120));
    // One press is enough to open the folder: the model grows from 2 lines to 5.
    EXPECT_EQ(w.grid->model()->rowCount(), 5);
    EXPECT_TRUE(w.lblClickItems->isVisible()); // a folder row: nothing selected
    const int grandma = w.Grid().ParentIndex("FILES00000001\\Grandma.jpg");
    Click(w.grid->viewport(), RowPoint(w, grandma, 120));
    EXPECT_EQ(w.ShownItemRow, grandma);
    EXPECT_EQ(w.lblObjectTitle->text(), "Grandma");
    EXPECT_EQ(w.CurrentFolder, "FILES00000001");
    EXPECT_TRUE(w.pctItem->isVisible());
    // Within the item area, right of the folder list.
    EXPECT_GT(w.pctItem->x(), w.grid->geometry().right());
    Grab(w, "viewer-root");

    // The minus sign closes the folder again.
    Click(w.grid->viewport(), RowPoint(w, a, 10));
    EXPECT_EQ(w.grid->model()->rowCount(), 2);
}

TEST_F(ViewerWindow, OneFolderOfPicturesShowsItsFirstItemWithTheListShut)
{
    ViewerFixture f;
    f.folders
        = {{ViewerFixture::Key(1), "Portraits", "(root)", {{"Olof", "olof.jpg", {}}, {"Ingrid", "ingrid.jpg", {}}}}};
    frmPlaydeckProject& w = Open(f, ViewerFixture::Key(1));
    EXPECT_FALSE(w.grid->isVisible());
    EXPECT_EQ(w.ShownItemRow, 1);
    EXPECT_EQ(w.lblObjectTitle->text(), "Olof");
    // With the list shut, the item area starts near the window's left edge instead of to the right
    // of the list.
    EXPECT_LT(w.pctItem->x(), 40);
    Grab(w, "viewer-one-folder");

    // The toggle opens the list at the kept ratio.
    w.pctFolderExpand_Click();
    EXPECT_TRUE(w.grid->isVisible());
    // The kept ratio is 0.25, and 0.25 of the 800 px window is 200; one pixel is allowed for
    // rounding.
    EXPECT_NEAR(w.pctSizeFolders->x(), 200, 1);
}

TEST_F(ViewerWindow, AFolderHoldingASlideshowOpensWithTheListAndAHintWholeInItsBox)
{
    ViewerFixture f;
    f.folders = {{ViewerFixture::Key(1), "Trip", "(root)", {{"Our trip", "trip.cslid", {}}}}};
    frmPlaydeckProject& w = Open(f, ViewerFixture::Key(1));
    EXPECT_TRUE(w.grid->isVisible());
    EXPECT_FALSE(w.pctItem->isVisible());
    // Not a black pane: the hint shows, its caption whole.
    ASSERT_TRUE(w.lblClickItems->isVisible());
    // Measured in the label's own font: a box narrower or lower than the text would cut the
    // caption even though the label counts as visible.
    const QFontMetrics metrics(w.lblClickItems->font());
    EXPECT_GE(w.lblClickItems->width(), metrics.horizontalAdvance(w.lblClickItems->text()));
    EXPECT_GE(w.lblClickItems->height(), metrics.height());
    EXPECT_GT(w.lblClickItems->x(), w.grid->geometry().right());
    Grab(w, "viewer-slideshow-folder");
}

TEST_F(ViewerWindow, TheWindowKeepsItsSmallestSizeAndCloses)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree(), ViewerFixture::Key(1));
    // Asks for less than the minimum in both directions, so both width and height have to be held,
    // at 370 and 420.
    w.resize(200, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(370, 420));
    EXPECT_TRUE(w.grid->isVisible()); // the letter keeps the list open
    EXPECT_GE(w.pctItem->width(), 0);
    Grab(w, "viewer-smallest");

    // Closing makes the host drop its window, so the checks after this ask the global flag and the
    // host and no longer touch w.
    w.Label2_Click();
    EXPECT_FALSE(Playdeck::ProjectViewerOpen);
    EXPECT_FALSE(host.IsLoaded());
}

// A shown item's "Open" and "Save As..." stand whole inside the viewer's
// frame, in the item's options bar and apart, at the window's smallest size
// and at its largest, with the folder list shut and open.
TEST_F(ViewerWindow, TheItemsOptionButtonsStandWholeAtTheSmallestAndLargestSizes)
{
    ViewerFixture f;
    f.folders
        = {{ViewerFixture::Key(1), "Portraits", "(root)", {{"Olof", "olof.jpg", {}}, {"Ingrid", "ingrid.jpg", {}}}}};
    frmPlaydeckProject& w = Open(f, ViewerFixture::Key(1));
    ASSERT_EQ(w.ShownItemRow, 1);
    // The loop below toggles the list once and takes that to mean opening it, which holds only if
    // it starts shut.
    ASSERT_FALSE(w.grid->isVisible());
    for (const bool listOpen : {false, true}) {
        if (listOpen)
            w.pctFolderExpand_Click();
        for (const bool largest : {false, true}) {
            const QString name = QStringLiteral("viewer-item-options-%1-list-%2")
                                     .arg(largest ? "largest" : "smallest", listOpen ? "open" : "shut");
            SCOPED_TRACE(name.toStdString());
            if (largest) {
                w.showMaximized();
            } else {
                // The second round of the outer loop begins with the window still maximized from
                // the first, so it has to be restored before a new size can count. The 100 x 100
                // request is then raised to the minimum.
                w.showNormal();
                w.resize(100, 100);
            }
            QCoreApplication::processEvents();
            // Runs the layout once more after the size change has been processed, so the
            // rectangles below belong to the final size.
            w.Form_Resize();
            QCoreApplication::processEvents();
            ASSERT_EQ(w.grid->isVisible(), listOpen);
            // The buttons are children of the options bar and the frame is placed in the window,
            // so everything is mapped to window coordinates before it is compared.
            const QRect bar(w.pctItemOptions->mapTo(&w, QPoint(0, 0)), w.pctItemOptions->size());
            // One pixel in on each side, so a button lying on the frame's outline fails as well.
            const QRect frame = w.Shape1->geometry().adjusted(1, 1, -1, -1);
            QList<QRect> placed;
            for (DarkButton* b : w.pctItemOptions->findChildren<DarkButton*>()) {
                if (!b->isVisible())
                    continue;
                const QRect at(b->mapTo(&w, QPoint(0, 0)), b->size());
                EXPECT_TRUE(bar.contains(at) && frame.contains(at)) << b->Caption().toStdString();
                const QFontMetrics metrics(b->font());
                // The caption needs 8 px to spare: one that measures 60 px calls for a button at
                // least 68 px wide.
                EXPECT_LE(metrics.horizontalAdvance(b->Caption()) + 8, b->width()) << b->Caption().toStdString();
                // Comparing with the buttons placed so far covers each pair once and never sets a
                // button against itself.
                for (const QRect& other : placed)
                    EXPECT_FALSE(other.intersects(at)) << b->Caption().toStdString();
                placed << at;
            }
            // Hidden buttons are skipped above, so without this count a bar showing none would
            // pass.
            EXPECT_GE(placed.size(), 2);
            Grab(w, name);
        }
    }
}

// At the window's smallest size and at its largest, with the folder list
// as it opens and at its widest, "Slideshow", "Options" and "Close" stand
// whole: inside the window, none over another, each caption in its room.
// (They draw their captions themselves, which the window checks' caption
// walker does not read.)
TEST_F(ViewerWindow, TheSlideshowOptionsAndCloseButtonsStandWholeAtTheSmallestAndLargestSizes)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    ASSERT_TRUE(w.pctSlideshow->isVisible());
    const struct {
        const char* name;
        bool largest;
        float ratio;
    } cases[] = {{"smallest", false, 0.25f}, {"smallest-wide-list", false, 0.75f}, {"largest", true, 0.25f},
        {"largest-wide-list", true, 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.largest) {
            w.showMaximized();
        } else {
            w.showNormal();
            w.resize(100, 100);
        }
        QCoreApplication::processEvents();
        // This is a plain float, so setting it moves nothing until Form_Resize lays the window out
        // again.
        w.FolderListRatio = c.ratio;
        w.Form_Resize();
        QCoreApplication::processEvents();
        // Stops the test if the window did not take the size, since the button checks would then
        // pass or fail for the wrong layout.
        if (!c.largest)
            ASSERT_EQ(w.size(), QSize(370, 420));
        else
            ASSERT_TRUE(w.isMaximized());
        DarkButton* const buttons[] = {w.pctSlideshow, w.Picture6, w.Picture1};
        for (DarkButton* b : buttons) {
            ASSERT_TRUE(b->isVisible()) << b->Caption().toStdString();
            EXPECT_TRUE(w.rect().contains(b->geometry())) << b->Caption().toStdString();
            const QFontMetrics metrics(b->font());
            EXPECT_LE(metrics.horizontalAdvance(b->Caption()) + 8, b->width()) << b->Caption().toStdString();
            EXPECT_LE(metrics.height(), b->height()) << b->Caption().toStdString();
        }
        // Starting j after i gives the three pairs 0-1, 0-2 and 1-2.
        for (size_t i = 0; i < std::size(buttons); ++i)
            for (size_t j = i + 1; j < std::size(buttons); ++j)
                EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry()))
                    << buttons[i]->Caption().toStdString() << " and " << buttons[j]->Caption().toStdString();
        Grab(w, QStringLiteral("viewer-bottom-buttons-%1").arg(c.name));
    }
}

TEST_F(ViewerWindow, SearchFindsAFaceLabelAndBringsTheItemUp)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    w.ShowSearch();
    frmSearch* s = w.SearchWindow();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->cmdSearch->isEnabled());
    QStringList types;
    for (int i = 0; i < s->cboType->count(); ++i)
        types << s->cboType->itemText(i);
    EXPECT_EQ(types, QStringList({"Any Type", "Pictures", "Documents", "Sounds", "Folders"}));
    // Quotes around nothing but blanks leave no text to look for, so the button has to stay
    // disabled although the box is not empty.
    s->txtCriteria->setText("\"  \"");
    EXPECT_FALSE(s->cmdSearch->isEnabled());
    s->txtCriteria->setText("ingrid");
    ASSERT_TRUE(s->cmdSearch->isEnabled());
    s->cmdSearch_Click();
    // The search has ended by the time the click handler returns, so the results can be read
    // without advancing the clock.
    EXPECT_FALSE(s->Searching());
    EXPECT_EQ(s->MatchCount(), 1);
    // The text "ingrid" is not in the title shown: the match comes from a face label, and the
    // result row carries the title of the item that has it.
    EXPECT_EQ(s->lstResults->CellText(1, 2), "Grandma");
    // The first 15 characters are the count sentence with its closing space; whatever text follows
    // it is left open.
    EXPECT_EQ(s->lblInstructions->text().left(15), "1 match found. ");
    EXPECT_FALSE(s->Picture3->isVisible());

    // Choosing it opens the folders above it and shows it.
    s->lstResults->SetCurCell(1, 2);
    const int grandma = w.Grid().ParentIndex("FILES00000001\\Grandma.jpg");
    EXPECT_TRUE(w.Grid().Row(grandma).visible);
    EXPECT_EQ(w.ShownItemRow, grandma);

    // With a type chosen, empty criteria match everything of that type, here the project's three
    // folders.
    s->txtCriteria->clear();
    s->cboType->setCurrentText("Folders");
    s->cmdSearch_Click();
    EXPECT_EQ(s->MatchCount(), 3);
    s->resize(600, 320);
    Grab(*s, "search-results");
    s->txtCriteria->setText("nobody");
    // Back to "Any Type", so that finding nothing is due to the text and not to the folder filter.
    s->cboType->setCurrentIndex(0);
    s->cmdSearch_Click();
    EXPECT_EQ(s->lblInstructions->text(), "No matches found.  Enter a new search or close the window.");
    EXPECT_TRUE(s->Picture3->isVisible());
}

TEST_F(ViewerWindow, AMissingFolderListIsSaidInEveryMode)
{
    // Open is not used because it would write the very folder list that has to be absent.
    host.Show();
    clock.Advance(10);
    EXPECT_EQ(prompt.Texts(), QStringList({"No \"Folders\" file found!"}));
    EXPECT_FALSE(host.Window()->pctLoading->isVisible());
}

TEST_F(ViewerWindow, AFolderListCutInItsSecondRecordShowsTheFirstFolderAndSaysTheListIsDamaged)
{
    const ViewerFixture f = ViewerFixture::Tree();
    f.Write(Playdeck::ProjectPath);
    // The full text is kept so that the file can be written again, cut short. Searching from index
    // 1 passes over the marker that opens the first record and finds the second; adding 30 keeps
    // the 9-character marker and 21 characters more, so the second record starts but does not end.
    const QByteArray whole = f.FoldersText().toUtf8();
    cv::fs::WriteWholeFile(
        Playdeck::ProjectPath + "Files/folders.knvl", whole.left(whole.indexOf("!~{Folder", 1) + 30));
    cv::fs::ForgetListings();
    host.Show();
    clock.Advance(10);
    // An assertion rather than an expectation, because the next lines index the first message. It
    // also shows that the damage is reported once.
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains("damaged")) << prompt.Texts()[0].toStdString();
    EXPECT_TRUE(prompt.Texts()[0].contains("folders.knvl"));
    frmPlaydeckProject& w = *host.Window();
    EXPECT_FALSE(w.pctLoading->isVisible());
    EXPECT_TRUE(w.grid->isVisible());
    EXPECT_GT(w.Grid().ParentIndex("FOLDER_FILES00000001"), 0);
    EXPECT_GT(w.Grid().ParentIndex("FILES00000001\\Grandma.jpg"), 0);
    // -1 is the answer for a key without a row: the third folder lay beyond the cut.
    EXPECT_EQ(w.Grid().ParentIndex("FOLDER_FILES00000003"), -1);
    w.resize(800, 560);
    QCoreApplication::processEvents();
    Grab(w, "viewer-damaged-folder-list");
}

TEST_F(ViewerWindow, PreferencesAndIconsFollowTheirStates)
{
    // Both values must be stored before Open, because the window takes its preferences while
    // loading. "0" unticks a menu entry, while "abc", which is no number, leaves it ticked, as
    // does a value that was never stored.
    settings->write("Corvanta Presentation Viewer", "Preferences", "FadePictures", "0");
    settings->write("Corvanta Presentation Viewer", "Preferences", "WhiteBorder", "abc");
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    EXPECT_FALSE(w.mnuFadePictures->isChecked());
    EXPECT_TRUE(w.mnuWhiteBorder->isChecked());
    EXPECT_TRUE(w.mnuPlayNarrations->isChecked());
    w.SetIconEnabled(1, false);
    EXPECT_EQ(
        w.imgIcon[1]->toolTip(), " Click here or move your mouse over the picture to see Face Labels  (disabled) ");
    w.SetIconEnabled(1, true);
    EXPECT_EQ(w.imgIcon[1]->toolTip(), " Click here or move your mouse over the picture to see Face Labels ");
}

TEST_F(ViewerWindow, TheSplitterSnapsShutAndTheToggleOpensTheListAgain)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    // x is in the splitter's own coordinates, so the caller has to allow for where the splitter
    // stands.
    auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF at(x, 10);
        QMouseEvent e(type, at, w.pctSizeFolders->mapToGlobal(at), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(w.pctSizeFolders, &e);
    };
    // Dragged to within 50 px of the grid's left edge, the list snaps shut.
    const int grabX = 5;
    send(QEvent::MouseButtonPress, grabX, Qt::LeftButton);
    // Puts the splitter's left edge 30 px right of the grid's, within the 50 px limit. With the
    // splitter at 200 and the grid at g, the pointer goes to 5 - (200 - g) + 30, a move of g -
    // 170.
    send(QEvent::MouseMove, grabX - (w.pctSizeFolders->x() - w.grid->x()) + 30, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grabX, Qt::NoButton);
    EXPECT_FALSE(w.grid->isVisible());
    EXPECT_EQ(cv::Tag(w.pctFolderExpand), "imgExpandVert");
    // Snapping shut must not store the tiny dragged width. The ratio stays 0.25, which is how the
    // toggle below brings the splitter back to 200.
    EXPECT_FLOAT_EQ(w.FolderListRatio, 0.25f);
    EXPECT_EQ(w.pctItem->x(), w.Shape1->x() + 8);

    w.pctFolderExpand_Click();
    EXPECT_TRUE(w.grid->isVisible());
    EXPECT_EQ(cv::Tag(w.pctFolderExpand), "imgContractVert");
    EXPECT_EQ(w.pctSizeFolders->x(), 200);
}

TEST_F(ViewerWindow, DamagedItemListsAreNamedInOneBoxAndCtrlFOpensSearch)
{
    ViewerFixture f = ViewerFixture::Tree();
    f.Write(Playdeck::ProjectPath);
    // Spoils one folder's item list and leaves the others whole. The hex escape ends before the
    // "j", which is no hex digit, so the file starts with the byte 1 followed by "junk".
    cv::fs::WriteWholeFile(Playdeck::ProjectPath + "Files/FILES00000003/Items.knvl", "\x01junk\r\nmore junk");
    cv::fs::ForgetListings();
    host.Show();
    clock.Advance(10);
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains("FILES00000003/Items.knvl"));
    frmPlaydeckProject& w = *host.Window();
    EXPECT_GT(w.Grid().ParentIndex("FILES00000001\\Grandma.jpg"), 0); // the rest loaded

    QKeyEvent ctrlF(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier);
    // Sent to the grid rather than the window, so the shortcut has to work while the list has the
    // keyboard.
    QApplication::sendEvent(w.grid, &ctrlF);
    EXPECT_TRUE(w.SearchWindow());
}

} // namespace

namespace {

TEST_F(ViewerWindow, ThePointerHidesOnceAfterTwoSecondsAndComesBack)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    w.tmrHideMouseCursor().SetEnabled(true);
    // One millisecond short of the two seconds; the single millisecond after it has to tip the
    // timer over.
    clock.Advance(1999);
    EXPECT_FALSE(w.MouseCursorHidden());
    clock.Advance(1);
    EXPECT_TRUE(w.MouseCursorHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    // Qt keeps override cursors on a stack. If this second hide pushed another, the one show below
    // would remove only the top cursor and the pointer would stay blank for the whole application.
    w.ShowMouseCursor(0); // a second hide does not pile up
    w.ShowMouseCursor(1);
    EXPECT_FALSE(w.MouseCursorHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

TEST_F(ViewerWindow, TheWindowBarMovesANormalWindowAndItsGlyphsLightUp)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    w.move(100, 80);
    QCoreApplication::processEvents();
    const QPoint start = w.pos();
    auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
        // Mapped anew for each event, because the bar travels with the window: after the move, the
        // same global point is a different local one.
        const QPointF local = w.pctFormBar->mapFromGlobal(QPointF(global));
        QMouseEvent e(type, local, QPointF(global), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(w.pctFormBar, &e);
    };
    // 5 px down is below the top rim, where a press would size the window instead of moving it.
    const QPoint grab = w.pctFormBar->mapToGlobal(QPoint(50, 5));
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grab + QPoint(30, 20), Qt::NoButton);
    EXPECT_EQ(w.pos(), start + QPoint(30, 20));
    EXPECT_FALSE(w.FormBarDragging);

    // The glyph under the pointer turns yellow, the others stay white; the
    // bare window whitens them all.
    QMouseEvent over(QEvent::MouseMove, QPointF(3, 3), w.lblClose->mapToGlobal(QPointF(3, 3)), Qt::NoButton, {}, {});
    QApplication::sendEvent(w.lblClose, &over);
    EXPECT_EQ(w.lblClose->Color(), QColor(255, 255, 0));
    EXPECT_EQ(w.lblMaximize->Color(), QColor(255, 255, 255));
    QMouseEvent bare(QEvent::MouseMove, QPointF(2, 300), w.mapToGlobal(QPointF(2, 300)), Qt::NoButton, {}, {});
    QApplication::sendEvent(&w, &bare);
    EXPECT_EQ(w.lblClose->Color(), QColor(255, 255, 255));

    // A double click on the bar maximizes; then the bar moves nothing.
    send(QEvent::MouseButtonDblClick, grab, Qt::LeftButton);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    const QPoint maximized = w.pos();
    // The window is maximized now, so the same press and move that shifted it by (30, 20) before
    // must leave it in place.
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    send(QEvent::MouseMove, grab + QPoint(30, 20), Qt::LeftButton);
    EXPECT_EQ(w.pos(), maximized);
    w.lblMaximize_Click();
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
}

TEST_F(ViewerWindow, TheBorderResizesANormalWindowButNotAMaximizedOne)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    w.setGeometry(100, 80, 800, 560);
    QCoreApplication::processEvents();
    auto send = [&](QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
        const QPointF local = target->mapFromGlobal(QPointF(global));
        // A move names no button as its cause, as in Qt's own events; a held button appears only
        // in the buttons argument.
        QMouseEvent e(
            type, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(target, &e);
    };
    // The start is given in window coordinates, and target is the widget that receives the events.
    // The global point is worked out once, before the press, so the path stays fixed on the screen
    // even when the window's left or top edge moves under it.
    auto drag = [&](QWidget* target, const QPoint& from, const QPoint& by) {
        const QPoint global = w.mapToGlobal(from);
        send(target, QEvent::MouseButtonPress, global, Qt::LeftButton);
        send(target, QEvent::MouseMove, global + by, Qt::LeftButton);
        send(target, QEvent::MouseButtonRelease, global + by, Qt::NoButton);
        QCoreApplication::processEvents();
    };

    // Hovering the right rim shows the sizing pointer; the bare window inside
    // shows the usual one again.
    send(&w, QEvent::MouseMove, w.mapToGlobal(QPoint(798, 300)), Qt::NoButton);
    EXPECT_EQ(w.cursor().shape(), Qt::SizeHorCursor);
    send(&w, QEvent::MouseMove, w.mapToGlobal(QPoint(10, 300)), Qt::NoButton);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);

    const int closeGap = w.width() - w.Picture1->geometry().right();
    // The right rim follows only the horizontal part: 800 + 60 gives 860, and the 40 px downwards
    // are ignored.
    drag(&w, QPoint(798, 300), QPoint(60, 40));
    EXPECT_EQ(w.geometry(), QRect(100, 80, 860, 560));
    EXPECT_FALSE(w.SizableBorder().Dragging());
    // The layout followed: the close button keeps its distance to the edge.
    EXPECT_NEAR(w.width() - w.Picture1->geometry().right(), closeGap, 1);

    // The window bar covers the top rim: a press there sizes instead of moving.
    drag(w.pctFormBar, QPoint(400, 1), QPoint(0, -30));
    EXPECT_EQ(w.geometry(), QRect(100, 50, 860, 590));
    EXPECT_FALSE(w.FormBarDragging);
    // The top-left corner, pulled far in, stops at the smallest size with the
    // other edges kept.
    drag(w.pctFormBar, QPoint(1, 1), QPoint(2000, 2000));
    // The right edge stays at 960 and the bottom at 640, so the smallest window starts at 960 -
    // 370 = 590 and 640 - 420 = 220.
    EXPECT_EQ(w.geometry(), QRect(100 + 860 - 370, 50 + 590 - 420, 370, 420));
    // The close glyph reaches the right rim.
    const QPoint onGlyph = w.lblClose->mapTo(&w, QPoint(w.lblClose->width() - 1, 8));
    // Makes sure the press falls within the last 4 px of the window, where the border has to win
    // over the glyph's own click.
    ASSERT_GE(onGlyph.x(), w.width() - 4);
    drag(w.lblClose, onGlyph, QPoint(100, 0));
    // The smallest width of 370 plus the 100 px dragged.
    EXPECT_EQ(w.width(), 470);
    EXPECT_TRUE(w.isVisible()); // the press did not close the window

    // Maximized there is no border: the press on the rim does nothing to the size.
    w.lblMaximize_Click();
    QCoreApplication::processEvents();
    const QRect maximized = w.geometry();
    drag(&w, QPoint(w.width() - 1, 300), QPoint(-100, 0));
    EXPECT_EQ(w.geometry(), maximized);
}

TEST_F(ViewerWindow, TheSearchWindowStretchesThroughItsAnchors)
{
    frmPlaydeckProject& w = Open(ViewerFixture::Tree());
    w.ShowSearch();
    frmSearch* s = w.SearchWindow();
    ASSERT_TRUE(s);
    QCoreApplication::processEvents();
    // Taken once the first layout has settled; the expectations below are offsets from these
    // rectangles.
    const QRect criteria = s->txtCriteria->geometry(), type = s->cboType->geometry();
    const QRect button = s->cmdSearch->geometry(), results = s->lstResults->geometry();
    const QRect label = s->Label2->geometry(), instructions = s->Picture2->geometry();
    s->resize(s->width() + 100, s->height() + 60);
    QCoreApplication::processEvents();
    // The criteria box stretches with the added 100 px, the type box, button and label shift by
    // it, and the results grow both ways.
    EXPECT_EQ(s->txtCriteria->geometry(), criteria.adjusted(0, 0, 100, 0));
    EXPECT_EQ(s->cboType->geometry(), type.translated(100, 0));
    EXPECT_EQ(s->cmdSearch->geometry(), button.translated(100, 0));
    EXPECT_EQ(s->Label2->geometry(), label.translated(100, 0));
    EXPECT_EQ(s->lstResults->geometry(), results.adjusted(0, 0, 100, 60));
    EXPECT_EQ(s->Picture2->geometry(), instructions); // not anchored
    // Picture3 is not anchored to an edge but centred again at each width.
    EXPECT_EQ(s->Picture3->x(), (s->width() - s->Picture3->width()) / 2);

    // Back to the load size, everything is where it started; smaller is refused.
    s->resize(s->width() - 100, s->height() - 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(s->lstResults->geometry(), results);
    s->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_GE(s->width(), 537);
    // The button shifts with the window's width, so finding it at its first place shows that the
    // window stopped at its load width.
    EXPECT_EQ(s->cmdSearch->geometry(), button);
}

} // namespace
