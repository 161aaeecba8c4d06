/*
 * Drives the slideshow editor window and its silence, folder and transition dialogs through their
 * own handlers, then reads back the widgets and the document behind them. The window, the prompt
 * recorder, the organizer and the error list come from the fixture and are shared by the steps of
 * a test. Order matters: prompt answers and dialog handlers are set up before the call that needs
 * them, because the dialog is dealt with while that call is still running. The write fault, the
 * text input box and the transition message are replaced by functions, and the test that replaces
 * one also puts it back.
 */
#include "EditorFixture.h"

#include "frmSilence.h"
#include "frmTransitions.h"
#include "frmWhichFolder.h"

#include "PictureBox.h"
#include "TreeView.h"
#include "mdlAudio.h"
#include "mdlRaredoDurations.h"

#include <QCheckBox>
#include <QKeyEvent>

#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

TEST_F(EditorFixture, ANewSlideshowOpensEmptyOnTheOptionsTab)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->txtTitle->text(), "(untitled)");
    EXPECT_EQ(window->CurrentTab(), 1);
    EXPECT_EQ(window->TabPanel(), window->pctDetails[1]);
    EXPECT_EQ(window->doc.SlideCount(), 0);
    EXPECT_TRUE(window->lblNoPictures->isVisibleTo(window.get()));
    EXPECT_FALSE(window->cmdCreateMovie->isEnabled());
    EXPECT_EQ(window->lblMusicTime->text(), "0:00");
    EXPECT_EQ(engine.binds, 1);
    // Before the first save tab 4 has no panel of its own to show: TabPanel gives panel 0, whose
    // label tells the user to save. The hint is part of the window, so the prompt list stays
    // empty.
    window->SetTab(4);
    EXPECT_EQ(window->TabPanel(), window->pctDetails[0]);
    EXPECT_TRUE(window->pctDetails[0]->findChild<QLabel*>()->text().contains("Must click the \"Save\" button first."));
    EXPECT_TRUE(prompt.Texts().isEmpty());
}

TEST_F(EditorFixture, AnExistingSlideshowShowsItsRowsTotalsAndTheItemsTitle)
{
    // The file has to be in place before OpenSlideshow is called with its name. The title shown
    // afterwards is the one passed in the call.
    InstallFixture("show.cslid");
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "show.cslid", "Family Reunion"));
    EXPECT_EQ(window->txtTitle->text(), "Family Reunion");
    EXPECT_EQ(window->lstPictures->model()->rowCount(), 3);
    EXPECT_EQ(window->lstMusic->model()->rowCount(), 2);
    EXPECT_EQ(window->lblPictureCount->text(), "3");
    EXPECT_EQ(window->lblPictureTime->text(), "0:17");
    EXPECT_EQ(window->lblMusicTime->text(), "3:25");
    EXPECT_FALSE(window->lblNoPictures->isVisibleTo(window.get()));
    EXPECT_FALSE(window->doc.StuffChanged);
    window->doc.lstPictures.SetCurCell(1, 2);
    window->resize(1000, 640);
    // Lets the pending resize and layout events run, so that the grabbed picture shows the window
    // at its new size.
    QApplication::processEvents();
    Grab(*window, "slideshow-editor.png");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// Close depends on two flags of the document. StuffChanged brings up the question, where Cancel
// keeps the window and the edit, and No closes without saving. movieInProgress comes before that:
// while it is set, Close only shows a message and asks nothing, even with unsaved changes.
TEST_F(EditorFixture, ClosingAsksOnlyAfterAnEdit)
{
    InstallFixture("show.cslid");
    window->OpenSlideshow("FILES00000001", "show.cslid", "Reunion");
    // After Save, Close asks nothing.
    window->pctSave_Click();
    window->cmdCancel_Click();
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_FALSE(window->IsOpen());

    window->OpenSlideshow("FILES00000001", "show.cslid", "Reunion");
    qint32 row = -1;
    // With row at -1 the sound goes to the end of the list: the two rows from the file become
    // three. This is the edit that makes the next Close ask.
    window->AddSoundToSlideshow("FILES00000001\\a.ogg", "a", row, 10);
    prompt.QueueAnswer(cv::PromptAnswer::Cancel);
    window->cmdCancel_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"Save changes before closing?"});
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNoCancel);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->doc.StuffChanged);
    EXPECT_EQ(window->doc.MusicCount(), 3);

    // A running movie refuses every way of closing.
    window->doc.movieInProgress = true;
    // Empties the recorded texts, so that the comparison below sees the movie message alone and
    // not the earlier question as well.
    prompt.Reset();
    window->cmdCancel_Click();
    EXPECT_EQ(prompt.Texts(),
        QStringList {"Either wait for movie to finish being created or cancel it before closing "
                     "this window."});
    EXPECT_TRUE(window->IsOpen());
    // The edit is still unsaved, so once the flag is down Close gets as far as the question again,
    // and the queued No answers it.
    window->doc.movieInProgress = false;
    prompt.QueueAnswer(cv::PromptAnswer::No);
    window->cmdCancel_Click();
    EXPECT_FALSE(window->IsOpen());
}

