/*
 * Runs the project manager window and the import chooser against real project folders on disk,
 * with prompts, dialogs, the clock, the disc drives and the folder picker answered by fakes. A
 * test writes its projects first, then opens the window, which lists them, and works its buttons
 * or keys. Results are read from the grid, from the files and from globals such as ProjectState,
 * ProjectManagerMode, ChosenProjectFolder and ImportProjectChoice, through which the windows and
 * their callers pass the mode and the choice. Fake answers have to be queued before the click that
 * asks for them, and steps inside a modal window before the call that opens it.
 */
#include "../../../core/tests/ProjectFixture.h"
#include "../../tests/LockHolderProcess.h"
#include "FakeDiscDrives.h"
#include "FakeFolderPicker.h"
#include "Grid.h"
#include "ProjectLock.h"
#include "ProjectManagerGlobals.h"
#include "frmImportProject.h"
#include "frmMain.h"
#include "frmProjects.h"
#include "WaitPanel.h"
#include "mdlRaredoLookup.h"
#include "mdlRaredoOldProject.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

void Grab(QWidget& w, const QString& name)
{
    // QPixmap::save doesn't create folders, so the target has to exist first.
    QDir().mkpath(CV_GRAB_DIR);
    w.grab().save(QStringLiteral(CV_GRAB_DIR "/") + name + ".png");
}

// Queues a step that runs in the event loop of the modal window opened next. Call it before the
// opening call, which blocks until the window closes; the step itself has to close the window, or
// the test hangs. Locals captured by reference stay valid because the test is still inside that
// blocking call.
void WhileModal(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

// Gives null when no modal window is up or when it is of another class, so callers check the
// pointer before using it.
template<class W> W* Modal()
{
    return qobject_cast<W*>(QApplication::activeModalWidget());
}

// Copies a folder with its subfolders, making each target folder before anything goes into it. A
// file that already exists in the target stays as it is, since QFile::copy doesn't overwrite.
void CopyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (e.isDir())
            CopyTree(e.filePath(), to + "/" + e.fileName());
        else
            QFile::copy(e.filePath(), to + "/" + e.fileName());
    }
}

class ProjectsWindow : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        ProjectManagerMode = 1;
        // A marker no window would choose: a later "" proves that the window cleared the value,
        // not that nobody touched it.
        ChosenProjectFolder = "unset";
        // A history left by an earlier test would add entries to the folder list, and the tests
        // count those entries.
        QFile::remove(mdlRaredo::ProjectFolderHistoryPath());
    }
    void TearDown() override
    {
        // The mode is a global that outlives the fixture, so it goes back to 0 for whatever test
        // runs next.
        ProjectManagerMode = 0;
        ProjectFixture::TearDown();
    }
    // Collects one column from top to bottom as displayed. Grid rows count from 1 but the list
    // from 0, so row 2 is value(1).
    static QStringList Column(frmProjects& w, const QString& key)
    {
        QStringList out;
        for (int r = 1; r <= w.grid->RowCount(); ++r)
            out << w.grid->CellText(r, w.grid->ColIndex(key));
        return out;
    }
    // Delivers a key press straight to the widget, without needing focus. sendEvent handles it
    // before returning, so the effect can be checked on the next line.
    static void Key(QWidget& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&w, &press);
    }
};

