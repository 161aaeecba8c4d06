// The designer window offscreen in its four modes: its captions, tools and
// entries, the tool pictures of a click, a locked drag's blink on a fake
// clock, a blank page with a text saved into the project, closing with and
// without changes and the DVD question, a page designed end to end with
// undo, the "Selected Object" pop-up, and pictures of every mode.
#include "AppInfo.h"
#include "WindowLook.h"
#include "DesignerOpener.h"
#include "DesignerWindowFixture.h"
#include "DvdMenuHandOff.h"
#include "GettingStartedChoices.h"
#include "ErrorReport.h"
#include "FakeClock.h"
#include "FakeFileChooser.h"
#include "FileSystem.h"
#include "OrganizerOpener.h"
#include "PageOpener.h"
#include "ProjectState.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"
#include "frmFrontPage.h"
#include "frmPleaseWAit.h"
#include "mdiFrontPage.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoWait.h"
#include "mdlSettings.h"

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace cv::menu;

namespace {

// Pictures of this suite start with "menu-designer-", so Shot("mode0") is saved as
// menu-designer-mode0.png in the shared folder. A later picture with the same name replaces the
// earlier one, so each test needs names of its own.
QString Shot(const QString& name)
{
    return ScreenshotPath(QStringLiteral("menu-designer-") + name + QStringLiteral(".png"));
}

// Stands in for the step that takes over a finished DVD menu. It counts the calls and keeps the
// last hand-off, so a test can tell "never asked" from "asked, and with which page". It is
// registered by plain pointer and so has to be declared before the designer that uses it.
struct FakePreparer final : DvdMenuPreparer {
    bool PrepareDvdMenu(const DvdMenuHandOff& h) override
    {
        ++calls;
        last = h;
        return answer;
    }
    int calls = 0;
    // What the designer is told about the outcome; the tests here leave it at true, so a window
    // kept open is never this object's doing.
    bool answer = true;
    DvdMenuHandOff last;
};

// Adds to the fixture what these tests share: quick image loading, no DVD preparer left behind,
// and short ways to open and close a window. Tests that are not about closing set
// page.CancelDesignerOpen before Close, because a blank page counts as unsaved and would otherwise
// bring up the "Save changes?" prompt.
class DesignerWindow : public DesignerWindowFixture {
protected:
    void SetUp() override
    {
        // The base must run first: it stores the current Preferences for TearDown. Were
        // ImageQuickLoad set before that, the changed value would be stored as the original and
        // leak into later tests.
        DesignerWindowFixture::SetUp();
        Preferences.ImageQuickLoad = true;
    }
    void TearDown() override
    {
        // A registered preparer is a local of its test, so the pointer to it must not reach the
        // next test.
        SetDvdMenuPreparer(nullptr);
        DesignerWindowFixture::TearDown();
    }

    // A designer of the mode on a new blank page of the size.
    static std::unique_ptr<mdiFrontPage> Open(int mode, QSize size = QSize(500, 400))
    {
        // The window keeps its own size, since page.window stays empty. The page size is handed
        // over through the page-size dialog, which a DVD menu does not show: in mode 2 the frame
        // follows Preferences.VideoType, and the size given here has no effect.
        BlankPage page;
        page.size = size;
        return OpenBlank(mode, page);
    }
    // Closes as the user does; true when the window went.
    static bool Close(mdiFrontPage& w)
    {
        // The window may refuse to close, for instance after Cancel in a prompt, so the result is
        // read from its visibility once pending events have run. The caller's unique_ptr still
        // owns the window, which can therefore be inspected after it has gone from the screen.
        w.close();
        QApplication::processEvents();
        return !w.isVisible();
    }
};

} // namespace

// Opens the four modes in turn and compares each window with its row of the table. Mode 1 takes a
// branch of its own, because it works on a picture in a folder and not on a page of the project.
TEST_F(DesignerWindow, EachModeShowsItsTitleToolsAndEntries)
{
    // One mode's expected look. hiddenImport is the text of the one copy entry the mode must hide,
    // the one that would copy the page from itself. For mode 1 only title and leftFrame are read;
    // the other checks of that branch are written out there.
    struct Row {
        int mode;
        const char* title;
        bool button, hide, prepare, saveAs;
        const char* hiddenImport;
        int leftFrame;
    };
    // The frame heights come to 298 for modes 0 and 2 (40 + 256 + 2) and 226 for modes 1 and 3 (32
    // + 192 + 2). The difference of 72 is one more 64 and one more 8, and it goes with the modes
    // that show pctButton.
    const Row rows[] = {
        {0, "Presentation Menu", true, true, false, false, "From this project's Front Page", 8 * 5 + 64 * 4 + 2},
        {1, "Image Designer", false, false, false, true, "", 8 * 4 + 64 * 3 + 2},
        {2, "DVD Menu", true, true, true, false, "From this project's DVD Menu", 8 * 5 + 64 * 4 + 2},
        {3, "Disc Label", false, false, false, false, "From this project's Disc Label", 8 * 4 + 64 * 3 + 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        if (r.mode == 1) {
            // A new picture of an item folder.
            auto w = std::make_unique<mdiFrontPage>(1);
            // Folder and file name have to be set before Load, which is why this branch cannot use
            // Open: there the window is already loaded when it is returned.
            w->page.ImageDesignerFolder = Folder(mdlRaredo::FilesFolderKind);
            w->page.ImageDesignerFile.clear();
            w->showGettingStarted = [] { return int(StartBlank); };
            // The callback is stored in the window itself, so it holds a plain pointer and not the
            // owner. It sets the size and returns false for "not cancelled"; returning true would
            // make Load fail.
            w->showPageSize = [raw = w.get()] {
                raw->SetSize(480, 360);
                return false;
            };
            ASSERT_TRUE(w->Load());
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
            QApplication::processEvents();
            EXPECT_EQ(w->windowTitle(), QString::fromLatin1(r.title));
            EXPECT_FALSE(w->pctButton->isVisibleTo(w.get()));
            EXPECT_FALSE(w->pctMusic->ToolbarEnabled());
            EXPECT_TRUE(w->mnuSaveAs->isVisible());
            EXPECT_EQ(w->Shape1->height(), r.leftFrame);
            w->grab().save(Shot(QStringLiteral("mode1")));
            // With this flag set the window closes without asking about the unsaved page; no
            // answer is queued for such a prompt.
            w->page.CancelDesignerOpen = true;
            Close(*w);
            continue;
        }
        auto w = Open(r.mode, r.mode == 2 ? QSize(720, 480) : QSize(500, 400));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(r.title));
        EXPECT_EQ(w->lblTitle->text(), QString::fromLatin1(r.title));
        // isVisibleTo asks whether the tool is hidden within the window, whatever the state of the
        // window itself. The tool that adds buttons and the music tool go together: both are there
        // in modes 0 and 2 only.
        EXPECT_EQ(w->pctButton->isVisibleTo(w.get()), r.button);
        EXPECT_EQ(w->pctMusic->ToolbarEnabled(), r.button);
        EXPECT_EQ(w->pctHideButtons->isVisibleTo(w.get()), r.hide);
        EXPECT_EQ(w->mnuHideButtons->isVisible(), r.hide);
        EXPECT_EQ(w->mnuPrepareDVD->isVisible(), r.prepare);
        EXPECT_EQ(w->mnuSaveAs->isVisible(), r.saveAs);
        EXPECT_TRUE(w->mnuUndo->isVisible());
        EXPECT_FALSE(w->mnuPaintOnForm->isChecked());
        // Each entry must be visible exactly when its text differs from hiddenImport. In mode 0
        // "From this project's Front Page" must be hidden and the other two shown, so one
        // comparison covers both directions.
        for (QAction* a : {w->mnuThisProjectsFrontPage, w->mnuThisProjectsDVDMenu, w->mnuThisProjectsDiscLabel})
            EXPECT_EQ(a->isVisible(), a->text() != QString::fromLatin1(r.hiddenImport)) << a->text().toStdString();
        EXPECT_EQ(w->Shape1->height(), r.leftFrame);
        // The expected width comes from TopBarFrameWidth itself, so this checks that the window
        // applies that function with 8 and 56, not that its formula is right.
        EXPECT_EQ(w->Shape3->width(), TopBarFrameWidth(r.mode, 8, 56));
        EXPECT_EQ(w->compositor.ShowCDGuide, r.mode == 3);
        EXPECT_EQ(w->canvas->size(), r.mode == 2 ? QSize(720, 480) : QSize(500, 400));
        EXPECT_EQ(w->PageSize(), w->canvas->size());
        w->grab().save(Shot(QStringLiteral("mode%1").arg(r.mode)));
        // Its captions read whole and its pictures are drawings.
        const QStringList faults = cv::testing::CaptionFaults(*w);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(cv::testing::LetterTiles(*w), QStringList());
        w->page.CancelDesignerOpen = true;
        Close(*w);
    }
}

