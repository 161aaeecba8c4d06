/*
 * Runs the main window inside the test process and checks what its commands show, ask, call and
 * write to disk. The clock, prompts, settings and neighbouring windows are fakes, so timers move
 * when a test advances them and prompts take their answers from a queue. The fixture installs
 * hooks that append a word to a shared list, which lets a test compare the order of calls as well
 * as their presence. The current project, the installed peers and the test-running flag are
 * process-wide, so they are set before each test and the peers and the flag are cleared after it.
 * A test that needs a project calls OpenProject before it uses the project's folders.
 */
#include "../../../core/tests/FreshAccount.h"
#include "AppInfo.h"
#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "FakePrompt.h"
#include "FakeStartupServices.h"
#include "InstallConfig.h"
#include "MainWindowPeers.h"
#include "Module3.h"
#include "FakeProjectDetailsDialog.h"
#include "ProjectManagerGlobals.h"
#include "ProjectState.h"
#include "RaisedError.h"
#include "SettingsStore.h"
#include "TestEnvironment.h"
#include "frmMain.h"
#include "mdlSettings.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoFolders.h"
#include "mdlRaredoLogging.h"
#include "mdlRaredoStartup.h"
#include "mdlRaredoTestRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

using MainWindowRules::Button;

namespace {

// The folder is made on each call because saving an image does not create missing directories, and
// the grabs' save results are not checked.
QString GrabFolder()
{
    const QString folder = QStringLiteral(CV_GRAB_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}

// Paints a plain picture with a light line on every twentieth row, starting at row 0. A fatal
// assertion in a helper leaves just the helper, so after a failed save the calling test still runs
// on.
void WriteJpeg(const QString& path, QSize size, QColor color)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    for (int y = 0; y < size.height(); y += 20)
        for (int x = 0; x < size.width(); ++x)
            img.setPixelColor(x, y, QColor(250, 244, 230));
    ASSERT_TRUE(img.save(path, "JPG", 90));
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller cannot
// tell the two apart.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Records each command as a word in calls and lets a test choose how a load ends: done, cancelled
// or with an error. Tests own it as a local and install it by pointer.
class FakeDesigner final : public MainWindowPeers::MenuDesigner {
public:
    bool IsLoaded() const override { return loaded; }
    int PageMode() const override { return mode; }
    void BringToFront() override { calls << QStringLiteral("front"); }
    bool LoadFrame(int m, bool fromTemp) override
    {
        // The bool is written as a number, so LoadFrame(3, false) is recorded as "load 3 0" and
        // LoadFrame(0, true) as "load 0 1".
        calls << QStringLiteral("load %1 %2").arg(m).arg(fromTemp);
        // What the wait window says while the frame loads.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                for (QLabel* l : w->findChildren<QLabel*>("lblWaitMessage"))
                    if (l->isVisible() && !l->text().isEmpty())
                        waits << l->text();
        // The error leaves after the call and the wait text are recorded but before mode and
        // loaded change, so a failed load keeps the earlier page and state.
        if (raise)
            throw cv::RaisedError(raise, QStringLiteral("designer"), QStringLiteral("Broken"));
        // The page is taken over even when the load is cancelled; loaded is what tells the two
        // outcomes apart.
        mode = m;
        loaded = !cancel;
        return !cancel;
    }
    void ShowCanvas() override { calls << QStringLiteral("canvas"); }
    void ShowFonts() override { calls << QStringLiteral("fonts"); }
    void ShowImageLibrary() override { calls << QStringLiteral("library"); }
    bool loaded = false;
    bool cancel = false;
    // An error number to throw from LoadFrame; zero means no error. It takes precedence over
    // cancel.
    long raise = 0;
    int mode = 0;
    QStringList calls;
    QStringList waits;
};

// Takes the burn commands without touching a drive. It writes no stamp file either, so a test that
// needs a finished authoring has to create the stamp itself.
class FakeVideoDvd final : public MainWindowPeers::VideoDvd {
public:
    bool Author() override
    {
        calls << QStringLiteral("author");
        // False plays an authoring that did not succeed, after which no burn may follow.
        return authored;
    }
    void BurnAlternate() override { calls << QStringLiteral("alternate"); }
    void Burn(int space, int what) override { calls << QStringLiteral("burn %1 %2").arg(space).arg(what); }
    bool authored = true;
    QStringList calls;
};

// Gives every test a new account folder, an empty settings store and no open project.
class MainWindowCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        mdlRaredo::ResetStartupForTesting();
        cv::SetSettingsStore(store);
        ProjectState.ProjectsFolder = account.root + "/Projects/";
        ProjectState.ProjectNumber = -1;
        // The whole set is emptied before the four hooks go in, so a hook left by an earlier test,
        // such as genericImport, cannot answer here.
        MainWindowPeers::Installed() = {};
        // The hooks capture the fixture, so they must be dropped in TearDown before the fixture is
        // destroyed.
        MainWindowPeers::Installed().organizer = [this] { calls << "organizer"; };
        MainWindowPeers::Installed().importFolder = [this] { calls << "import folder"; };
        MainWindowPeers::Installed().search = [this] { calls << "search"; };
        MainWindowPeers::Installed().publish = [this](QWidget*) { calls << "publish"; };
        mdlRaredo::TestRunning = false;
    }
    void TearDown() override
    {
        MainWindowPeers::Installed() = {};
        // The designer and the DVD fake are locals of the test body and are already gone when this
        // runs; clearing the pointers keeps the next window from reaching a dead object.
        MainWindowPeers::SetMenuDesigner(nullptr);
        MainWindowPeers::SetVideoDvd(nullptr);
        mdlRaredo::ResetStartupForTesting();
        cv::SetSettingsStore(nullptr);
        mdlRaredo::TestRunning = false;
    }
    // Project 7, "The Reed Family", with its folder.
    void OpenProject()
    {
        // Fills the state directly instead of going through the project manager, so no prompt or
        // dialog is involved. A window that is already open is not told; tests call CheckEnables
        // where its buttons matter.
        ProjectState.ProjectNumber = 7;
        ProjectState.ProjectTitle = "The Reed Family";
        ProjectState.ProjectAuthor = "Ann Reed";
        ProjectState.ProjectNotes = "Summer 1962";
        QDir().mkpath(Project());
    }
    QString Project() const { return mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject); }
    static void Move(QWidget* w)
    {
        // No button is held, so this is a plain hover. The real pointer stays where it is, and
        // sendEvent returns after the event is handled, so the new look can be checked on the next
        // line.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    static void Mouse(QWidget* w, QEvent::Type type)
    {
        const Qt::MouseButton b = Qt::LeftButton;
        // Qt reports the buttons held after the event: a press includes the left button, a release
        // has none left.
        QMouseEvent e(type, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), b,
            type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::MouseButtons(), Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Compares pixmap identity, not pixels: a copy of a QPixmap keeps the cache key of its source,
    // so the test holds as long as the button shows the look itself and not a redrawn one. Look 0
    // is at rest, 1 under the pointer, 2 pressed.
    static bool Shows(const MainPictureButton* b, int look)
    {
        return b->pixmap().cacheKey() == b->looks[look].cacheKey();
    }

    // The fakes are not passed to the window; as fixture members they exist before a test builds
    // its frmMain and outlive it.
    FreshAccount account;
    cv::FakeClock clock;
    cv::FakePrompt prompt;
    mdlRaredo::FakeStartupServices services;
    std::shared_ptr<cv::MemorySettingsStore> store = std::make_shared<cv::MemorySettingsStore>();
    QStringList calls;
};

// Without a project, the commands that work on one are hidden or disabled, while those that can
// start or open one stay in reach.
TEST_F(MainWindowCommands, NoProjectShowsTheWelcomeAndHidesTheProjectButtons)
{
    frmMain main;
    main.show();
    for (MainPictureButton* b :
        {main.pctBuild, main.pctDesignMenu, main.pctPublish, main.pctTestProject, main.pctMoreOptions})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
    for (MainPictureButton* b : {main.pctNew, main.pctOpen, main.pctImportMedia, main.pctExit}) {
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(Shows(b, 0));
    }
    for (QLabel* title : main.lblProjectTitle) {
        EXPECT_FALSE(title->isVisible());
        EXPECT_EQ(title->text(), "(no project selected)");
    }
    EXPECT_TRUE(main.pctWelcome->isVisible());
    EXPECT_EQ(main.lblNoProject[0]->text(), "Begin by opening or starting a new project.");
    EXPECT_FALSE(main.mnuProjectDetails->isEnabled());
    EXPECT_FALSE(main.mnuSearch->isEnabled());
    for (QAction* a : {main.mnuNewProject, main.mnuOpenProject, main.mnuManageProjects, main.mnuExit, main.mnuSettings,
             main.mnuViewManual, main.mnuApplicationFolder, main.mnuThisProject, main.mnuTipOfTheDay, main.mnuAbout})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // The placeholder and the shadow wait for a project.
    EXPECT_FALSE(main.pctThumbnailShownHere->isVisible());
    for (QLabel* piece : main.imgShade)
        EXPECT_FALSE(piece->isVisible());
    // No support address installed: no entry; the developer aids hidden.
    EXPECT_FALSE(main.mnuSupport->isVisible());
    EXPECT_FALSE(main.mnuFreshenSilent->isVisible());
    EXPECT_FALSE(main.Command4->isVisible());
    // The client area: the top bar's width by the left bar's bottom and the menu bar.
    EXPECT_EQ(main.centralWidget()->size(), QSize(900, 560));
    // The menu bar's height depends on style and font, so it is added as measured and the fixed
    // 560 pixels apply to the client area alone.
    EXPECT_EQ(main.height(), 560 + main.menuBar()->height());
    // The store starts empty for each test, so this value can only have come from this window.
    EXPECT_EQ(store->read("Corvanta", "FormsVisited", "Main"), "True");
    main.grab().save(GrabFolder() + "main_no_project.png");
}

// Follows one pointer across the buttons and the More Options panel. The fake clock makes the
// panel's delay exact to the millisecond.
TEST_F(MainWindowCommands, ButtonsLightUnderThePointerAndThePanelHidesASecondAfterIt)
{
    OpenProject();
    frmMain main;
    main.show();
    main.CheckEnables();
    Move(main.pctBuild);
    EXPECT_TRUE(Shows(main.pctBuild, 1));
    EXPECT_EQ(main.pctBuild->property("Tag").toString(), "hi");
    Mouse(main.pctBuild, QEvent::MouseButtonPress);
    EXPECT_TRUE(Shows(main.pctBuild, 2));
    Mouse(main.pctBuild, QEvent::MouseButtonRelease);
    // The release returns the button to the lit look, not the resting one, because the pointer is
    // still over it.
    EXPECT_TRUE(Shows(main.pctBuild, 1));
    EXPECT_EQ(calls, QStringList {"organizer"});
    // One move onto another button swaps both.
    Move(main.pctPublish);
    EXPECT_TRUE(Shows(main.pctBuild, 0));
    EXPECT_TRUE(Shows(main.pctPublish, 1));
    EXPECT_EQ(main.pctBuild->property("Tag").toString(), "");

    main.pctMoreOptions_Click();
    EXPECT_TRUE(main.pctMore->isVisible());
    EXPECT_TRUE(main.pctShadow->isVisible());
    // The shadow has the panel's size and lies two pixels to the right and two below, so it shows
    // along two edges.
    EXPECT_EQ(main.pctShadow->geometry(), main.pctMore->geometry().translated(2, 2));
    EXPECT_EQ(main.pctMore->geometry().bottom(), main.pctMoreOptions->geometry().bottom());
    // x plus width is the first column past the button, so the panel touches the button without
    // covering it.
    EXPECT_EQ(main.pctMore->x(), main.pctMoreOptions->x() + main.pctMoreOptions->width());
    // Over More Options itself the panel stays.
    Move(main.pctMoreOptions);
    // Three times the hiding delay: resting on the button that opened the panel must not start the
    // countdown at all.
    clock.Advance(3000);
    EXPECT_TRUE(main.pctMore->isVisible());
    // An option lit; the empty small thumbnail keeps its colour.
    Move(main.lblOption[0]);
    EXPECT_EQ(main.pctOption[0]->palette().color(QPalette::Window), QColor(224, 224, 224));
    EXPECT_EQ(main.pctOption[1]->palette().color(QPalette::Window), QColor(208, 195, 178));
    EXPECT_EQ(main.leadDVDMenuThumb->palette().color(QPalette::Window), QColor(199, 182, 163));
    EXPECT_TRUE(main.lblDVDMenuDisplayed->isVisible());
    main.grab().save(GrabFolder() + "main_more_options.png");
    // Off the panel onto another button: gone 1000 ms later.
    Move(main.pctTestProject);
    // 999 ms leaves the panel open and one more closes it, which pins the delay to 1000 ms.
    clock.Advance(999);
    EXPECT_TRUE(main.pctMore->isVisible());
    clock.Advance(1);
    EXPECT_FALSE(main.pctMore->isVisible());
    EXPECT_FALSE(main.pctShadow->isVisible());
    // Back over the panel in time keeps it.
    main.pctMoreOptions_Click();
    Move(main.pctBuild);
    clock.Advance(500);
    Move(main.pctMore);
    // The pointer came back after 500 ms. Another 2000 ms runs well past the first deadline, so
    // the pending hide must have been cancelled and not just postponed.
    clock.Advance(2000);
    EXPECT_TRUE(main.pctMore->isVisible());
}

// Takes the pages away one by one and checks which is shown instead: page 0, then 2, then 3, then
// the placeholder.
TEST_F(MainWindowCommands, TheThumbnailShowsThePageWithItsShadow)
{
    OpenProject();
    WriteJpeg(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject) + "FrontPage.jpg", {520, 390},
        QColor(70, 110, 150));
    WriteJpeg(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject) + "FrontPageThumb.jpg", {80, 60},
        QColor(70, 110, 150));
    WriteJpeg(mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, CurrentProject) + "FrontPage.jpg", {720, 480},
        QColor(150, 60, 60));
    frmMain main;
    main.show();
    main.CheckEnables();
    main.DisplayFrontPageThumb(0, true);
    EXPECT_EQ(main.ShownThumbMode, 0);
    EXPECT_TRUE(main.pctFrontPage->isVisible());
    // The longer side is fitted to 260 and the proportions are kept: 520 x 390 is halved to 260 x
    // 195.
    EXPECT_EQ(main.pctFrontPage->geometry(), QRect(385, 203, 260, 195));
    EXPECT_EQ(main.pctFrontPage->pixmap().size(), QSize(260, 195));
    EXPECT_FALSE(main.pctThumbnailShownHere->isVisible());
    EXPECT_EQ(main.imgShade[1]->geometry(), QRect(393, 189, 235, 33));
    for (QLabel* piece : main.imgShade)
        EXPECT_TRUE(piece->isVisible());
    // The DVD menu's small thumbnail has its picture, the disc label's its text.
    EXPECT_FALSE(main.lblDVDMenuDisplayed->isVisible());
    EXPECT_FALSE(main.leadDVDMenuThumb->pixmap().isNull());
    EXPECT_TRUE(main.leadDiscLabelThumb->pixmap().isNull());
    main.grab().save(GrabFolder() + "main_thumbnail.png");

    // The same page unforced changes nothing, even with its files gone.
    QDir(mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject)).removeRecursively();
    // Page 0 is already on display, so the unforced call leaves the picture standing without
    // noticing that its folder is gone.
    main.DisplayFrontPageThumb(0, false);
    EXPECT_TRUE(main.pctFrontPage->isVisible());
    // Forced: the DVD menu is the first page left.
    main.DisplayFrontPageThumb(0, true);
    EXPECT_EQ(main.ShownThumbMode, 2);
    // Only a disc label: mode 3.
    QDir(mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, CurrentProject)).removeRecursively();
    WriteJpeg(mdlRaredo::GetFolder(mdlRaredo::DiscLabelFolderKind, CurrentProject) + "FrontPage.jpg", {300, 600},
        QColor(60, 130, 60));
    main.DisplayFrontPageThumb(0, true);
    EXPECT_EQ(main.ShownThumbMode, 3);
    // Here the height is the longer side: 300 x 600 scaled by 260/600 gives 130 x 260.
    EXPECT_EQ(main.pctFrontPage->size(), QSize(130, 260));
    // No page at all: the placeholder and its label.
    QDir(mdlRaredo::GetFolder(mdlRaredo::DiscLabelFolderKind, CurrentProject)).removeRecursively();
    main.DisplayFrontPageThumb(0, true);
    // With nothing to show the mode falls back to 0 instead of staying at 3.
    EXPECT_EQ(main.ShownThumbMode, 0);
    EXPECT_FALSE(main.pctFrontPage->isVisible());
    EXPECT_TRUE(main.pctThumbnailShownHere->isVisible());
    EXPECT_TRUE(main.lblFrontPageDisplayed2->isVisible());
    EXPECT_EQ(main.leadDiscLabelThumb->palette().color(QPalette::Window), QColor(199, 182, 163));
}