// A save that fails must lose nothing. Both ways of saving are tried, OK and a Yes to the closing
// question, and after each the window is still open; the document is still marked as changed and
// the file on disk has its old bytes. Once writing works again, the same OK saves and closes.
TEST_F(EditorFixture, AFailedSaveKeepsTheWindowOpenAndTheFileWhole)
{
    const QString path = InstallFixture("show.cslid");
    const QByteArray before = cv::testing::ReadBytes(path);
    window->OpenSlideshow("FILES00000001", "show.cslid", "Reunion");
    qint32 row = -1;
    window->AddSoundToSlideshow("FILES00000001\\a.ogg", "a", row, 10);
    // Returning true makes a write fail. The path is ignored, so this holds for every file until
    // the function is taken out again.
    cv::SetWriteFaultForTesting([](const QString&) { return true; });
    window->cmdOK_Click();
    EXPECT_TRUE(window->IsOpen());
    // Yes to the question saves, fails, and keeps the window too.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    window->cmdCancel_Click();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(window->doc.StuffChanged);
    EXPECT_EQ(cv::testing::ReadBytes(path), before);
    EXPECT_FALSE(errors.isEmpty());
    // An empty function takes the fault away. The retry then shows that the edit survived both
    // failures, since the file's bytes differ from the first reading.
    cv::SetWriteFaultForTesting({});
    window->cmdOK_Click();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_NE(cv::testing::ReadBytes(path), before);
}

// OpenSlideshow on a window with unsaved changes goes through the same question as Close. Cancel
// makes it return false and leaves the old document loaded with its edit; No drops the edit and
// loads the new one.
TEST_F(EditorFixture, OpeningAnotherSlideshowFirstClosesTheOpenOne)
{
    const QString first = InstallFixture("first.cslid");
    const QByteArray firstBytes = cv::testing::ReadBytes(first);
    window->OpenSlideshow("FILES00000001", "first.cslid", "First");
    AddPictureRow();
    prompt.QueueAnswer(cv::PromptAnswer::Cancel);
    EXPECT_FALSE(window->OpenSlideshow("FILES00000001", "", "Second"));
    EXPECT_EQ(prompt.Texts(), QStringList {"Save changes before closing?"});
    EXPECT_EQ(window->doc.SlideshowFileName, "first.cslid");
    // Three slides from the file and the one just added: the refused open took nothing away.
    EXPECT_EQ(window->doc.SlideCount(), 4);

    prompt.QueueAnswer(cv::PromptAnswer::No);
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    EXPECT_EQ(window->doc.SlideCount(), 0);
    EXPECT_EQ(window->txtTitle->text(), "(untitled)");
    EXPECT_FALSE(window->doc.StuffChanged);
    // The answer No must not write, so the first file is compared byte for byte.
    EXPECT_EQ(cv::testing::ReadBytes(first), firstBytes);
}

TEST_F(EditorFixture, OneRowTurnsBothArrowsOff)
{
    window->OpenSlideshow("FILES00000001", "", "");
    AddPictureRow();
    EXPECT_EQ(window->doc.lstPictures.CurRow(), 1);
    EXPECT_FALSE(window->pctPictureVert[0]->isEnabled());
    EXPECT_FALSE(window->pctPictureVert[1]->isEnabled());
    EXPECT_TRUE(window->cmdModify->isEnabled());
    EXPECT_TRUE(window->cmdRemovePictures->isEnabled());
    // A second row turns on arrow 0 alone. The two arrows are switched separately, so each needs
    // its own check.
    AddPictureRow();
    EXPECT_TRUE(window->pctPictureVert[0]->isEnabled());
    EXPECT_FALSE(window->pctPictureVert[1]->isEnabled());
    // Two rows selected: Modify off, Remove on.
    window->lstPictures->selectAll();
    EXPECT_FALSE(window->cmdModify->isEnabled());
    EXPECT_TRUE(window->cmdRemovePictures->isEnabled());
}