// Both windows share the settings store that SetUp created, so whatever the first one stores about
// the guide is there for the second to read. The second must show the guide all the same.
TEST_F(DesignerWindow, DiscLabelOpensWithTheGuideEvenWhenLastLeftOff)
{
    {
        auto w = Open(3);
        ASSERT_TRUE(w->compositor.ShowCDGuide);
        // Switches the guide off as the tool would. The inner block then destroys this window
        // before the second one opens, so the two never exist together.
        w->views->ClickCDGuide(true);
        EXPECT_FALSE(w->compositor.ShowCDGuide);
        w->page.CancelDesignerOpen = true;
        Close(*w);
    }
    auto w = Open(3);
    EXPECT_TRUE(w->compositor.ShowCDGuide);
    EXPECT_TRUE(w->mnuCDGuide->isChecked());
    EXPECT_EQ(w->ToolPicture(w->pctCDGuide), QStringLiteral("pctCDGuide_Normal_On"));
    w->page.CancelDesignerOpen = true;
    Close(*w);
}

// The settings store is empty here, so the first three checks pin the defaults: grid on, object
// list shown, objects not locked. The rest tells a menu command from a click on the tool, and
// checks that a changed view is stored.
TEST_F(DesignerWindow, ViewsWithNothingStoredAndGridFromMenuOrTool)
{
    auto w = Open(0);
    EXPECT_TRUE(w->compositor.ShowGrid);
    EXPECT_TRUE(w->pctLayers->isVisible());
    EXPECT_FALSE(w->editor.LockStuff);
    // Two triggers bring the grid back to on, so only the look is tested: after the menu the tool
    // has its normal picture, while after two real clicks, with the pointer over it, it has the
    // highlighted one.
    w->mnuShowGrid->trigger();
    w->mnuShowGrid->trigger();
    EXPECT_EQ(w->ToolPicture(w->pctGrid), QStringLiteral("pctGrid_Normal_On"));
    QTest::mouseClick(w->pctGrid, Qt::LeftButton);
    QTest::mouseClick(w->pctGrid, Qt::LeftButton);
    EXPECT_EQ(w->ToolPicture(w->pctGrid), QStringLiteral("pctGrid_Hi_On"));
    w->mnuShowObjectList->trigger();
    EXPECT_FALSE(w->pctLayers->isVisible());
    // The choice is stored as the text "False". A missing entry would read as an empty string and
    // fail the comparison, so this also proves that something was written.
    EXPECT_EQ(cv::Settings().read(App::Title(), App::Title(), QStringLiteral("View Object List")).value_or(QString()),
        QStringLiteral("False"));
    w->page.CancelDesignerOpen = true;
    Close(*w);
}

// Emits the tool's signals one by one, to look at its picture between the release and the click
// that follows it. Real mouse clicks would run through that moment unseen.
TEST_F(DesignerWindow, ReleasedTextToolStaysDownDeleteHoversFirst)
{
    auto w = Open(0);
    Q_EMIT w->pctText->MouseDown();
    Q_EMIT w->pctText->MouseUp();
    EXPECT_EQ(w->ToolPicture(w->pctText), QStringLiteral("pctText_Down"));
    Q_EMIT w->pctText->Click();
    // A new text is selected as soon as it is made, and its index leads to its record in
    // FrontPageTexts.
    ASSERT_TRUE(w->editor.SelectedItem.has_value());
    EXPECT_EQ(w->page.FrontPageTexts[size_t(w->editor.SelectedItem->index)].text.text, QStringLiteral("(enter text below)"));
    ASSERT_TRUE(w->pctDelete->ToolbarEnabled());
    // The pointer has to move over the tool first: the release then leaves the highlighted
    // picture. The text tool above got no move and stays down after its release.
    Q_EMIT w->pctDelete->MouseMove();
    Q_EMIT w->pctDelete->MouseDown();
    Q_EMIT w->pctDelete->MouseUp();
    EXPECT_EQ(w->ToolPicture(w->pctDelete), QStringLiteral("pctDelete_Hi"));
    Q_EMIT w->pctDelete->Click();
    EXPECT_FALSE(w->editor.SelectedItem.has_value());
    EXPECT_FALSE(w->page.IsLoaded(ItemText, 0));
    // LastSelectedText falls back to -50, which is no index, so nothing goes on referring to the
    // deleted text. LastSelectedButton does the same when a button is deleted.
    EXPECT_EQ(w->page.LastSelectedText, -50);
    EXPECT_FALSE(w->pctDelete->ToolbarEnabled());
    w->page.CancelDesignerOpen = true;
    Close(*w);
}