// A plain widget registered under the organizer's name is enough to count as a loaded organizer.
TEST_F(MainWindowCommands, OpenWithTheOrganizerLoadedWarnsAndOpensNoManager)
{
    QWidget organizer;
    organizer.setObjectName("frmOrganizer");
    mdlKNVL::FormLoaded(&organizer);
    frmMain main;
    main.show();
    // Set to a value other than the expected 1, so the later check proves that the command wrote
    // the mode even though it was refused.
    ProjectManagerMode = 4;
    main.mnuOpenProject->trigger();
    // Taken off the list of loaded forms before the checks, since the widget is a local and must
    // not stay registered after it is gone.
    mdlKNVL::FormUnloaded(&organizer);
    EXPECT_EQ(ProjectManagerMode, 1);
    EXPECT_EQ(prompt.Texts(), QStringList {"Please close your Project Builder before entering the project manager."});
    EXPECT_EQ(prompt.Requests().first().icon, cv::PromptIcon::Exclamation);
}

// Cancelling the details dialog ends the import: the dialog is asked for once, and neither the
// organizer nor the folder importer starts.
TEST_F(MainWindowCommands, TheImportButtonWithoutAProjectAsksForOne)
{
    mdlRaredo::FakeProjectDetailsDialog details;
    details.AnswerCancel();
    frmMain main;
    main.show();
    Mouse(main.pctImportMedia, QEvent::MouseButtonPress);
    Mouse(main.pctImportMedia, QEvent::MouseButtonRelease);
    EXPECT_EQ(details.requests.size(), 1);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(',').toStdString();
    EXPECT_EQ(ProjectState.ProjectNumber, -1);

    OpenProject();
    main.pctImportMedia_Click();
    // The organizer must come up before the folder importer, so the list is compared in order.
    EXPECT_EQ(calls, (QStringList {"organizer", "import folder"}));
}

