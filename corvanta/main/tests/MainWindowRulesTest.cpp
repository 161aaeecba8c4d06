/*
 * Pins down the main window's decisions without opening a window: thumbnail geometry and choice,
 * button looks, keyboard shortcuts, command-line words and the check before a video DVD is burned.
 * Most tests run a table of inputs and expected results through a single function, so a new rule
 * usually needs only a new row. The burn tests work on real files in a temporary folder instead,
 * because that check depends on file contents and modification times. They start from an
 * up-to-date project and spoil one thing at a time.
 */
#include "MainWindowRules.h"
#include "mdlFileFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace MainWindowRules;

namespace {

TEST(MainWindowThumbnail, FitsIntoTheBoxWithHalvesToEven)
{
    // Pages are only ever shrunk: 200 x 150 stays as it is. The longer side sets the scale, so 300
    // x 600 is scaled by 260/600 to 130 x 260. A very flat page keeps a visible height: 1 x
    // 260/261 is 0.996 and rounds to 1.
    const struct {
        QSize page, fitted;
    } cases[] = {
        {{520, 390}, {260, 195}},
        {{300, 600}, {130, 260}},
        {{200, 150}, {200, 150}},
        {{520, 389}, {260, 194}}, // 194.5 goes to the even 194
        {{520, 391}, {260, 196}}, // 195.5 goes to the even 196
        {{260, 260}, {260, 260}},
        {{1000, 1000}, {260, 260}},
        {{261, 1}, {260, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitThumbnail(c.page), c.fitted) << c.page.width() << "x" << c.page.height();
}

TEST(MainWindowThumbnail, ShadowPiecesFollowTheBox)
{
    const QRect box = ThumbnailBox({260, 260});
    EXPECT_EQ(box, QRect(385, 170, 260, 260));
    const auto pieces = ShadowPieces(box);
    // The pieces are numbered clockwise from the top left corner: even indexes are corners, odd
    // ones are edges.
    EXPECT_EQ(pieces[1], QRect(393, 156, 235, 33)); // top edge
    EXPECT_EQ(pieces[3], QRect(637, 184, 22, 229)); // right edge
    EXPECT_EQ(pieces[0], QRect(373, 156, 31, 32));
    EXPECT_EQ(pieces[2], QRect(628, 156, 31, 31));
    EXPECT_EQ(pieces[4], QRect(626, 413, 33, 30));
    EXPECT_EQ(pieces[5], QRect(395, 419, 238, 24));
    EXPECT_EQ(pieces[6], QRect(373, 412, 24, 31));
    EXPECT_EQ(pieces[7], QRect(373, 188, 22, 237));
    // Together they reach 12 beyond the left, 14 beyond the top and right,
    // 13 below.
    QRect all;
    // A null QRect united with another gives the other, so the sum can start from nothing.
    for (const QRect& r : pieces)
        all = all.united(r);
    // Checked on the right side: 637 + 22 = 659, which is the box's right end 385 + 260 = 645 plus
    // 14.
    EXPECT_EQ(all, QRect(385 - 12, 170 - 14, 260 + 12 + 14, 260 + 14 + 13));
}

// A folder holding a thumbnail file wins, the preferred one here before others. Only when no
// folder has one do the pages themselves count, and then the preference does not: with 3 preferred
// and pages in 2 and 3, the answer is 2.
TEST(MainWindowThumbnail, ChoosesThePageInOrder)
{
    auto folderOf = [](int mode) { return QStringLiteral("/p/%1/").arg(mode); };
    const struct {
        int preferred;
        QStringList files;
        int mode;
        QString page;
    } cases[] = {
        {0, {"/p/0/FrontPageThumb.jpg", "/p/0/FrontPage.jpg"}, 0, "/p/0/FrontPage.jpg"},
        {0, {"/p/3/FrontPageThumb.jpg", "/p/3/FrontPage.jpg"}, 3, "/p/3/FrontPage.jpg"}, // a disc label alone
        {0, {"/p/0/FrontPage.jpg"}, 0, "/p/0/FrontPage.jpg"}, // no thumbnail: the fall-back finds it
        {2, {"/p/0/FrontPage.jpg", "/p/2/FrontPageThumb.jpg"}, 2, "/p/2/FrontPage.jpg"},
        {3, {"/p/2/FrontPage.jpg", "/p/3/FrontPage.jpg"}, 2, "/p/2/FrontPage.jpg"},
        {0, {}, 0, ""},
    };
    for (const auto& c : cases) {
        // The file test is answered from the row's list, so no files are needed. The page is named
        // even if only its thumbnail is listed, as in the row that prefers 2.
        const ThumbPage page
            = ChooseThumbPage(c.preferred, folderOf, [&](const QString& path) { return c.files.contains(path); });
        EXPECT_EQ(page.mode, c.mode) << c.files.join(',').toStdString();
        EXPECT_EQ(page.file, c.page);
    }
}

TEST(MainWindowButtons, MovesSwapBothAtOnceAndReleaseShowsHi)
{
    ButtonLooks looks;
    looks.MouseMove(Build, false, false);
    EXPECT_EQ(looks.LookOf(Build), Look::Hi);
    // Taking the changes also clears them; otherwise the next check would still see the first
    // move.
    looks.TakeChanged();
    // Inside the same button: nothing to redraw.
    looks.MouseMove(Build, false, false);
    auto changed = looks.TakeChanged();
    EXPECT_FALSE(changed[Build]);
    looks.MouseDown(Build);
    EXPECT_EQ(looks.LookOf(Build), Look::Down);
    looks.MouseUp(Build);
    EXPECT_EQ(looks.LookOf(Build), Look::Hi);
    // One move onto another button: the first normal, the second lit.
    looks.MouseMove(Publish, false, false);
    EXPECT_EQ(looks.LookOf(Build), Look::Normal);
    EXPECT_EQ(looks.LookOf(Publish), Look::Hi);
    // Covers everything since the previous take: the press, the release and the move to the other
    // button.
    changed = looks.TakeChanged();
    EXPECT_TRUE(changed[Build]);
    EXPECT_TRUE(changed[Publish]);
    looks.MouseMove(NoButton, false, false);
    EXPECT_EQ(looks.LookOf(Publish), Look::Normal);
}

// A move asks for the timer only if the panel is open, the pointer is not on MoreOptions and no
// timer is running yet. Being over no button at all counts as being off it.
TEST(MainWindowButtons, TheOpenPanelsHideTimerStartsOffMoreOptions)
{
    const struct {
        Button over;
        bool panelOpen, timerRunning, starts;
    } cases[] = {
        {MoreOptions, true, false, false},
        {Build, true, false, true},
        {NoButton, true, false, true},
        {Build, true, true, false},
        {Build, false, false, false},
    };
    for (const auto& c : cases) {
        // A fresh object for each row, so no row depends on where the pointer was in the one
        // before.
        ButtonLooks looks;
        EXPECT_EQ(looks.MouseMove(c.over, c.panelOpen, c.timerRunning), c.starts) << c.over;
    }
}

TEST(MainWindowKeys, ModifiersMustMatchExactly)
{
    // A shortcut fails if a modifier is missing and also if one is added: Shift+F6 works,
    // Ctrl+Shift+F6 does nothing. Escape is the exception and acts whatever modifiers are held.
    const struct {
        int key;
        bool shift, ctrl, alt;
        KeyAction action;
    } cases[] = {
        {Qt::Key_F6, true, false, false, KeyAction::ShowProjectNumber},
        {Qt::Key_F6, true, true, false, KeyAction::None},
        {Qt::Key_F6, true, true, true, KeyAction::None},
        {Qt::Key_F6, false, false, false, KeyAction::None},
        {Qt::Key_F7, true, true, false, KeyAction::ExploreProject},
        {Qt::Key_F10, true, true, false, KeyAction::ShowCommandLine},
        {Qt::Key_F9, true, true, false, KeyAction::ToggleLogging},
        {Qt::Key_F9, true, true, true, KeyAction::None},
        {Qt::Key_F3, true, true, false, KeyAction::OpenErrorLog},
        {Qt::Key_F12, true, true, false, KeyAction::ToggleDebug},
        {Qt::Key_F, true, true, false, KeyAction::Fonts},
        {Qt::Key_I, true, true, false, KeyAction::ImageLibrary},
        {Qt::Key_I, false, true, false, KeyAction::None},
        {Qt::Key_Escape, false, false, false, KeyAction::AskExit},
        {Qt::Key_Escape, true, true, true, KeyAction::AskExit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyActionFor(c.key, c.shift, c.ctrl, c.alt), c.action) << c.key;
}

TEST(MainWindowKeys, TheDeveloperWord)
{
    // The menu entry needs the word to be the entire command line, while the button accepts it
    // anywhere in it. The button's test also respects letter case.
    EXPECT_TRUE(ShowsSilentUpdateEntry("OpenUpWide"));
    EXPECT_FALSE(ShowsSilentUpdateEntry("/x OpenUpWide"));
    EXPECT_TRUE(ShowsDeveloperButton("/x OpenUpWide"));
    EXPECT_FALSE(ShowsDeveloperButton("/x openupwide"));
    EXPECT_FALSE(ShowsDeveloperButton(""));
}

// Gives each test its own project and data folders below a temporary folder, which QTemporaryDir
// deletes with the fixture.
class VideoDvdBurn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on paths
        // below an invalid folder.
        ASSERT_TRUE(dir.isValid());
        in.projectFolder = dir.path() + "/Projects/KVP00001/";
        in.filesFolder = in.projectFolder + "Files/";
        in.dataFolder = dir.path() + "/data/";
        QDir().mkpath(in.projectFolder + "DVDMenu/Movie");
        QDir().mkpath(in.filesFolder + "FILES00000001");
        QDir().mkpath(in.dataFolder);
    }
    void Write(const QString& path, const QByteArray& bytes, const QDateTime& when)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing flushes the bytes first; a write reaching the disk after setFileTime would
        // replace the time just set.
        f.close();
        // setFileTime needs an open file, and ReadWrite opens it without truncating what was
        // written.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // An authored project: the movies an hour old, the stamp half an hour.
    void Authored()
    {
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        Write(in.filesFolder + "FILES00000001/show.mpg", "m", hourAgo);
        Write(in.projectFolder + "DVDMenu/Movie/DVDMenu.mpg", "m", hourAgo);
        mdlFileFormat::ResetDepth();
        QString list = mdlFileFormat::BeginObject("Other");
        // This movie does not exist on purpose. The project still counts as fresh, which shows
        // that only "Button" objects have their movies checked.
        list += mdlFileFormat::FieldLine("filename", "FILES00000001\\gone.mpg");
        list += mdlFileFormat::EndObject("Other");
        list += mdlFileFormat::BeginObject("Button");
        list += mdlFileFormat::FieldLine("filename", "FILES00000001\\show.mpg");
        list += mdlFileFormat::EndObject("Button");
        Write(in.projectFolder + "DVDMenu/Movie/ButtonInfo.knvl", list.toUtf8(), hourAgo);
        // The leading blank, the lower case and the line end are deliberate: the stamp must still
        // be recognised as naming this project.
        Write(in.dataFolder + "DVDBurned.stamp", (" " + in.projectFolder.toLower() + "\r\n").toUtf8(),
            hourAgo.addSecs(1800));
    }
    QTemporaryDir dir;
    BurnCheckInputs in;
};

TEST_F(VideoDvdBurn, NothingChangedSkipsTheAuthoring)
{
    Authored();
    EXPECT_EQ(CheckVideoDvdBurn(in), BurnCheck::Fresh);
}

// Three separate causes, each starting again from Authored, which rewrites the files the previous
// one changed: a movie newer than the half-hour-old stamp, a brand-new stamp that names another
// project, and no stamp at all.
TEST_F(VideoDvdBurn, ANewerMovieOrAnotherProjectAsksForIt)
{
    Authored();
    Write(in.filesFolder + "FILES00000001/show.mpg", "m2", QDateTime::currentDateTime());
    EXPECT_EQ(CheckVideoDvdBurn(in), BurnCheck::Stale);

    Authored();
    Write(in.dataFolder + "DVDBurned.stamp", "/elsewhere/KVP00002/", QDateTime::currentDateTime());
    EXPECT_EQ(CheckVideoDvdBurn(in), BurnCheck::Stale);

    Authored();
    QFile::remove(in.dataFolder + "DVDBurned.stamp");
    EXPECT_EQ(CheckVideoDvdBurn(in), BurnCheck::Stale);
}

// Files are removed in the reverse of the order in which they are checked, and none is put back.
// Each new result therefore shows that its check comes before the earlier ones: menu movie first,
// then button list, then the movies the buttons name. The stamp is still in place, so it does not
// hide a missing file.
TEST_F(VideoDvdBurn, MissingFilesAreRefusedWithTheirWarnings)
{
    Authored();
    QFile::remove(in.filesFolder + "FILES00000001/show.mpg");
    EXPECT_EQ(CheckVideoDvdBurn(in), BurnCheck::MissingMovie);
    EXPECT_EQ(BurnCheckWarning(BurnCheck::MissingMovie),
        "At least one of your DVD Menu buttons points to a movie that can't be found.");
    QFile::remove(in.projectFolder + "DVDMenu/Movie/ButtonInfo.knvl");
    EXPECT_EQ(CheckVideoDvdBurn(in), BurnCheck::NoButtonList);
    QFile::remove(in.projectFolder + "DVDMenu/Movie/DVDMenu.mpg");
    EXPECT_EQ(CheckVideoDvdBurn(in), BurnCheck::NoMenuMovie);
    EXPECT_EQ(BurnCheckWarning(BurnCheck::NoMenuMovie), "You must first prepare your DVD menu before burning a disc.");
}

} // namespace