// One click changes three things together: the page stops drawing its buttons, the tool that adds
// buttons is disabled, and the tip now names what the next click will do. The spaces around the
// tip's words are part of the text.
TEST_F(DesignerWindow, HidingButtonsDisablesTheButtonToolAndChangesItsTip)
{
    auto w = Open(0);
    QTest::mouseClick(w->pctHideButtons, Qt::LeftButton);
    EXPECT_TRUE(w->compositor.HideButtons);
    EXPECT_FALSE(w->pctButton->ToolbarEnabled());
    EXPECT_EQ(w->pctHideButtons->toolTip(), QStringLiteral(" Show Buttons "));
    EXPECT_EQ(w->ToolPicture(w->pctButton), QStringLiteral("pctButton_Disabled"));
    w->page.CancelDesignerOpen = true;
    Close(*w);
}

TEST_F(DesignerWindow, LockedDragBlinksOnlyBeyondTenPixels)
{
    // The fake clock is made before the window, so it is in place when the window opens and is
    // still there when the window is destroyed. Blinking then moves on only when the test advances
    // it.
    cv::FakeClock clock;
    // The views are read while the window loads, so both settings have to be stored before Open;
    // the assertion on LockStuff confirms that they were picked up.
    cv::Settings().write(App::Title(), App::Title(), QStringLiteral("Lock Objects"), QStringLiteral("True"));
    cv::Settings().write(App::Title(), App::Title(), QStringLiteral("Show The Grid"), QStringLiteral("False"));
    auto w = Open(0);
    ASSERT_TRUE(w->editor.LockStuff);
    // Goes past one blink step of 500, to show that opening with locked objects does not by itself
    // leave the tool blinking.
    clock.Advance(600);
    ASSERT_FALSE(w->views->LockBlinkRunning());
    w->pctShapes_Click(); // a 100 x 100 shape in the middle of the page
    const CanvasControl before = w->page.Control(ItemShape, 0);
    // Objects are measured in units of 15 to a pixel and the mouse in pixels. A left edge of 3000
    // and a width of 1500 give (3000 + 750) / 15 = 250, so the press lands in the middle of the
    // shape.
    const QPoint start(int((before.left + before.width / 2) / 15), int((before.top + before.height / 2) / 15));
    QTest::mousePress(w->canvas, Qt::LeftButton, Qt::NoModifier, start);
    // Built by hand so that the event says the left button is held. NoButton is given as the
    // button that caused it, as Qt does for moves. Ten pixels is the most that still counts as no
    // drag.
    QMouseEvent move10(QEvent::MouseMove, QPointF(start + QPoint(10, 0)), w->canvas->mapToGlobal(QPointF(start + QPoint(10, 0))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->canvas, &move10);
    EXPECT_FALSE(w->views->LockBlinkRunning());
    QMouseEvent move11(QEvent::MouseMove, QPointF(start + QPoint(11, 0)), w->canvas->mapToGlobal(QPointF(start + QPoint(11, 0))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The eleventh pixel passes the limit and starts the blink.
    QApplication::sendEvent(w->canvas, &move11);
    EXPECT_TRUE(w->views->LockBlinkRunning());
    QStringList looks;
    // Each step of 500 swaps the picture: blink, normal, blink, normal. After the fourth, 2000 in
    // all, the blinking must have ended by itself although the button is still held.
    for (int i = 0; i < 4; ++i) {
        clock.Advance(500);
        looks << w->ToolPicture(w->pctLock);
    }
    EXPECT_EQ(looks, (QStringList {"pctLockBlink", "pctLock_Normal_On", "pctLockBlink", "pctLock_Normal_On"}));
    EXPECT_FALSE(w->views->LockBlinkRunning());
    QTest::mouseRelease(w->canvas, Qt::LeftButton, Qt::NoModifier, start + QPoint(11, 0));
    // The locked shape has not moved; the drag only gave the warning.
    EXPECT_EQ(w->page.Control(ItemShape, 0).left, before.left);
    w->page.CancelDesignerOpen = true;
    Close(*w);
}

// Saves a new page, closes it and opens it again. It shows that saving clears the unsaved state,
// that closing then cleans up both folders, and that loading an existing page does not count as a
// change.
TEST_F(DesignerWindow, BlankPageWithATextIsSavedIntoTheProject)
{
    auto w = Open(0);
    EXPECT_EQ(w->canvas->size(), QSize(500, 400));
    w->pctText_Click();
    w->pctShapes_Click();
    QApplication::processEvents();
    w->grab().save(Shot(QStringLiteral("objects")));
    w->pctSave_Click();
    // The folder path ends in a separator, so file names are simply appended to it.
    const QString frontPg = Folder(mdlRaredo::FrontPageFolderKind);
    EXPECT_TRUE(cv::fs::IsFile(frontPg + QStringLiteral("Image.knvl")));
    EXPECT_TRUE(cv::fs::IsFile(frontPg + QStringLiteral("FrontPage.jpg")));
    EXPECT_EQ(QImage(frontPg + QStringLiteral("FrontPage.jpg")).size(), QSize(500, 400));
    EXPECT_FALSE(w->pctSave->ToolbarEnabled());
    // Saved: closing asks nothing and leaves the working folder and the undo store empty.
    EXPECT_TRUE(Close(*w));
    // The prompt records every question, so an empty list means that none was asked; on failure
    // the texts of the questions are printed.
    EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(cv::fs::List(MenuPage::WorkingFolder(), QStringLiteral("*"), cv::fs::ListFlag::Files).entries.isEmpty());
    EXPECT_TRUE(cv::fs::List(Folder(mdlRaredo::DesignerUndoFolderKind), QStringLiteral("*"), cv::fs::ListFlag::Folders)
                    .entries.isEmpty());

    // Opened again, unchanged: nothing is asked.
    auto again = std::make_unique<mdiFrontPage>(0);
    // A saved page must load without Getting Started. If the question comes after all, the test
    // records a failure and answers "cancelled", so that no real dialog waits for a user.
    again->showGettingStarted = [] {
        ADD_FAILURE() << "the page exists";
        return int(StartCancelled);
    };
    ASSERT_TRUE(again->Load());
    again->show();
    QApplication::processEvents();
    EXPECT_TRUE(again->page.IsLoaded(ItemText, 0));
    // A page just loaded has nothing to save, whereas a new blank page starts out unsaved.
    EXPECT_FALSE(again->pctSave->ToolbarEnabled());
    EXPECT_TRUE(Close(*again));
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

// Cuts a saved page file short and opens it. The user must get one message that names the file, no
// visible error reports besides, and a file that is left byte for byte as it was.
TEST_F(DesignerWindow, APageFileCutAfterAButtonIsNamedOnceAndLeftAsItWas)
{
    auto w = Open(0);
    Q_EMIT w->pctButton->Click();
    ASSERT_TRUE(w->page.IsLoaded(ItemButton, 0));
    w->pctSave_Click();
    ASSERT_TRUE(Close(*w));
    const QString file = Folder(mdlRaredo::FrontPageFolderKind) + QStringLiteral("Image.knvl");
    const QByteArray whole = cv::testing::ReadBytes(file);
    // The button's section comes before its text and shape: the cut leaves
    // a button whose text was never read.
    const qsizetype after = whole.indexOf("Button}~!\r\n");
    // indexOf gives -1 when the marker is missing, and the cut below would then fall at a
    // meaningless place, so the test stops here.
    ASSERT_GT(after, 0);
    // The marker is 11 bytes long: "Button}~!" has nine, and the line end two. The file is
    // therefore cut 30 bytes into what follows it; with the marker at 200, the first 241 bytes
    // stay.
    const QByteArray cut = whole.left(after + 11 + 30);
    cv::testing::WriteBytes(file, cut);
    // Forgets the prompts and reports of the first window, so the counts below belong to the
    // reopening alone.
    prompt.Reset();
    reports.reports.clear();

    auto again = std::make_unique<mdiFrontPage>(0);
    ASSERT_TRUE(again->Load());
    again->show();
    QApplication::processEvents();
    EXPECT_TRUE(again->page.IsLoaded(ItemButton, 0));
    ASSERT_EQ(prompt.Texts(), QStringList {PageOpener::DamagedPageMessage(file)});
    // Silent reports are allowed, as the user does not see them. Only the others are collected,
    // and they are printed if there are any.
    QStringList shown;
    for (const cv::ErrorReport& r : reports.reports)
        if (!r.silent)
            shown << r.procedure + QStringLiteral(": ") + r.description;
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    again->grab().save(Shot(QStringLiteral("damaged-page")));
    // Nothing was changed: closing asks nothing and the file is as it was.
    EXPECT_TRUE(Close(*again));
    // Still the one message from loading: closing added no question about saving.
    EXPECT_EQ(prompt.Texts().size(), 1);
    EXPECT_EQ(cv::testing::ReadBytes(file), cut);
}

// Closes an unsaved DVD menu twice, first answering Cancel and then No. Cancel must keep the
// window open and set closeCancelled; No must let it go.
TEST_F(DesignerWindow, SaveChangesCancelKeepsTheWindowAndFailedSaveToo)
{
    SetDvdMenuPreparer(nullptr);
    auto w = Open(2, QSize(720, 480));
    // A new page counts as unsaved before anything is drawn on it, so closing is sure to ask.
    ASSERT_TRUE(w->pctSave->ToolbarEnabled());
    prompt.QueueAnswer(cv::PromptAnswer::Cancel);
    EXPECT_FALSE(Close(*w));
    EXPECT_TRUE(w->closeCancelled);
    EXPECT_EQ(prompt.Texts(), QStringList {"Save changes?"});
    // Without a preparer the DVD question is skipped and the entry is off.
    EXPECT_FALSE(w->mnuPrepareDVD->isEnabled());
    // Clears the recorded texts, so the list after the second close shows that this was its only
    // question and the DVD question did not follow.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    EXPECT_TRUE(Close(*w));
    EXPECT_EQ(prompt.Texts(), QStringList {"Save changes?"});
}

// Closes the same menu twice with a preparer registered. With a button that points to a missing
// movie, the check fails before the preparer is called and the window stays; with the button gone,
// the menu is handed over and the window closes.
TEST_F(DesignerWindow, DvdQuestionKeepsTheWindowWhileAMovieIsMissing)
{
    FakePreparer preparer;
    // Registered before the window opens, so that the window finds it and enables its entry for
    // preparing the DVD.
    SetDvdMenuPreparer(&preparer);
    auto w = Open(2, QSize(720, 480));
    EXPECT_TRUE(w->mnuPrepareDVD->isEnabled());
    // A button whose movie is missing.
    CanvasControl& c = w->page.LoadControl(ItemButton, 0);
    // 50 x 50 pixels, in units of 15 to a pixel: 750 each way.
    c.width = c.height = 50 * 15;
    w->page.FrontPageButtons[0].function = 9;
    w->page.FrontPageButtons[0].functionInfo = QStringLiteral("FILES00000001\\gone.mpg");
    w->page.FrontPageButtons[0].dvdMovieNumber = 1;
    // These fields hold indexes of other objects on the page; -1 is none, so the button stands
    // alone and nothing else has to be loaded with it.
    w->page.FrontPageButtons[0].picture = w->page.FrontPageButtons[0].shape = w->page.FrontPageButtons[0].text = -1;
    // Marks the page as saved. Otherwise "Save changes?" would come first and take the Yes that is
    // meant for the DVD question.
    w->EnableSaveTool(false);
    // Yes goes to the question about preparing; Ok is there for a message that may follow when the
    // check fails.
    prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Ok});
    EXPECT_FALSE(Close(*w));
    EXPECT_TRUE(w->dvdPrepareFailed);
    EXPECT_EQ(preparer.calls, 0);
    ASSERT_GE(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].startsWith(QStringLiteral("Prepare your DVD menu for burning?")));
    // Without buttons the menu is prepared and the window closes.
    w->page.UnloadObject(ItemButton, 0);
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    EXPECT_TRUE(Close(*w));
    EXPECT_EQ(preparer.calls, 1);
    // The hand-off carries the whole page as a picture, at the full NTSC frame size.
    EXPECT_EQ(preparer.last.page.size(), QSize(720, 480));
}

// Gives up at each of the two starting questions. Load must return false both times, and closing
// must ask nothing although a new page was under way. The test never shows these windows, so the
// empty list of prompts is the check that counts.
TEST_F(DesignerWindow, CancelledStartClosesSilently)
{
    auto w = std::make_unique<mdiFrontPage>(0);
    w->showGettingStarted = [] { return int(StartCancelled); };
    EXPECT_FALSE(w->Load());
    EXPECT_TRUE(w->page.CancelDesignerOpen);
    EXPECT_TRUE(Close(*w));
    EXPECT_TRUE(prompt.Requests().isEmpty());
    auto s = std::make_unique<mdiFrontPage>(3);
    s->showGettingStarted = [] { return int(StartBlank); };
    // True means that the size question was cancelled.
    s->showPageSize = [] { return true; };
    EXPECT_FALSE(s->Load());
    EXPECT_TRUE(Close(*s));
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

// The main window's "Loading ..." wait window is out of sight while Getting
// Started and the page size ask, and back for the rest of the load.
TEST_F(DesignerWindow, TheWaitWindowStepsAsideForTheStartingQuestions)
{
    // Puts up the wait window as the main window would before it opens a designer.
    mdlRaredo::ShowWait(QStringLiteral("Loading Disc Label"), mdlRaredo::NoProgress, mdlRaredo::NoProgress, nullptr);
    ASSERT_TRUE(frmPleaseWAit::Get().isVisible());
    QStringList seen;
    auto w = std::make_unique<mdiFrontPage>(3);
    w->showGettingStarted = [&] {
        // arg() writes a bool as 0 or 1, so "start wait 0" records that the wait window was hidden
        // at the moment the question was asked.
        seen << QStringLiteral("start wait %1").arg(frmPleaseWAit::Get().isVisible());
        return int(StartBlank);
    };
    w->showPageSize = [&, raw = w.get()] {
        seen << QStringLiteral("size wait %1").arg(frmPleaseWAit::Get().isVisible());
        raw->SetSize(500, 400);
        return false;
    };
    EXPECT_TRUE(w->Load());
    EXPECT_EQ(seen, (QStringList {"start wait 0", "size wait 0"}));
    EXPECT_TRUE(frmPleaseWAit::Get().isVisible());
    // The wait window is a single shared one, and Load leaves it showing, so the test has to hide
    // it again for the tests that follow.
    mdlRaredo::HideWait(nullptr);
    w->page.CancelDesignerOpen = true;
    EXPECT_TRUE(Close(*w));
}

TEST_F(DesignerWindow, CopyEntriesFollowEachPagesThumbnail)
{
    QDir().mkpath(Folder(mdlRaredo::DvdMenuFolderKind));
    // A single byte is no readable picture. The entry is enabled all the same, so it goes by the
    // thumbnail file being there and not by its contents.
    cv::testing::WriteBytes(Folder(mdlRaredo::DvdMenuFolderKind) + QStringLiteral("FrontPageThumb.jpg"), "x");
    auto w = Open(3);
    // Three cases side by side: a page with a thumbnail can be copied, a page without one is shown
    // but disabled, and the disc label's own entry is hidden because this window is the disc
    // label.
    EXPECT_TRUE(w->mnuThisProjectsDVDMenu->isEnabled());
    EXPECT_FALSE(w->mnuThisProjectsFrontPage->isEnabled());
    EXPECT_FALSE(w->mnuThisProjectsDiscLabel->isVisible());
    // Without templates or jump starts their entries are hidden.
    EXPECT_FALSE(w->mnuCopyFromTemplateLibrary->isVisible());
    EXPECT_FALSE(w->mnuJumpstart->isVisible());
    // The peer gets no window passed in; it finds the open designer by itself, which is why the
    // same object can report the change after the window is destroyed.
    cv::menu::DesignerOrganizerPeer peer;
    EXPECT_TRUE(peer.IsLoaded());
    EXPECT_EQ(peer.DesignerMode(), 3);
    EXPECT_FALSE(peer.MenuButtonSelected());
    w->page.CancelDesignerOpen = true;
    Close(*w);
    // Close only took the window off the screen; this destroys it.
    w.reset();
    EXPECT_FALSE(peer.IsLoaded());
}

TEST_F(DesignerWindow, OpenerGivesNothingWhenTheStartIsCancelled)
{
    // No answer scripted: the getting-started dialog is closed as soon as it shows.
    QTimer::singleShot(0, [] {
        // Runs once, inside the dialog's own event loop: OpenImageDesigner does not return while
        // the dialog is up, so nothing placed after that call could close it.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    EXPECT_FALSE(cv::menu::OpenImageDesigner(0));
    // The cancelled window must not linger as the current designer.
    EXPECT_EQ(mdiFrontPage::Current(), nullptr);
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

TEST_F(DesignerWindow, DvdMenuTakesThePalFrameWithoutAsking)
{
    // SetUp chose NTSC. The frame is settled in Load, so PAL has to be set before it.
    Preferences.VideoType = 1;
    auto w = std::make_unique<mdiFrontPage>(2);
    w->showGettingStarted = [] { return int(StartBlank); };
    w->showPageSize = [] {
        // Being asked at all is the failure. Returning true also cancels the start, so the test
        // stops at Load.
        ADD_FAILURE() << "a DVD menu has a fixed size";
        return true;
    };
    ASSERT_TRUE(w->Load());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();
    EXPECT_EQ(w->canvas->size(), QSize(720, 576));
    EXPECT_EQ(w->PageSize(), QSize(720, 576));
    // The image size entry refuses to change it.
    w->mnuImageSize->trigger();
    // Exactly one message explains the refusal, and no size dialog follows it.
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].startsWith(QStringLiteral("You are editing your DVD menu.")));
    w->page.CancelDesignerOpen = true;
    Close(*w);
}

TEST_F(DesignerWindow, OpenerWithTheRealDialogsMakesABlankPageThatSaves)
{
    // The user takes each dialog's preselection: a blank page, 500 x 400.
    QStringList seen;
    QTimer answer;
    // Ticks every 20 ms and answers whichever modal dialog is up; between dialogs it finds none
    // and waits for the next tick. Each tick that finds one adds its title, so exactly two titles
    // at the end mean that each dialog closed at its first click.
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen << modal->windowTitle();
        if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("cmdOK")))
            ok->click();
    });
    answer.start(20);
    ASSERT_TRUE(cv::menu::OpenImageDesigner(0));
    // Stopped once the window is open, or the timer would also press OK in any later dialog and
    // hide it from the test.
    answer.stop();
    mdiFrontPage* w = mdiFrontPage::Current();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(seen, (QStringList {"Getting Started", "Image Size"}));
    EXPECT_EQ(w->PageSize(), QSize(500, 400));
    w->pctText_Click();
    w->pctSave_Click();
    const QString frontPg = Folder(mdlRaredo::FrontPageFolderKind);
    EXPECT_TRUE(cv::fs::IsFile(frontPg + QStringLiteral("Image.knvl")));
    EXPECT_TRUE(cv::fs::IsFile(frontPg + QStringLiteral("FrontPage.jpg")));
    // The opener made this window and the test does not own it. The QPointer turns null when the
    // window is destroyed, which is how the test sees that closing deletes it.
    QPointer<mdiFrontPage> guard(w);
    w->close();
    QApplication::processEvents();
    // processEvents does not carry out deleteLater at this level, so the pending deletions are
    // sent explicitly before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(mdiFrontPage::Current(), nullptr);
    EXPECT_TRUE(prompt.Requests().isEmpty());
}