TEST_F(ProjectsWindow, ListsTheProjectsInTitleOrderWithTheFirstFoundCurrent)
{
    CopyTree(QStringLiteral(CV_SOURCE_DIR "/resources/first-run/Sample Project"), ProjectFolder(1));
    QImage menu(180, 135, QImage::Format_RGB32);
    menu.fill(QColor(70, 110, 150));
    QDir().mkpath(ProjectFolder(1) + "FrontPg");
    menu.save(ProjectFolder(1) + "FrontPg/FrontPageThumb.jpg", "JPG");
    // 5242880 bytes are exactly 5 x 1048576, yet the row is expected to read "6 MB": the listed
    // size isn't the plain quotient.
    cv::testing::WriteBytes(ProjectFolder(1) + "size.dat", "5242880");
    MakeProject(2, "Abbott Reunion");
    // A project folder with nothing in it: it gets no row, and listing the projects removes it
    // from the disk, as checked below.
    QDir().mkpath(ProjectFolder(7));

    frmProjects w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "Projects");
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(w.cboProjectsFolder->itemText(0), ProjectState.ProjectsFolder);
    EXPECT_EQ(ChosenProjectFolder, "");
    ASSERT_EQ(w.grid->RowCount(), 2);
    const QString sampleTitle = Column(w, "Title").value(1);
    EXPECT_EQ(Column(w, "Title").value(0), "Abbott Reunion");
    EXPECT_EQ(Column(w, "projectSize"), QStringList({"1 MB", "6 MB"}));
    EXPECT_EQ(Column(w, "folder"), QStringList({"KVP00002", "KVP00001"}));
    EXPECT_EQ(w.grid->CurRow(), 2); // the first project found stays current after the sort
    // -1 marks a row without a menu picture, 1 the row whose FrontPageThumb.jpg was found. The
    // values must stay with their projects when the sort puts project 2 above project 1.
    EXPECT_EQ(w.grid->CellValue(1, "Thumb").toInt(), -1);
    EXPECT_EQ(w.grid->CellValue(2, "Thumb").toInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(ProjectFolder(7)));
    EXPECT_FALSE(w.pctNoProjects->isVisible());
    for (QPushButton* b : {w.cmdOpen, w.cmdDetails, w.cmdDelete, w.cmdDuplicate, w.cmdNew, w.cmdImport})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w.cmdAction->isVisible());
    EXPECT_EQ(w.cmdImport->toolTip(), " Click here to import a project from a CD created with Corvanta or Kinvale. ");
    Grab(w, "projects-sample");
    EXPECT_FALSE(sampleTitle.isEmpty());
}

TEST_F(ProjectsWindow, AnEmptyFolderShowsTheNoteAndOnlyNewAndImport)
{
    frmProjects w;
    w.show();
    EXPECT_EQ(w.grid->RowCount(), 0);
    EXPECT_TRUE(w.pctNoProjects->isVisible());
    EXPECT_EQ(w.Label1->text(), "(no available projects)");
    // The note is centred over the grid; two pixels of slack allow for halving odd sizes.
    const QPoint centre = w.pctNoProjects->geometry().center();
    EXPECT_NEAR(centre.x(), w.grid->width() / 2, 2);
    EXPECT_NEAR(centre.y(), w.grid->height() / 2, 2);
    for (QPushButton* b : {w.cmdOpen, w.cmdDetails, w.cmdDelete, w.cmdDuplicate})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(w.cmdNew->isEnabled());
    EXPECT_TRUE(w.cmdImport->isEnabled());
    Grab(w, "projects-empty");
    // Called directly because click() does nothing on a disabled button. The handler must cope
    // with an empty list by itself.
    w.cmdOpen_Click();
    EXPECT_EQ(prompt.Texts(), QStringList({"No project selected."}));
}