// The trace message is an extra step ahead of the command; the organizer still opens afterwards.
TEST_F(MainWindowCommands, BuildWithTheTraceSwitchSaysSoFirst)
{
    OpenProject();
    mdlRaredo::SetCommandLine("/startupmessages");
    frmMain main;
    main.cmdBuildProject_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"Build Project 1"});
    EXPECT_EQ(calls, QStringList {"organizer"});
}

// Goes through the checks before a burn in turn: the menu movie exists, each button's movie
// exists, and the stamp shows whether the disc must be authored again.
TEST_F(MainWindowCommands, TheVideoDvdBurnAuthorsOnlyWhatChanged)
{
    OpenProject();
    FakeVideoDvd dvd;
    MainWindowPeers::SetVideoDvd(&dvd);
    frmMain main;
    // A missing menu movie: the warning, no window.
    main.cmdBurnDVD_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"You must first prepare your DVD menu before burning a disc."});
    EXPECT_TRUE(dvd.calls.isEmpty());

    const QString movie = Project() + "DVDMenu/Movie/";
    QDir().mkpath(movie);
    QDir().mkpath(Project() + "Files/FILES00000001");
    // The temporary QFile closes at the end of the statement and leaves an empty file; the check
    // asks whether the movie is there, not what it holds.
    QFile(movie + "DVDMenu.mpg").open(QIODevice::WriteOnly);
    QFile list(movie + "ButtonInfo.knvl");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The button names its movie relative to the project's Files folder with a backslash, so
    // FILES00000001\show.mpg has to be found as Files/FILES00000001/show.mpg.
    list.write("!~{Button\r\n\tfilename &{FILES00000001\\show.mpg}&\r\nButton}~!\r\n");
    list.close();
    prompt.Reset();
    main.cmdBurnDVD_Click();
    EXPECT_EQ(
        prompt.Texts(), QStringList {"At least one of your DVD Menu buttons points to a movie that can't be found."});
    EXPECT_TRUE(dvd.calls.isEmpty());

    QFile(Project() + "Files/FILES00000001/show.mpg").open(QIODevice::WriteOnly);
    // No stamp yet: authored, then burned. The authoring writes the stamp.
    dvd.authored = false;
    main.cmdBurnDVD_Click();
    // Authoring failed, so the command stops before the burn.
    EXPECT_EQ(dvd.calls, QStringList {"author"});
    dvd.calls.clear();
    dvd.authored = true;
    main.cmdBurnDVD_Click();
    EXPECT_EQ(dvd.calls, (QStringList {"author", "burn 100 4"}));
    QFile stamp(Module3::GetDataFolder(1) + "DVDBurned.stamp");
    QDir().mkpath(Module3::GetDataFolder(1));
    ASSERT_TRUE(stamp.open(QIODevice::WriteOnly));
    // The stamp names the project it was made for: the project folder in upper case, followed by a
    // line end.
    stamp.write(Project().toUpper().toUtf8() + "\r\n");
    stamp.close();
    ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
    // The time is set on a second opening because flushing the written text at close would renew
    // it. Sixty seconds ahead puts the stamp clearly after the menu files, however coarse the file
    // system's times are.
    stamp.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    stamp.close();
    dvd.calls.clear();
    main.cmdBurnDVD_Click();
    // The stamp matches the project and is newer than the menu, so the authoring step is skipped.
    EXPECT_EQ(dvd.calls, QStringList {"burn 100 4"});
}