// Both lists share one set of menu items, and SetupMenuItems only changes their wording: 1 is for
// music, 0 for pictures. Going back to 0 shows that no music wording is left behind.
TEST_F(EditorFixture, TheMenusSwitchWordingBetweenTheLists)
{
    window->SetupMenuItems(1);
    EXPECT_EQ(window->mnuAddAllPictures->text(), "&All Music Files in Project");
    EXPECT_EQ(window->mnuAddTextSlide->text(), "Silence...");
    EXPECT_EQ(window->selectedItemType(), 1);
    window->SetupMenuItems(0);
    EXPECT_EQ(window->mnuAddAllPictures->text(), "&All Pictures in Project");
    EXPECT_EQ(window->mnuRemoveSelected->text(), "&Selected Picture(s)");
    EXPECT_EQ(window->mnuAddTextSlide->text(), "Text Slide");
}

// The length accepted with OK is kept for the next new silence: the first dialog starts at 0:20,
// is set to 45 seconds, and the second starts at 0:45. The second is cancelled, so the list ends
// with one row.
TEST_F(EditorFixture, NewSilencesStartAtTheLastLength)
{
    window->OpenSlideshow("FILES00000001", "", "");
    QString shown;
    WhenShown<frmSilence>([&](frmSilence& d) {
        shown = d.windowTitle() + " " + mdlAudio::SecondsToTimeText(d.chosenSeconds());
        d.SetSeconds(45);
        d.cmdOK_Click();
    });
    window->AddSilence();
    EXPECT_EQ(shown, "Silence 0:20");
    WhenShown<frmSilence>([&](frmSilence& d) {
        shown = d.windowTitle() + " " + mdlAudio::SecondsToTimeText(d.chosenSeconds());
        Grab(d, "silence-dialog.png");
        d.cmdCancel_Click();
    });
    window->AddSilence();
    EXPECT_EQ(shown, "Silence 0:45");
    EXPECT_EQ(window->doc.MusicCount(), 1);
    EXPECT_EQ(window->doc.MusicCell(1, "duration"), "0:45");
}

TEST_F(EditorFixture, ASongsDurationIsExplainedAndShortened)
{
    // Stands in for measuring a real file: whatever the path, the length is 185000 ms, which is
    // 185 s or 3:05.
    window->doc.soundLength = [](const QString&) { return 185000; };
    qint32 row = -1;
    window->doc.AddSoundToSlideshow("FILES00000001\\song.ogg", "Song", row, 185);
    frmSilence d(window->doc);
    d.soundFilename = files + "FILES00000001/song.ogg";
    d.modifyingRow = 1;
    d.SetSeconds(185);
    d.Form_Activate();
    EXPECT_EQ(d.windowTitle(), "Duration");
    EXPECT_EQ(
        d.Label5->text(), "The song duration is 3:05.  Here you can make it shorter for your slideshow if you like.");
    // The bar runs backwards, with longer times at lower values. Bar value and seconds add up to
    // kMax + 1, which the cases of the Modify test further down put at 7200, so 185 s stands at
    // 7015.
    EXPECT_EQ(d.VScroll1->value(), frmSilence::kMax - 185 + 1);
    d.SetSeconds(120);
    d.cmdOK_Click();
    // Shortening changes three things together: the milliseconds of the row, its readable duration
    // and the total of the music list. With a single row the total equals that row, 2:00.
    EXPECT_EQ(window->doc.MusicCell(1, "durationmilliseconds"), "120000");
    EXPECT_EQ(window->doc.MusicCell(1, "duration"), "2:00");
    EXPECT_EQ(window->doc.lblMusicTime, "2:00");

    frmSilence defaults(window->doc);
    // In this mode the same dialog sets an option of the document instead of a music row: OK
    // stores the 7 seconds as "0:07" under defaultDuration.
    defaults.defaultSlideSecondsMode = true;
    defaults.Form_Activate();
    EXPECT_EQ(defaults.windowTitle(), "Default Seconds");
    defaults.SetSeconds(0); // outside the bar: its nearest end
    EXPECT_EQ(defaults.chosenSeconds(), 1);
    defaults.SetSeconds(7);
    defaults.cmdOK_Click();
    EXPECT_EQ(window->doc.OptionValue("defaultDuration"), "0:07");
}