TEST_F(ProjectsWindow, EscAsksNothingAndCloseAsksToKeepTheOtherFolder)
{
    MakeProject(1, "Home");
    MakeCurrent(1, "Home");
    const QString home = ProjectState.ProjectsFolder;
    const QString other = cv::testing::MakeTempDir("other") + "/";
    cv::testing::WriteBytes(other + "KVP00004/project.knvl", "title &{Away}&\r\n");
    {
        frmProjects w;
        w.show();
        // Listing another folder is only a look at it: ProjectState keeps the old folder until the
        // user opens a project or agrees on Close.
        w.SetFolder(other);
        EXPECT_EQ(w.grid->RowCount(), 1);
        Key(w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_EQ(ProjectState.ProjectsFolder, home);
    EXPECT_EQ(ProjectState.ProjectNumber, 1);

    // The history now starts with the other folder; Close asks about it.
    frmProjects w;
    // A second window is needed because Esc closed the first, which is also destroyed by now; the
    // other folder reaches this one through the stored history.
    w.show();
    ASSERT_EQ(w.cboProjectsFolder->count(), 2);
    EXPECT_EQ(w.cboProjectsFolder->itemText(0), home);
    w.cboProjectsFolder->setCurrentIndex(1);
    EXPECT_EQ(w.ListedFolder(), other);
    EXPECT_EQ(w.cboProjectsFolder->itemText(0), other); // the chosen folder moves to the top
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.cmdClose->click();
    EXPECT_EQ(prompt.Texts(), QStringList({"Your projects folder has changed.  Keep this setting?"}));
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNo);
    EXPECT_EQ(prompt.Requests()[0].icon, cv::PromptIcon::Question);
    EXPECT_EQ(ProjectState.ProjectsFolder, other);
    // Project 1 belongs to the folder just given up, so keeping the new one also closes the
    // project: its number becomes -1 and its lock is released, both in this process and on the
    // file.
    EXPECT_EQ(ProjectState.ProjectNumber, -1);
    EXPECT_FALSE(mdlRaredo::ProjectLockHeld());
    EXPECT_FALSE(cv::ProjectLock::IsHeldElsewhere(home + "KVP00001/lock.dat"));
}

TEST_F(ProjectsWindow, AnOpenRefusedForTheLockKeepsTheOldFolder)
{
    MakeProject(1, "Home");
    MakeCurrent(1, "Home");
    const QString home = ProjectState.ProjectsFolder;
    const QString other = cv::testing::MakeTempDir("other") + "/";
    // Both folders hold a project number 1, so the window can't take the locked one for the
    // project already open by its number alone.
    cv::testing::WriteBytes(other + "KVP00001/project.knvl", "title &{Same number}&\r\n");
    // Another process has to hold the lock for it to count as held elsewhere. Its word "locked"
    // confirms that it has the lock before the window tries to open the project.
    LockHolderProcess holder(other + "KVP00001/lock.dat");
    ASSERT_EQ(holder.word, "locked");

    frmProjects w;
    w.show();
    w.SetFolder(other);
    prompt.QueueAnswer(cv::PromptAnswer::No);
    w.cmdOpen->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].startsWith("It appears that someone else is already working"));
    // A refused open must leave everything as it was: the old folder, project 1 and the lock on
    // it.
    EXPECT_EQ(ProjectState.ProjectsFolder, home);
    EXPECT_EQ(ProjectState.ProjectNumber, 1);
    EXPECT_TRUE(mdlRaredo::ProjectLockHeld());
    EXPECT_TRUE(w.cmdClose->isEnabled());

    // Another project of that folder opens, and the folder becomes the
    // projects folder.
    cv::testing::WriteBytes(other + "KVP00002/project.knvl", "title &{Free}&\r\n");
    // The new project was written after the window had read the folder, so the list is filled
    // again before its row can be found. RowIndex takes the project number as text.
    w.FillProjectList();
    w.grid->SetCurRow(w.grid->RowIndex("2"));
    w.cmdOpen->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ProjectState.ProjectsFolder, other);
    EXPECT_EQ(ProjectState.ProjectNumber, 2);
    EXPECT_EQ(ProjectState.ProjectTitle, "Free");
}