// The alternate burn is taken when growisofs is found on the PATH and the preference is on; if
// either is lacking, the ordinary burn runs.
TEST_F(MainWindowCommands, TheAlternateVideoDvdBurnNeedsGrowisofsAndItsSetting)
{
    OpenProject();
    FakeVideoDvd dvd;
    MainWindowPeers::SetVideoDvd(&dvd);
    frmMain main;
    // An authored DVD whose stamp is newer than the menu.
    const QString movie = Project() + "DVDMenu/Movie/";
    QDir().mkpath(movie);
    QFile(movie + "DVDMenu.mpg").open(QIODevice::WriteOnly);
    // An empty button list names no movies, so there is no missing movie to stop the burn.
    QFile(movie + "ButtonInfo.knvl").open(QIODevice::WriteOnly);
    QDir().mkpath(Module3::GetDataFolder(1));
    QFile stamp(Module3::GetDataFolder(1) + "DVDBurned.stamp");
    ASSERT_TRUE(stamp.open(QIODevice::WriteOnly));
    stamp.write(Project().toUpper().toUtf8() + "\r\n");
    stamp.close();
    ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
    stamp.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    stamp.close();

    const QByteArray savedPath = qgetenv("PATH");
    const QString bin = cv::testing::MakeTempDir("bin");
    const QString growisofs = bin + "/growisofs";
    const bool savedSetting = Preferences.AlternateDVDBurn;
    // All four combinations of program and preference, each with the single call expected from the
    // DVD peer.
    const struct {
        bool installed;
        bool setting;
        const char* call;
    } cases[] = {
        {true, true, "alternate"},
        {true, false, "burn 100 4"},
        {false, true, "burn 100 4"},
        {false, false, "burn 100 4"},
    };
    for (const auto& c : cases) {
        // Removed at the start of each round, so a file from the round before cannot count as
        // installed.
        QFile::remove(growisofs);
        if (c.installed) {
            cv::testing::WriteBytes(growisofs, "#!/bin/sh\n");
            // The owner's execute permission makes the script count as a program. It is not run,
            // since the fake DVD peer takes the call.
            QFile::setPermissions(growisofs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The PATH holds just the test's own folder during the click, so a growisofs installed on
        // the machine has no influence. It is restored before the check, ahead of the next round.
        qputenv("PATH", QFile::encodeName(bin));
        Preferences.AlternateDVDBurn = c.setting;
        dvd.calls.clear();
        main.cmdBurnDVD_Click();
        qputenv("PATH", savedPath);
        EXPECT_EQ(dvd.calls, QStringList {c.call}) << c.installed << c.setting;
    }
    // Preferences is shared by the whole process and the fixture does not reset it, so the old
    // value is put back by hand.
    Preferences.AlternateDVDBurn = savedSetting;
}

// Form_KeyDown returns true for a key it handles. The prompts are compared as one list, which also
// shows that no key raised an extra message.
TEST_F(MainWindowCommands, HiddenKeys)
{
    frmMain main;
    main.show();
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    EXPECT_TRUE(main.Form_KeyDown(Qt::Key_F6, Qt::ShiftModifier));
    // The key toggles the mode, so it needs a known start for the two presses to read On and then
    // Off.
    mdlRaredo::LoggingMode = false;
    EXPECT_TRUE(main.Form_KeyDown(Qt::Key_F9, ctrlShift));
    EXPECT_TRUE(main.Form_KeyDown(Qt::Key_F9, ctrlShift));
    EXPECT_TRUE(main.Form_KeyDown(Qt::Key_F3, ctrlShift));
    // One modifier too many leaves the key unhandled: the call returns false and the list below
    // has no second project number.
    EXPECT_FALSE(main.Form_KeyDown(Qt::Key_F6, ctrlShift | Qt::AltModifier));
    EXPECT_EQ(prompt.Texts(),
        (QStringList {
            "The project number is: -1", "Logging mode is now On", "Logging mode is now Off", "No log file found."}));
    for (const cv::PromptRequest& r : prompt.Requests()) {
        EXPECT_EQ(r.title, "Corvanta");
        EXPECT_EQ(r.icon, cv::PromptIcon::Information);
    }
    // Esc answered No keeps the program; the key reaches the window whatever
    // has the focus.
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent as a real key event to cover the way from the window's event handling to the key
    // handler, which the direct calls above skip.
    QApplication::sendEvent(&main, &esc);
    EXPECT_EQ(prompt.Texts(), QStringList {"Exit?"});
    EXPECT_EQ(prompt.Requests().first().icon, cv::PromptIcon::Question);
    EXPECT_TRUE(main.isVisible());
    // Ctrl+Shift+F goes to the designer's font window.
    FakeDesigner designer;
    MainWindowPeers::SetMenuDesigner(&designer);
    EXPECT_TRUE(main.Form_KeyDown(Qt::Key_F, ctrlShift));
    EXPECT_TRUE(main.Form_KeyDown(Qt::Key_I, ctrlShift));
    EXPECT_EQ(designer.calls, (QStringList {"fonts", "library"}));
    // Esc answered Yes closes the window.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    // Shift does not change what Esc does: it asks the same question, and the queued Yes closes
    // the window.
    main.Form_KeyDown(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(main.isVisible());
    // Closing records the open project's number; with no project that is -1.
    EXPECT_EQ(store->read("Corvanta", "Corvanta", "LastOpenProject"), "-1");
}

// The word is recognised although other text stands before it, and it brings up the test button
// without the other developer entry.
TEST_F(MainWindowCommands, TheDeveloperWordAmongOtherTextShowsTheTestButtonOnly)
{
    mdlRaredo::SetCommandLine("/x OpenUpWide");
    QString imported;
    // The hook writes into a local of this test, so it may not be called after the test ends;
    // TearDown empties the set.
    MainWindowPeers::Installed().genericImport = [&](const QString& file) { imported = file; };
    frmMain main;
    main.show();
    EXPECT_TRUE(main.Command4->isVisible());
    EXPECT_FALSE(main.mnuFreshenSilent->isVisible());
    main.Command4->click();
    EXPECT_EQ(imported, Module3::GetDataFolder(1) + "test.cvimport");
}

// Whether the designer is already loaded decides between loading a page and coming to the front,
// so the test steers the fake's loaded flag between the steps.
TEST_F(MainWindowCommands, TheDesignerOpensOnItsPageOrComesToTheFront)
{
    OpenProject();
    FakeDesigner designer;
    frmMain main;
    main.show();
    EXPECT_FALSE(main.pctDesignMenu->isEnabled()); // no designer installed yet
    MainWindowPeers::SetMenuDesigner(&designer);
    main.CheckEnables();
    EXPECT_TRUE(main.pctDesignMenu->isEnabled());
    designer.cancel = true;
    main.OpenImageDesigner(3, false);
    // A cancelled load stops there: no canvas is shown, and the fake stays unloaded for the next
    // step.
    EXPECT_EQ(designer.calls, QStringList {"load 3 0"});
    designer.cancel = false;
    designer.calls.clear();
    main.OpenImageDesigner(0, true);
    EXPECT_EQ(designer.calls, (QStringList {"load 0 1", "canvas"}));
    // The wait text follows the page asked for, page 3 and then page 0, and it was on screen while
    // the frame loaded, the cancelled load included.
    EXPECT_EQ(designer.waits,
        (QStringList {"Please Wait... Loading Disc Label", "Please Wait... Loading Presentation Menu"}));
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QLabel* l : w->findChildren<QLabel*>("lblWaitMessage"))
            EXPECT_FALSE(l->isVisible()); // hidden again
    // Open on the presentation menu: the disc label command leaves its page.
    designer.calls.clear();
    main.cmdDiscLabel_Click();
    EXPECT_EQ(designer.calls, QStringList {"front"});
    // An open designer is just raised, so its page is not replaced. The disc label's folder is
    // made all the same.
    EXPECT_EQ(designer.mode, 0);
    EXPECT_TRUE(QFileInfo(mdlRaredo::GetFolder(mdlRaredo::DiscLabelFolderKind, CurrentProject)).isDir());
    // A window unloaded while loading ends silently; other errors are reported.
    designer.loaded = false;
    designer.raise = 364;
    main.OpenImageDesigner(2, false);
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();
    designer.raise = 9;
    main.OpenImageDesigner(2, false);
    // Fatal, because the next line takes the first text of the list.
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts().first().contains("OpenImageDesigner")) << prompt.Texts().first().toStdString();
    // The DVD menu: its folder made, the designer opened on it.
    designer.raise = 0;
    designer.calls.clear();
    main.cmdDVDMenu_Click();
    EXPECT_EQ(designer.calls, (QStringList {"load 2 0", "canvas"}));
    EXPECT_TRUE(QFileInfo(mdlRaredo::GetFolder(mdlRaredo::DvdMenuFolderKind, CurrentProject)).isDir());
}

// Covers the whole round of a project test: refusal without a presentation menu, the record
// written, the player started, and the window's return when it is restored.
TEST_F(MainWindowCommands, TestNeedsAMenuWritesTheRecordAndComesBackAfterARestore)
{
    OpenProject();
    cv::FakeProcessLauncher launcher;
    frmMain main;
    main.show();
    main.cmdTestProject_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"Presentation Menu needed to test project."});
    EXPECT_TRUE(launcher.Calls().isEmpty());

    WriteJpeg(
        mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject) + "FrontPage.jpg", {64, 48}, Qt::blue);
    const QString player = Module3::GetDataFolder(2) + "prjfiles/Playdeck";
    QDir().mkpath(QFileInfo(player).absolutePath());
    // An empty file is enough as the player, because the fake launcher records the start and runs
    // nothing.
    QFile(player).open(QIODevice::WriteOnly);
    prompt.Reset();
    main.cmdTestProject_Click();
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('|').toStdString();
    const QString version = QStringLiteral("%1.%2.%3").arg(App::Major()).arg(App::Minor()).arg(App::Revision());
    // The record is compared byte for byte, with its CRLF line ends and the blank line that closes
    // it.
    EXPECT_EQ(ReadAll(Project() + "project.knvl"),
        ("title &{The Reed Family}&\r\nauthor &{Ann Reed}&\r\nnotes &{Summer 1962}&\r\nCorvanta version &{" + version
            + "}&\r\n\r\n")
            .toUtf8());
    ASSERT_EQ(launcher.Calls().size(), 1);
    // The player gets the project folder as its one argument.
    EXPECT_EQ(launcher.Calls().first().request.arguments, QStringList {Project()});
    EXPECT_TRUE(mdlRaredo::TestRunning);
    EXPECT_TRUE(main.tmrTest.Active());

    main.setWindowState(Qt::WindowMinimized);
    mdlRaredo::TestRunning = true; // the player is running
    clock.Advance(1200);
    // While the window stays minimized the timer keeps running, however many ticks pass.
    EXPECT_TRUE(main.tmrTest.Active());
    main.setWindowState(Qt::WindowNoState);
    clock.Advance(400);
    // Within 400 ms of the restore the timer has noticed it, cleared the running flag and stopped
    // itself.
    EXPECT_FALSE(mdlRaredo::TestRunning);
    EXPECT_FALSE(main.tmrTest.Active());
    EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);

    // An existing record is left alone.
    const QByteArray before = ReadAll(Project() + "project.knvl");
    // A different title would show up in the file if the second test run wrote the record again.
    ProjectState.ProjectTitle = "Changed";
    main.cmdTestProject_Click();
    EXPECT_EQ(ReadAll(Project() + "project.knvl"), before);
}