TEST_F(EditorFixture, TheFolderChooserCopiesTheOrganizersTree)
{
    // Each node gives key, title, image, selected image, whether it is expanded, and the key of
    // its parent. Parents stand before their children here, and the two nodes without a parent
    // become the top-level items.
    const std::vector<SlideshowFolderNode> nodes {
        {"FILES00000001", "Family", 1, 2, true, ""},
        {"FILES00000002", "Grandparents", 1, 2, false, "FILES00000001"},
        {"FILES00000004", "Letters", 3, 4, false, "FILES00000002"},
        {"FILES00000003", "Trips", 1, 2, false, ""},
    };
    frmWhichFolder chooser(nodes, "FILES00000002");
    cv::TreeView& tree = *chooser.tvFolders;
    ASSERT_EQ(tree.NodeCount(), 4);
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* family = tree.Node("FILES00000001");
    EXPECT_EQ(family->text(0), "Family");
    EXPECT_TRUE(tree.Expanded(family));
    // Being preselected does not open a folder: Grandparents holds Letters and still stays
    // collapsed, as its node says.
    EXPECT_FALSE(tree.Expanded(tree.Node("FILES00000002")));
    EXPECT_EQ(tree.Node("FILES00000004")->parent(), tree.Node("FILES00000002"));
    EXPECT_EQ(tree.Image(tree.Node("FILES00000004")), 3);
    EXPECT_EQ(tree.SelectedImage(tree.Node("FILES00000004")), 4);
    EXPECT_EQ(tree.Key(tree.SelectedItem()), "FILES00000002");
    chooser.resize(chooser.size());
    Grab(chooser, "which-folder.png");

    // Enter chooses the selected folder as OK does.
    tree.SetSelectedItem(tree.Node("FILES00000003"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key at once, so the choice can be checked on the next line without
    // running an event loop.
    QApplication::sendEvent(&tree, &enter);
    EXPECT_TRUE(chooser.Chosen());
    EXPECT_EQ(chooser.SlideshowFolder, "FILES00000003");

    // Closed without OK: the preselected folder stays.
    frmWhichFolder closed(nodes, "FILES00000002");
    closed.reject();
    EXPECT_FALSE(closed.Chosen());
    EXPECT_EQ(closed.SlideshowFolder, "FILES00000002");
}

// A new slideshow has no place in the project until its first save, so that save brings up the
// folder chooser. The folder picked there replaces the one the window was opened with, and the
// organizer gets an item with the title and the picture count.
TEST_F(EditorFixture, TheFirstSaveAsksForTheFolderThroughTheChooser)
{
    organizer.nodes = {{"FILES00000001", "Family", 1, 2, true, ""}, {"FILES00000002", "Trips", 1, 2, false, ""}};
    window->OpenSlideshow("FILES00000001", "", "");
    AddPictureRow();
    window->txtTitle->setText("Reunion");
    QStringList keys;
    WhenShown<frmWhichFolder>([&](frmWhichFolder& d) {
        // NodeAt counts from 1, so the loop runs up to and including NodeCount. The keys are
        // copied out because they are checked after the dialog has finished.
        for (int i = 1; i <= d.tvFolders->NodeCount(); ++i)
            keys << d.tvFolders->Key(d.tvFolders->NodeAt(i));
        d.tvFolders->SetSelectedItem(d.tvFolders->Node("FILES00000002"));
        d.cmdOK_Click();
    });
    window->pctSave_Click();
    EXPECT_EQ(keys, (QStringList {"FILES00000001", "FILES00000002"}));
    EXPECT_EQ(window->doc.SlideshowFolder, "FILES00000002");
    EXPECT_EQ(organizer.ItemCell(1, "description"), "1 pictures");
    EXPECT_EQ(organizer.ItemCell(1, "Title"), "Reunion");
    // The second save asks nothing; Close then asks nothing either.
    window->pctSave_Click();
    window->cmdCancel_Click();
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_FALSE(window->IsOpen());
}

// Clicks both cells of the defaultTransition row, since name and value alike must open the
// chooser. The events go straight to the viewport of the list, where Qt's item views receive their
// mouse input.
TEST_F(EditorFixture, TheTransitionRowOpensTheChooserForTheDefault)
{
    frmTransitions::SetDisplayMessage([](int) { return true; });
    window->OpenSlideshow("FILES00000001", "", "");
    window->SetTab(1);
    window->show();
    // The cell rectangles used below are only right once the shown window has been laid out, and
    // after the scrolling as well.
    QApplication::processEvents();
    SlideshowListView& options = *window->lstOptions;
    // RowIndex counts from 1 and the model of the view from 0, hence the row - 1 in each index.
    const int row = window->doc.lstOptions.RowIndex("defaultTransition");
    options.scrollTo(options.model()->index(row - 1, 0));
    QApplication::processEvents();
    int opened = 0;
    bool defaultBoxShown = true;
    for (int col : {0, 1}) {
        WhenShown<frmTransitions>([&](frmTransitions& d) {
            ++opened;
            defaultBoxShown = defaultBoxShown && d.chkUseDefaultDuration->isVisible();
            d.cmdCancel_Click();
        });
        const QPoint at = options.visualRect(options.model()->index(row - 1, col)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, options.viewport()->mapToGlobal(at), Qt::RightButton,
            Qt::RightButton, Qt::NoModifier);
        // On release the right button is the one that changed, but it is no longer held, so the
        // set of held buttons is empty.
        QMouseEvent release(QEvent::MouseButtonRelease, at, options.viewport()->mapToGlobal(at), Qt::RightButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(options.viewport(), &press);
        QApplication::sendEvent(options.viewport(), &release);
    }
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(defaultBoxShown);
    // Both choosers were cancelled, yet opening them already marks the document as changed.
    EXPECT_TRUE(window->doc.StuffChanged);
    EXPECT_EQ(window->doc.SlideshowOfficialDefaultTransition, 1);
    frmTransitions::SetDisplayMessage({});
}

TEST_F(EditorFixture, ModifyOnAMusicRowStartsTheBarAtItsWholeSeconds)
{
    ASSERT_TRUE(window->OpenSlideshow("FILES00000001", "", ""));
    qint32 row = -1;
    window->doc.AddSilenceToList(20, row);
    row = -1;
    window->AddSoundToSlideshow("FILES00000001\\song.ogg", "song", row, 1);
    // 95400 ms is not a whole second. The dialog drops the rest and starts at 95 s, so the bar
    // stands at 7200 - 95 = 7105.
    window->doc.lstMusic.SetCellValue(2, "durationmilliseconds", 95400);
    row = -1;
    window->AddSoundToSlideshow("FILES00000001\\silence.ogg", "silence", row, 5); // a song titled "silence"
    // Expected bar value and kind for each row. Row 1 is a real silence of 20 s, 7200 - 20 = 7180.
    // Row 3 was added as a sound of 5 s, 7200 - 5 = 7195, and still counts as a silence.
    struct Case {
        int row;
        int bar;
        bool silence;
    } cases[] = {{1, 7180, true}, {2, 7105, false}, {3, 7195, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        window->doc.lstMusic.SetCurCell(c.row, 1);
        // Cleared for every row, so that the flag found below was set by this click and not by an
        // earlier one.
        window->doc.StuffChanged = false;
        int bar = -1;
        bool silence = false;
        WhenShown<frmSilence>([&](frmSilence& d) {
            bar = d.VScroll1->value();
            silence = d.isSilence;
            d.cmdCancel_Click();
        });
        window->cmdModifySound_Click();
        EXPECT_EQ(bar, c.bar);
        EXPECT_EQ(silence, c.silence);
        EXPECT_TRUE(window->doc.StuffChanged); // even after Cancel
    }
}

// The cases build on each other, so their order matters. "3:00:00" is 10800 s and is cut to the
// longest, 7200; the case with nothing typed then has to keep that 7200, not the 30 set at the
// start. "1:05" gives 65, and a plain number is taken as seconds.
TEST_F(EditorFixture, EnterTimeBeyondTheBarTakesItsLongestAndNothingTypedKeepsTheValue)
{
    frmSilence dialog(window->doc);
    dialog.SetSeconds(30);
    QString answer;
    // The function holds answer by reference, so each case only has to change the string before it
    // clicks.
    mdlRaredo::SetTextInputBox([&](const QString&, const QString&, const QString&) { return std::optional(answer); });
    struct Case {
        const char* typed;
        int seconds;
    } cases[] = {{"3:00:00", 7200}, {"", 7200}, {"1:05", 65}, {"7200", 7200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        answer = QString::fromLatin1(c.typed);
        dialog.cmdEnterTime_Click();
        EXPECT_EQ(dialog.chosenSeconds(), c.seconds);
    }
    mdlRaredo::SetTextInputBox({});
}