TEST_F(ProjectsWindow, ChoosingATargetProjectAndAVanishedOne)
{
    // In mode 4 the window only picks a project for its caller: the managing buttons are hidden,
    // and one action button takes their place.
    ProjectManagerMode = 4;
    MakeProject(3, "Target");
    MakeProject(5, "Vanishing");
    frmProjects w;
    w.show();
    for (QPushButton* b : {w.cmdOpen, w.cmdDetails, w.cmdNew, w.cmdDelete, w.cmdDuplicate, w.cmdImport})
        EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(w.cmdAction->isVisible());
    EXPECT_EQ(w.cmdAction->text(), "&Select");
    EXPECT_EQ(w.cmdClose->text(), "&Cancel");
    EXPECT_TRUE(w.lblCopyProjectInstructions->isVisible());
    EXPECT_FALSE(w.Label9->isVisible());
    EXPECT_LT(w.imgHelpSmall->x(), w.cmdAction->x());
    Grab(w, "projects-mode4");

    w.grid->SetCurRow(w.grid->RowIndex("5"));
    // The folder goes after the list was filled, so the row is still there but points at nothing.
    // Select must check the disk again, report the missing path and stay open for another choice.
    QDir(ProjectFolder(5)).removeRecursively();
    w.cmdAction->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ChosenProjectFolder, "");
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains("Project not found: " + ProjectState.ProjectsFolder + "KVP00005/"))
        << prompt.Texts()[0].toStdString();

    w.grid->SetCurRow(w.grid->RowIndex("3"));
    w.cmdAction->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ChosenProjectFolder, ProjectState.ProjectsFolder + "KVP00003/");
}

TEST_F(ProjectsWindow, HeldCtrlShiftF8TogglesTheFolderColumnOnceASecond)
{
    // Starts at 100 ms past the second. Five repeats 30 ms apart end at 10:00:00.250, within the
    // same second, so none of them may toggle the column back; the further 1000 ms lead to
    // 10:00:01.250, where the key counts again.
    clock.SetNow(QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0, 100)));
    frmProjects w;
    w.show();
    EXPECT_FALSE(w.FolderColumnShown());
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    Key(w, Qt::Key_F8, ctrlShift);
    EXPECT_TRUE(w.FolderColumnShown());
    for (int repeat = 0; repeat < 5; ++repeat) {
        clock.Advance(30);
        Key(w, Qt::Key_F8, ctrlShift);
    }
    EXPECT_TRUE(w.FolderColumnShown());
    clock.Advance(1000);
    Key(w, Qt::Key_F8, ctrlShift);
    EXPECT_FALSE(w.FolderColumnShown());
    Key(w, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_FALSE(w.FolderColumnShown());
}

TEST_F(ProjectsWindow, DetailsRewriteTheRecordAndTheRow)
{
    MakeProject(2, "Before");
    frmProjects w;
    w.show();
    // The fake dialog's answer is title, author and notes, in that order. It is queued before the
    // click, and the request it records shows that the dialog was offered the old title.
    dialog.AnswerOk("After", "Bea", "New notes");
    w.cmdDetails->click();
    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests[0].title, "Before");
    EXPECT_EQ(w.grid->CellText(1, w.grid->ColIndex("Title")), "After");
    EXPECT_EQ(w.grid->CellText(1, w.grid->ColIndex("author")), "Bea");
    EXPECT_TRUE(cv::testing::ReadBytes(ProjectFolder(2) + "project.knvl").startsWith("title &{After}&"));
}