// Exit asks the other windows first and gives up at the first refusal, before anything is saved or
// the main window closes.
TEST_F(MainWindowCommands, ExitClosesTheOtherWindowsFirstAndARefusalKeepsItOpen)
{
    class Refusing final : public QWidget {
    public:
        bool refuse = true;

    protected:
        void closeEvent(QCloseEvent* e) override
        {
            // Ignoring a close event makes QWidget::close fail and leaves the widget open.
            if (refuse)
                e->ignore();
        }
    };
    frmMain main;
    main.show();
    Refusing editor;
    editor.show();
    main.mnuExit->trigger();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(editor.isVisible());
    // The last project is recorded once the exit goes through, so after a refusal the value is
    // absent and not -1.
    EXPECT_FALSE(store->read("Corvanta", "Corvanta", "LastOpenProject").has_value());
    editor.refuse = false;
    main.mnuExit->trigger();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(store->read("Corvanta", "Corvanta", "LastOpenProject"), "-1");
}

// An accepted dialog changes the state, the title on the window and the project's record together.
TEST_F(MainWindowCommands, ProjectDetailsEditsTheCurrentProject)
{
    OpenProject();
    mdlRaredo::FakeProjectDetailsDialog details;
    details.AnswerOk("The Reeds", "Ann", "Notes");
    frmMain main;
    main.show();
    main.CheckEnables();
    main.mnuProjectDetails->trigger();
    ASSERT_EQ(details.requests.size(), 1);
    // The dialog is opened with the present title, so a user who confirms without typing keeps it.
    EXPECT_EQ(details.requests.first().title, "The Reed Family");
    EXPECT_EQ(ProjectState.ProjectTitle, "The Reeds");
    EXPECT_EQ(main.lblProjectTitle[1]->text(), "The Reeds");
    // OpenProject makes the folder but no record, so the file here comes from the command.
    EXPECT_TRUE(QFileInfo(Project() + "project.knvl").isFile());
}