// Builds a page with one object of each kind, then deletes, undoes, saves and reopens it. The
// counts build on each other: every step up to the save changes the undo level or the indexes that
// later checks rely on, so a step added in between shifts the numbers below.
TEST_F(DesignerWindow, DesignsAPageEndToEndWithUndoAndSave)
{
    // A 1200 x 800 picture to add from a file.
    const QString pictureFile = cv::testing::MakeTempDir(QStringLiteral("pictures")) + QStringLiteral("/sunset.png");
    {
        QImage image(1200, 800, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        for (int y = 0; y < 800; y += 100)
            for (int x = (y / 100 % 2) * 100; x < 1200; x += 200)
                for (int yy = y; yy < y + 100; ++yy)
                    for (int xx = x; xx < x + 100; ++xx)
                        image.setPixel(xx, yy, qRgb(40, 80, 160));
        ASSERT_TRUE(image.save(pictureFile));
    }
    cv::FakeFileChooser chooser;
    chooser.QueueAnswer(pictureFile);

    auto w = Open(0);
    // Making the blank page is not a step that can be undone, so the history starts at zero.
    EXPECT_EQ(w->mnuUndo->text(), QStringLiteral("Undo (0 levels)"));
    EXPECT_FALSE(w->mnuUndo->isEnabled());

    // Each new object lands in the middle; a drag takes it aside.
    auto dragBy = [&w](ObjectRef o, float dx, float dy) {
        // A copy, because the live control changes while it is dragged and the distance is
        // measured from the start.
        const CanvasControl c = w->page.Control(o.kind, o.index);
        const float x = c.left + c.width / 2, y = c.top + c.height / 2;
        w->editor.MouseDown(MouseButton::Left, x, y);
        // Moves in two steps, halfway and then the whole way, as a real drag arrives in several
        // moves.
        w->editor.MouseMove(int(MouseButton::Left), x + dx / 2, y + dy / 2);
        w->editor.MouseMove(int(MouseButton::Left), x + dx, y + dy);
        w->editor.MouseUp(MouseButton::Left, x + dx, y + dy);
        const CanvasControl moved = w->page.Control(o.kind, o.index);
        // The object may come to rest up to 225 units, 15 pixels, away from where the drag would
        // put it exactly.
        EXPECT_NEAR(moved.left - c.left, dx, 15 * 15) << int(o.kind);
        EXPECT_NEAR(moved.top - c.top, dy, 15 * 15) << int(o.kind);
    };
    // A text, a shape, a picture and a button, each with its undo point.
    Q_EMIT w->pctText->Click();
    ASSERT_TRUE(w->page.IsLoaded(ItemText, 0));
    EXPECT_EQ(w->page.FrontPageTexts[0].text.text, QStringLiteral("(enter text below)"));
    dragBy({ItemText, 0}, 0, -150 * 15);
    Q_EMIT w->pctShapes->Click();
    ASSERT_TRUE(w->page.IsLoaded(ItemShape, 0));
    EXPECT_EQ(w->page.FrontPageShapes[0].shape, 9001);
    dragBy({ItemShape, 0}, 160 * 15, 100 * 15);
    auto* browse = w->findChild<QAction*>(QStringLiteral("mnuBrowseForFile"));
    ASSERT_NE(browse, nullptr);
    browse->trigger();
    ASSERT_TRUE(w->page.IsLoaded(ItemPicture, 0));
    // 1200 x 800 is shown at 153 x 102 pixels, which keeps the ratio of 1.5.
    EXPECT_EQ(QSizeF(w->page.Control(ItemPicture, 0).width / 15, w->page.Control(ItemPicture, 0).height / 15),
        QSizeF(153, 102));
    dragBy({ItemPicture, 0}, -150 * 15, 100 * 15);
    const CanvasControl picture = w->page.Control(ItemPicture, 0);
    // The working copy of the picture is itself reduced, from 1200 x 800 to 600 x 400.
    EXPECT_EQ(QImage(MenuPage::WorkingFolder() + QStringLiteral("picture0.jpg")).size(), QSize(600, 400));
    Q_EMIT w->pctButton->Click();
    ASSERT_TRUE(w->page.IsLoaded(ItemButton, 0));
    const ButtonInfo button = w->page.FrontPageButtons[0];
    // The button brings its own text and shape. Index 0 of each kind is taken by the objects added
    // before, so both get index 1, and the button's record holds these indexes.
    EXPECT_EQ(button.text, 1);
    EXPECT_EQ(button.shape, 1);
    // The button's shape is 2001 and not the chooser's 9001, so adding a button does not go
    // through the shape chooser.
    EXPECT_EQ(w->page.FrontPageShapes[1].shape, 2001);
    const CanvasControl buttonBox = w->page.Control(ItemButton, 0);
    // 150 x 70 in the middle of the page (within its frame's few pixels).
    EXPECT_EQ(QSizeF(buttonBox.width / 15, buttonBox.height / 15), QSizeF(150, 70));
    // Half the width added to the left edge gives the middle: 75 of 150 here, expected at 250 on a
    // page 500 wide; below it is 35 of 70, expected at 200 of 400.
    EXPECT_NEAR(buttonBox.left / 15 + 75, 250, 5);
    EXPECT_NEAR(buttonBox.top / 15 + 35, 200, 5);
    // Four new objects and three drags make seven levels; the button was not dragged.
    EXPECT_EQ(w->mnuUndo->text(), QStringLiteral("Undo (7 levels)"));
    EXPECT_TRUE(w->mnuUndo->isEnabled());
    EXPECT_TRUE(w->pctSave->ToolbarEnabled());
    QApplication::processEvents();
    w->grab().save(Shot(QStringLiteral("designed")));

    // Deleting the picture moves its files into the undo store; Undo puts
    // picture and files back where they were.
    w->editor.SetSelectedItem(ObjectRef {ItemPicture, 0}, false);
    Q_EMIT w->pctDelete->Click();
    EXPECT_FALSE(w->page.IsLoaded(ItemPicture, 0));
    EXPECT_FALSE(QFile::exists(MenuPage::WorkingFolder() + QStringLiteral("picture0.jpg")));
    // The deletion is the eighth level. Undoing it leads back to seven, so the undo itself adds no
    // level.
    EXPECT_EQ(w->mnuUndo->text(), QStringLiteral("Undo (8 levels)"));
    w->mnuUndo->trigger();
    ASSERT_TRUE(w->page.IsLoaded(ItemPicture, 0));
    const CanvasControl back = w->page.Control(ItemPicture, 0);
    EXPECT_EQ(QRectF(back.left, back.top, back.width, back.height),
        QRectF(picture.left, picture.top, picture.width, picture.height));
    EXPECT_TRUE(QFile::exists(MenuPage::WorkingFolder() + QStringLiteral("picture0.jpg")));
    EXPECT_EQ(w->mnuUndo->text(), QStringLiteral("Undo (7 levels)"));

    // Deleting the button takes its text and shape along, and the next new
    // button copies no look of it; Undo brings all three back.
    w->editor.SetSelectedItem(ObjectRef {ItemButton, 0}, false);
    w->mnuDeleteObject->trigger();
    EXPECT_FALSE(w->page.IsLoaded(ItemButton, 0));
    EXPECT_FALSE(w->page.IsLoaded(ItemText, 1));
    EXPECT_FALSE(w->page.IsLoaded(ItemShape, 1));
    // The text added by itself does not belong to the button and must survive its deletion.
    EXPECT_TRUE(w->page.IsLoaded(ItemText, 0));
    EXPECT_EQ(w->page.LastSelectedButton, -50);
    w->mnuUndo->trigger();
    EXPECT_TRUE(w->page.IsLoaded(ItemButton, 0));
    EXPECT_TRUE(w->page.IsLoaded(ItemText, 1));
    EXPECT_TRUE(w->page.IsLoaded(ItemShape, 1));
    // The link has to point to the restored text, or the button would come back without its
    // caption.
    EXPECT_EQ(w->page.FrontPageButtons[0].text, 1);

    // "Show Boxes" draws the canvas's object boxes.
    w->mnuShowBoxes->trigger();
    EXPECT_TRUE(w->editor.ShowBoxes);
    EXPECT_TRUE(w->mnuShowBoxes->isChecked());
    // Two texts, two shapes, one picture and one button; the button's own text and shape have
    // boxes of their own.
    EXPECT_EQ(w->editor.ObjectBoxes().size(), 6);
    w->mnuShowBoxes->trigger();
    EXPECT_FALSE(w->editor.ShowBoxes);

    // Save writes the page with every object; opened again, it holds them.
    w->pctSave_Click();
    const QString frontPg = Folder(mdlRaredo::FrontPageFolderKind);
    EXPECT_EQ(QImage(frontPg + QStringLiteral("FrontPage.jpg")).size(), QSize(500, 400));
    EXPECT_TRUE(cv::fs::IsFile(frontPg + QStringLiteral("picture0.jpg")));
    EXPECT_FALSE(w->pctSave->ToolbarEnabled());
    EXPECT_TRUE(Close(*w));
    EXPECT_TRUE(prompt.Requests().isEmpty()) << prompt.Texts().join(QLatin1Char('|')).toStdString();
    // Closing removes the whole undo folder, not just its contents.
    EXPECT_FALSE(QDir(UndoHistory::UndoStore()).exists());

    auto again = std::make_unique<mdiFrontPage>(0);
    ASSERT_TRUE(again->Load());
    again->show();
    QApplication::processEvents();
    for (ObjectRef o : {ObjectRef {ItemText, 0}, ObjectRef {ItemShape, 0}, ObjectRef {ItemPicture, 0},
             ObjectRef {ItemButton, 0}, ObjectRef {ItemText, 1}, ObjectRef {ItemShape, 1}})
        EXPECT_TRUE(again->page.IsLoaded(o.kind, o.index)) << int(o.kind) << " " << o.index;
    // The history ends with the window; a reopened page starts again at zero.
    EXPECT_EQ(again->mnuUndo->text(), QStringLiteral("Undo (0 levels)"));
    again->grab().save(Shot(QStringLiteral("designed-reopened")));
    EXPECT_TRUE(Close(*again));
}

TEST_F(DesignerWindow, SelectedObjectMenuCentresChangesThePictureAndBringsToFront)
{
    const QString folder = cv::testing::MakeTempDir(QStringLiteral("pictures"));
    const QString first = folder + QStringLiteral("/wide.png"), second = folder + QStringLiteral("/tall.png");
    // One picture is wide and the other tall, so the size of the stored file tells later which of
    // the two is in use.
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(first));
    QImage tall(100, 300, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    ASSERT_TRUE(tall.save(second));
    cv::FakeFileChooser chooser;
    // The answers are used in order: the first file when the picture is added, the second when it
    // is changed.
    chooser.QueueAnswer(first);
    chooser.QueueAnswer(second);
    auto w = Open(0);
    auto* browse = w->findChild<QAction*>(QStringLiteral("mnuBrowseForFile"));
    ASSERT_NE(browse, nullptr);
    browse->trigger();
    ASSERT_TRUE(w->page.IsLoaded(ItemPicture, 0));
    Q_EMIT w->pctText->Click();
    ASSERT_TRUE(w->page.IsLoaded(ItemText, 0));

    // Follows a path such as "C&enter/&Horizontal" down through the submenus, comparing the texts
    // with their & signs. It gives null when a part is missing or when a part before the last has
    // no submenu, so a test can also check that an entry is absent.
    auto action = [](QMenu& menu, const QString& path) -> QAction* {
        QMenu* in = &menu;
        const QStringList parts = path.split(QLatin1Char('/'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QAction* found = nullptr;
            for (QAction* a : in->actions())
                if (a->text() == parts[i])
                    found = a;
            if (!found || i == parts.size() - 1)
                return found;
            in = found->menu();
            if (!in)
                return nullptr;
        }
        return nullptr;
    };

    // The text: moved off-centre, "C&enter" / "&Horizontal" brings it back across only.
    CanvasControl& text = w->page.Control(ItemText, 0);
    // The reference is to the page's own control, so the new position counts at once and the
    // result of the command can be read through it. In pixels the text now sits at 1 across and 2
    // down.
    text.left = 15;
    text.top = 30;
    {
        QMenu menu;
        w->FillSelectedObjectMenu(menu);
        // The text was added last and is still selected, so the menu is filled for it.
        EXPECT_EQ(menu.title(), QStringLiteral("Selected Text"));
        EXPECT_EQ(action(menu, QStringLiteral("&Change Picture")), nullptr);
        QAction* across = action(menu, QStringLiteral("C&enter/&Horizontal"));
        ASSERT_NE(across, nullptr);
        across->trigger();
    }
    EXPECT_FLOAT_EQ(text.left, w->page.formWidth / 2 - text.width / 2);
    EXPECT_FLOAT_EQ(text.top, 30);

    // The menu bar's "Selected Object" follows the selection too.
    Q_EMIT w->mnuSelectedObject->aboutToShow();
    EXPECT_TRUE(w->mnuDeleteObject->isVisible());
    EXPECT_FALSE(w->mnuFunction->isVisible());
    EXPECT_FALSE(w->mnuTexture->isVisible());
    w->editor.SelectNothing();
    // Sending the signal refreshes the entries as opening the menu would, without a pop-up on the
    // screen. With nothing selected the page's own entries, such as the texture, take the place of
    // the object's.
    Q_EMIT w->mnuSelectedObject->aboutToShow();
    EXPECT_FALSE(w->mnuDeleteObject->isVisible());
    EXPECT_TRUE(w->mnuTexture->isVisible());

    // The picture: "&Change Picture" replaces its image in place.
    w->editor.SetSelectedItem(ObjectRef {ItemPicture, 0}, false);
    {
        QMenu menu;
        w->FillSelectedObjectMenu(menu);
        EXPECT_EQ(menu.title(), QStringLiteral("Selected Picture"));
        ASSERT_NE(action(menu, QStringLiteral("&Change Picture")), nullptr);
        // Opening this submenu makes the next picture command replace the selected picture. The
        // same browse action that added a picture before now changes it.
        Q_EMIT w->mnuChangePicture->aboutToShow();
        EXPECT_TRUE(w->editor.ChangeExistingPicture);
        browse->trigger();
        // Brought to the front above the text, by the menu too.
        EXPECT_EQ(w->page.PaintObjectsOrder.last(), (ObjectRef {ItemText, 0}));
        // PaintObjectsOrder runs from back to front, so the last entry is the object on top.
        // Changing the image did not alter the order; this command does.
        QAction* front = action(menu, QStringLiteral("Bring to &Front"));
        ASSERT_NE(front, nullptr);
        front->trigger();
    }
    // No second picture appeared: the tall image took over index 0 and its file.
    EXPECT_FALSE(w->page.IsLoaded(ItemPicture, 1));
    EXPECT_EQ(QImage(MenuPage::WorkingFolder() + QStringLiteral("picture0.jpg")).size(), QSize(100, 300));
    EXPECT_EQ(w->page.PaintObjectsOrder.last(), (ObjectRef {ItemPicture, 0}));
    // The add-picture tool disarms the change again.
    w->editor.ArmPictureCommands(CanvasEditor::PictureCommand::AddPicture);
    EXPECT_FALSE(w->editor.ChangeExistingPicture);
    w->page.CancelDesignerOpen = true;
    Close(*w);
}

TEST_F(DesignerWindow, FindInProjectShowsTheOrganizerAfterOk)
{
    int opened = 0;
    // The opener is a global setting and refers to a local counter, so it has to be taken back
    // before the test ends.
    OrganizerOpener::SetOpener([&opened] { ++opened; });
    auto w = Open(0);
    auto* find = w->findChild<QAction*>(QStringLiteral("mnuFindInProject"));
    ASSERT_NE(find, nullptr);
    prompt.QueueAnswer(cv::PromptAnswer::Cancel);
    // Cancel in the prompt must not open the organizer; only the Ok that follows raises the count
    // to one.
    find->trigger();
    EXPECT_EQ(opened, 0);
    prompt.QueueAnswer(cv::PromptAnswer::Ok);
    find->trigger();
    EXPECT_EQ(opened, 1);
    OrganizerOpener::SetOpener(nullptr);
    w->page.CancelDesignerOpen = true;
    Close(*w);
}

TEST_F(DesignerWindow, DroppedFileBecomesAPictureAndAHandleResizeIsUndone)
{
    const QString file = cv::testing::MakeTempDir(QStringLiteral("pictures")) + QStringLiteral("/dropped.png");
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(file));
    auto w = Open(0);

    // The drag's data is owned by the test and only pointed to by both events, so it has to
    // outlive them. The drag enters the canvas before it drops, as a real one does.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->canvas, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->canvas, &drop);
    ASSERT_TRUE(w->page.IsLoaded(ItemPicture, 0));
    EXPECT_EQ(w->editor.SelectedItem, (ObjectRef {ItemPicture, 0}));
    EXPECT_EQ(w->mnuUndo->text(), QStringLiteral("Undo (1 levels)"));

    // The lower right handle, dragged 40 pixels each way, grows the picture.
    const CanvasControl before = w->page.Control(ItemPicture, 0);
    ASSERT_TRUE(w->editor.marks.resizeVisible);
    // The handle's box is in units of 15 to a pixel, so its centre is divided by 15 to give the
    // mouse position on the canvas.
    const QPoint handle = (w->editor.marks.resize[4].center() / 15).toPoint();
    QTest::mousePress(w->canvas, Qt::LeftButton, Qt::NoModifier, handle);
    QMouseEvent move(QEvent::MouseMove, QPointF(handle + QPoint(40, 40)), w->canvas->mapToGlobal(QPointF(handle + QPoint(40, 40))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->canvas, &move);
    QTest::mouseRelease(w->canvas, Qt::LeftButton, Qt::NoModifier, handle + QPoint(40, 40));
    const CanvasControl grown = w->page.Control(ItemPicture, 0);
    // Only a lower limit is checked: the picture must grow by more than 20 pixels for a drag of
    // 40, which leaves room for a size that does not follow the pointer exactly.
    EXPECT_GT(grown.width, before.width + 20 * 15);
    // The whole resize, from press to release, counts as one level.
    EXPECT_EQ(w->mnuUndo->text(), QStringLiteral("Undo (2 levels)"));

    w->mnuUndo->trigger();
    // Back to its box, to the pixel the history keeps.
    const CanvasControl undone = w->page.Control(ItemPicture, 0);
    EXPECT_NEAR(undone.left, before.left, 15);
    EXPECT_NEAR(undone.top, before.top, 15);
    EXPECT_NEAR(undone.width, before.width, 15);
    EXPECT_NEAR(undone.height, before.height, 15);
    EXPECT_EQ(w->mnuUndo->text(), QStringLiteral("Undo (1 levels)"));
    w->page.CancelDesignerOpen = true;
    Close(*w);
}