TEST_F(ProjectsWindow, ImportWithNoDiscOpensTheChooserWhichListsABrowsedProject)
{
    const QString project = cv::testing::MakeTempDir("elsewhere") + "/KVP00009";
    cv::testing::WriteBytes(project + "/project.knvl", "title &{Browsed To}&\r\n");
    cv::testing::WriteBytes(project + "/size.dat", "4096");
    // The history holds the user's own projects folder, which is never offered.
    {
        mdlRaredo::MemoryListControl history;
        // The same folder is stored twice, differing only in case, and the chooser still shows one
        // entry for it.
        history.AddItem(ProjectState.ProjectsFolder.toUpper());
        history.AddItem(ProjectState.ProjectsFolder);
        mdlRaredo::SaveProjectFolderHistory(history);
    }
    cv::FakeDiscDrives noDiscs;
    cv::FakeFolderPicker picker;
    // Taken by the click on Browse inside the modal step below; no real folder dialog opens.
    picker.QueueAnswer(project);

    frmProjects w;
    w.show();
    bool sawChooser = false;
    WhileModal([&] {
        frmImportProject* c = Modal<frmImportProject>();
        ASSERT_NE(c, nullptr);
        // A failed ASSERT inside the lambda leaves only the lambda, so this flag tells the test
        // body whether the step got past it.
        sawChooser = true;
        EXPECT_EQ(c->windowTitle(), "Import Project");
        EXPECT_EQ(c->cboProjectsFolder->count(), 1); // only the first equal entry goes
        EXPECT_EQ(c->cboProjectsFolder->currentText(), "");
        EXPECT_EQ(c->grid->RowCount(), 0);
        EXPECT_FALSE(c->cmdImport->isEnabled());
        EXPECT_EQ(c->lblNoFolders->text(), "No Projects Found");
        Grab(*c, "chooser-empty");
        c->cmdBrowse->click();
        EXPECT_EQ(picker.Titles(), QStringList({"Please select the folder where the project is stored."}));
        ASSERT_EQ(c->grid->RowCount(), 1);
        EXPECT_EQ(c->grid->CellText(1, 1), "Browsed To");
        EXPECT_TRUE(c->cmdImport->isEnabled());
        Grab(*c, "chooser-browsed");
        c->cmdImport->click();
    });
    w.cmdImport->click();
    EXPECT_TRUE(sawChooser);
    // The picker's path had no slash at its end; the chooser adds one.
    EXPECT_EQ(ImportProjectChoice, project + "/");
    ASSERT_EQ(w.grid->RowCount(), 1);
    EXPECT_EQ(w.grid->CellText(1, w.grid->ColIndex("Title")), "Browsed To");
    // The project came from a folder numbered 9, but the stored number is 1: the imported copy
    // doesn't carry its old number along.
    EXPECT_EQ(Setting("KVP"), "1");
}

TEST_F(ProjectsWindow, TheChooserAnswersNothingOnEscAndCancel)
{
    for (int way = 0; way < 2; ++way) {
        // Any text but "" will do here: it shows that merely opening the chooser clears an earlier
        // choice.
        ImportProjectChoice = "before";
        frmImportProject c;
        c.show();
        EXPECT_EQ(ImportProjectChoice, "");
        ImportProjectChoice = "x";
        // Cancel finds "x" and has to clear it itself. For Esc the choice is already empty and
        // must stay so.
        if (way == 0) {
            c.cmdCancel->click();
        } else {
            ImportProjectChoice.clear();
            Key(c, Qt::Key_Escape);
        }
        EXPECT_FALSE(c.isVisible());
        EXPECT_EQ(ImportProjectChoice, "");
    }
}

TEST_F(ProjectsWindow, TheMainWindowsOpenProjectShowsTheManagerInModeOne)
{
    MakeProject(4, "Opened From The Menu");
    // Deliberately the wrong mode, as if left by an earlier choice of a target: the menu command
    // has to set mode 1 itself, or the Open button would be hidden.
    ProjectManagerMode = 4;
    frmMain main;
    main.show();
    EXPECT_EQ(main.mnuOpenProject->text(), "&Open Project");
    EXPECT_EQ(main.mnuOpenProject->shortcut(), QKeySequence("Ctrl+O"));
    WhileModal([&] {
        frmProjects* w = Modal<frmProjects>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->cmdOpen->isVisible());
        w->cmdOpen->click();
    });
    main.mnuOpenProject->trigger();
    EXPECT_EQ(ProjectManagerMode, 1);
    EXPECT_EQ(ProjectState.ProjectNumber, 4);
    for (QLabel* label : main.lblProjectTitle)
        EXPECT_EQ(label->text(), "Opened From The Menu");
    EXPECT_EQ(cv::Settings().read("Corvanta", "Projects Folder", "Projects Folder").value_or(""),
        ProjectState.ProjectsFolder);
}

} // namespace