// Checks the ways the panel closes on a click, and that an option which can do nothing leaves it
// open.
TEST_F(MainWindowCommands, AnOptionClosesThePanelThenRunsAndTheBackgroundClosesIt)
{
    OpenProject();
    frmMain main;
    main.show();
    main.CheckEnables();
    main.pctMoreOptions_Click();
    ASSERT_TRUE(main.pctMore->isVisible());
    // A click on a part of the Search option.
    Mouse(main.lblOption[2], QEvent::MouseButtonRelease);
    EXPECT_FALSE(main.pctMore->isVisible());
    EXPECT_FALSE(main.pctShadow->isVisible());
    // Search needs the organizer, so that is called first.
    EXPECT_EQ(calls, (QStringList {"organizer", "search"}));
    // Without a designer the two page options do nothing.
    main.pctMoreOptions_Click();
    main.pctOption_Click(1);
    EXPECT_TRUE(main.pctMore->isVisible());
    // A click on the window's background closes the panel.
    Mouse(main.centralWidget(), QEvent::MouseButtonPress);
    EXPECT_FALSE(main.pctMore->isVisible());
    EXPECT_EQ(calls.size(), 2);
}

// Two windows are built, one before and one after the address is written, because the menu entry
// is settled for each window when it is made.
TEST_F(MainWindowCommands, TheSupportEntryShowsOnlyWithAnAddressInstalled)
{
    const QString ini = account.root + "/install.ini";
    // The path is set before the file exists, so the first window meets a missing install file and
    // must treat it as no address.
    cv::InstallConfig::SetPathForTesting(ini);
    {
        frmMain main;
        EXPECT_FALSE(main.mnuSupport->isVisible());
    }
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Support]\nAddress=https://support.example.org/corvanta\n");
    f.close();
    frmMain main;
    main.show();
    EXPECT_TRUE(main.mnuSupport->isVisible());
    // Just the host is returned, without the scheme in front or the path behind it.
    EXPECT_EQ(MainWindowPeers::SupportHost(), "support.example.org");
    // The path is process-wide and points into this test's account folder, so it must not stay in
    // force for later tests.
    cv::InstallConfig::SetPathForTesting(QString());
}

} // namespace