TEST_F(ProjectsWindow, AnOldProjectsThumbnailsShowOnTheManagersPanelWhileItIsOpen)
{
    // The manager offers its wait panel through a global pointer that is set only while a window
    // exists. It has to be null again after the window is destroyed, or a later thumbnail run
    // would call into a dead object.
    EXPECT_EQ(mdlRaredo::ProjectManagerWait(), nullptr);
    {
        frmProjects w;
        w.show();
        mdlRaredo::ThumbnailWait* wait = mdlRaredo::ProjectManagerWait();
        ASSERT_NE(wait, nullptr);
        wait->ShowWait(QStringLiteral("Creating thumbnail 1 of 2"), 1, 2);
        EXPECT_TRUE(w.waitPanel->isVisible());
        wait->HideWait();
    }
    EXPECT_EQ(mdlRaredo::ProjectManagerWait(), nullptr);
}

// A menu thumbnail taller than its row (a 500 x 400 page's 169 x 135) is
// shown whole in its cell, in its own shape: its top and bottom bands both
// show, and the drawn box keeps 169:135.
TEST_F(ProjectsWindow, AThumbnailTallerThanItsRowIsShownWholeInItsShape)
{
    MakeProject(1, "Tall Page");
    QImage menu(169, 135, QImage::Format_RGB32);
    menu.fill(QColor(60, 160, 70));
    // Paints six rows at each end: y = 0 to 5 in red at the top, and 134 - y = 134 to 129 in blue
    // at the bottom. If the picture is cropped, a band goes missing.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 169; ++x) {
            menu.setPixel(x, y, qRgb(200, 30, 30));
            menu.setPixel(x, 134 - y, qRgb(30, 40, 200));
        }
    QDir().mkpath(ProjectFolder(1) + "FrontPg");
    menu.save(ProjectFolder(1) + "FrontPg/FrontPageThumb.jpg", "JPG", 95);

    frmProjects w;
    w.show();
    ASSERT_EQ(w.grid->RowCount(), 1);
    ASSERT_EQ(w.grid->CellValue(1, "Thumb").toInt(), 1);
    // ColIndex counts from 1 and the model from 0, hence the minus one; row 0 is the grid's row 1.
    // visualRect answers in viewport coordinates, so the viewport is what gets pictured.
    const QRect cell = w.grid->visualRect(w.grid->model()->index(0, w.grid->ColIndex("Thumb") - 1));
    const QImage shown = w.grid->viewport()->grab().toImage();
    Grab(w, "projects-tall-thumbnail");
    QRect drawn;
    bool red = false, blue = false;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // The limits are wide because JPEG and scaling shift the colours: the red band is
            // painted as 200, 30, 30 and passes with room to spare.
            const bool isRed = c.red() > 150 && c.green() < 90 && c.blue() < 90;
            const bool isBlue = c.blue() > 150 && c.red() < 90 && c.green() < 100;
            const bool isGreen = c.green() > 120 && c.red() < 110 && c.blue() < 110;
            red = red || isRed;
            blue = blue || isBlue;
            if (isRed || isBlue || isGreen)
                drawn |= QRect(x, y, 1, 1);
        }
    EXPECT_TRUE(red) << "the top band is cut (projects-tall-thumbnail.png)";
    EXPECT_TRUE(blue) << "the bottom band is cut (projects-tall-thumbnail.png)";
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_TRUE(cell.contains(drawn));
    // Strictly inside, so at least one row of the cell stays free above and below the picture.
    EXPECT_GT(drawn.top(), cell.top());
    EXPECT_LT(drawn.bottom(), cell.bottom());
    // 169:135 is about 1.252. The slack of 0.03 covers rounding to whole pixels: at a height of
    // 100, one pixel of width changes the ratio by 0.01.
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 169.0 / 135.0, 0.03)
        << drawn.width() << " x " << drawn.height();
}
