/*
 * Takes a staged sample disc through the player's whole start, from splash to menu page to viewer
 * window, and checks what each stage shows. Form_Load hands back the page and sets the Playdeck
 * globals; the splash and then the page appear only as the fake clock is advanced. A mouse move
 * followed by a click on the page loads the viewer into the shared host, and its grid is read
 * after a resize, a tick and a round of events. The last test digests the disc before and after
 * such a run to show that viewing changes nothing on it.
 */
#include "FakeProcessLauncher.h"
#include "FolderTreeView.h"
#include "PictureDisplay.h"
#include "ViewerControls.h"
#include "ViewerMedia.h"
#include "ViewerWindowFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The sample project staged as the publish wizard stages a disc, played from
// the disc's own "PrjFiles" without arguments and from elsewhere on its path,
// on a fake clock with fake players and a fresh settings store. Pictures of
// the windows go to the test's temporary folder (CV_GRAB_DIR keeps them).
class PublishedSampleStart : public SampleDiscTest { };

TEST_F(PublishedSampleStart, TheStagedDiscHoldsThePlayerTheReaderAndTheMedia)
{
    ASSERT_TRUE(disc.staged);
    // The paths are joined to disc.root without a separator, so the root has to end in a slash. A
    // failed entry is reported by its path and the loop goes on, so one run names all that is
    // missing.
    for (const QString& path : {QStringLiteral("PrjFiles/Playdeck"), QStringLiteral("Readers/StirpexLite"),
             QStringLiteral("Readers/readers.knvl"), QStringLiteral("FrontPg/Image.knvl"),
             QStringLiteral("FrontPg/FrontPage.jpg"), QStringLiteral("FrontPg/ButtonAlpha.gif"),
             QStringLiteral("project.knvl"), disc.narration, disc.movie, disc.familyFile, disc.letter, disc.slideshow,
             disc.slideshowMovie, disc.soundItem, disc.narrations[0], disc.narrations[1], disc.pdf, disc.program,
             disc.launcher})
        EXPECT_TRUE(QFileInfo::exists(disc.root + path)) << path.toStdString();
    // Existence alone is not enough here: a copy that lost its execute permission would still pass
    // the loop above.
    EXPECT_TRUE(QFileInfo(disc.prjFiles + "Playdeck").isExecutable());
}

TEST_F(PublishedSampleStart, ItsPrjFilesCopyWithoutArgumentsShowsTheMenuPage)
{
    ASSERT_TRUE(disc.staged);
    frmSmallSplash splash;
    // The argument list holds only the program name, so the project path can come only from the
    // folder passed second.
    std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck"}, disc.prjFiles);
    ASSERT_TRUE(page);
    EXPECT_EQ(Playdeck::ProjectPath, disc.root);
    EXPECT_EQ(Playdeck::CommandLine, "");
    EXPECT_EQ(Playdeck::ProjectTitle, "Sample Project");
    // Two steps are needed to see both windows: at 10 ms the splash is up, and by 4010 ms the page
    // has to be.
    clock.Advance(10);
    ASSERT_TRUE(splash.isVisible());
    Grab(splash, "sample-disc-splash");
    clock.Advance(4000);
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->size(), QSize(720, 480)); // the page picture's size
    Grab(*page, "sample-disc-menu-page");
    // The genealogy reader of the disc is in the reader table.
    const qint16 ged = mdlPlaydeck2::FindReaderIndex(QStringLiteral("ged"));
    // Stops the test before the index is used on ReaderTable; 0 is not accepted as a found reader.
    ASSERT_GT(ged, 0);
    EXPECT_TRUE(mdlPlaydeck2::IsGenealogyViewer(mdlPlaydeck2::ReaderTable[ged]));
    EXPECT_EQ(mdlPlaydeck2::ReaderProgramPath(QStringLiteral("StirpexLite")), disc.root + "Readers/StirpexLite");

    // Its folder button opens the viewer on that folder, read from the pack.
    page->Logic().MouseMove(500, 155); // "Family Portraits"
    // Gives a hover tip a second of fake time to come up. Its picture is optional, so a tip that
    // stays hidden fails nothing.
    clock.Advance(1000);
    if (page->pctToolTip()->isVisible())
        Grab(*page, "sample-disc-menu-tooltip");
    // Click takes no position, so the button it presses is the one the MouseMove above pointed at.
    page->Logic().Click();
    ASSERT_TRUE(host.IsLoaded());
    EXPECT_EQ(Playdeck::ViewerStartFolder, "FILES00000001");
    frmPlaydeckProject* viewer = host.Window();
    viewer->resize(900, 600);
    clock.Advance(10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewer->LoadOutcome().foldersFileFound);
    EXPECT_TRUE(viewer->LoadOutcome().damagedItemLists.isEmpty());
    QStringList shown;
    for (int row : viewer->Grid().VisibleRows())
        shown << viewer->Grid().Row(row).main;
    EXPECT_EQ(shown,
        QStringList({"Grandparents' Wedding", "Aunt Clara", "Family Picnic", "Family Notes", "Grandpa's Fiddle",
            "Grandma's Recipes", "A Program", "A Launcher", "Moving Day", "Our Family Tree", "A Letter from Ellen",
            "Portraits"}));
    // Rows are found by folder and file name joined with a backslash. Grid rows count from 1, so a
    // result above 0 is a real row.
    const int picnic = viewer->Grid().ParentIndex("FILES00000001\\picnic.jpg");
    ASSERT_GT(picnic, 0);
    viewer->BringUpRow(picnic);
    EXPECT_EQ(viewer->ShownItemRow, picnic);
    Grab(*viewer, "sample-disc-viewer-folder");
    viewer->Label2_Click();
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join("|").toStdString();
}

TEST_F(PublishedSampleStart, ThePlayerStartedOnTheDiscPathShowsTheWholeProject)
{
    ASSERT_TRUE(disc.staged);
    frmSmallSplash splash;
    // The program folder given here leads to no disc, so the project can be found only through the
    // path argument.
    std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck", disc.root}, "/nowhere/PrjFiles/");
    ASSERT_TRUE(page);
    EXPECT_EQ(Playdeck::ProjectPath, disc.root);
    clock.Advance(10);
    clock.Advance(4000);
    ASSERT_TRUE(page->isVisible());
    Grab(*page, "sample-path-menu-page");

    // "Everything": the whole project from its item lists (a start on a path).
    page->Logic().MouseMove(500, 295);
    page->Logic().Click();
    ASSERT_TRUE(host.IsLoaded());
    frmPlaydeckProject* viewer = host.Window();
    viewer->resize(900, 600);
    clock.Advance(10);
    QCoreApplication::processEvents();
    QStringList folders;
    for (int row = 1; row <= viewer->Grid().RowCount(); ++row)
        if (viewer->Grid().Row(row).IsFolder())
            folders << viewer->Grid().Row(row).main;
    EXPECT_EQ(folders, QStringList({"Family Portraits", "Places We Lived", "The Old House"}));
    // Three folder rows and 17 item rows make 20; the 12 is the number of titles the folder test
    // above lists for "Family Portraits".
    EXPECT_EQ(viewer->Grid().RowCount(), 3 + 12 + 3 + 2);
    Grab(*viewer, "sample-path-viewer-root");
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join("|").toStdString();
}

// Every file of the disc with a digest of its bytes.
QMap<QString, QByteArray> Snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    // Hidden and system entries are included so that a stray dot file left on the disc also shows
    // up as a difference.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // Folders get a fixed mark instead of a digest, so an empty folder added or removed still
        // changes the map.
        QByteArray digest = QByteArrayLiteral("folder");
        if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        // Keys are relative to the root, and the map sorts them, so the order in which the
        // iterator finds files does not matter.
        files.insert(path.mid(root.size()), digest);
    }
    return files;
}

TEST_F(PublishedSampleStart, ViewingEveryItemLeavesTheDiscAsItWas)
{
    ASSERT_TRUE(disc.staged);
    // Taken before the splash loads, so that anything written during the start counts as a change
    // too.
    const QMap<QString, QByteArray> before = Snapshot(disc.root);
    frmSmallSplash splash;
    std::unique_ptr<frmPlaydeckFrontPage> page = splash.Form_Load({"Playdeck"}, disc.prjFiles);
    ASSERT_TRUE(page);
    clock.Advance(10);
    clock.Advance(4000);
    page->Logic().MouseMove(500, 295); // "Everything"
    page->Logic().Click();
    ASSERT_TRUE(host.IsLoaded());
    frmPlaydeckProject* viewer = host.Window();
    viewer->resize(900, 600);
    clock.Advance(10);
    QCoreApplication::processEvents();
    int pictures = 0;
    for (int row = 1; row <= viewer->Grid().RowCount(); ++row) {
        viewer->BringUpRow(row);
        QCoreApplication::processEvents();
        if (viewer->ItemIsPicture) {
            ++pictures;
            // Each button is pressed twice, interleaved, so that the labels are also switched
            // while zoomed and a toggle ends where it began.
            viewer->imgZoom_Click();
            viewer->imgFaceLabelsButton_Click();
            viewer->imgZoom_Click();
            viewer->imgFaceLabelsButton_Click();
        }
        if (viewer->Grid().Row(row).filename == "wedding.jpg") {
            ASSERT_EQ(viewer->Picture().FaceLabelControlList().size(), 2);
            EXPECT_EQ(viewer->Picture().FaceLabelControlList()[1].caption->text(), "  Thomas & his hat  ");
            viewer->imgFaceLabelsButton_Click();
            viewer->SetDetailsShown(true);
            Grab(*viewer, "sample-disc-picture-labels-details");
            viewer->imgFaceLabelsButton_Click();
            viewer->SetDetailsShown(false);
        }
        if (viewer->Grid().Row(row).filename == "moving day.mpg") {
            // The fake players cannot tell its length: its size shows.
            EXPECT_TRUE(viewer->lblMovieLength->isVisible());
            EXPECT_EQ(viewer->lblMovieLength->text(), "File Size");
            EXPECT_EQ(viewer->lblMovie->text(), viewer->lblFileSize->text());
        }
        if (viewer->Grid().Row(row).filename == "portraits.kslid") {
            EXPECT_EQ(viewer->SlideshowMovie, disc.root + disc.slideshowMovie);
            EXPECT_TRUE(viewer->CanOpen);
            EXPECT_TRUE(viewer->lblSlideshowMovie->isVisible());
            // Only the name changes, and it is changed back below; otherwise the closing snapshot
            // would differ. ShowItem is called again because the viewer has to look for the movie
            // anew.
            QFile::rename(disc.root + disc.slideshowMovie, disc.root + disc.slideshowMovie + ".away");
            viewer->ShowItem(row);
            EXPECT_FALSE(viewer->CanOpen); // no prepared movie: nothing to open
            EXPECT_FALSE(viewer->lblSlideshowMovie->isVisible());
            QFile::rename(disc.root + disc.slideshowMovie + ".away", disc.root + disc.slideshowMovie);
        }
        const QString name = viewer->Grid().Row(row).filename;
        if (name == "fiddle tune.wav") {
            EXPECT_TRUE(viewer->Media().pctSoundPlay->isVisible());
            EXPECT_EQ(viewer->Media().Sound().SoundMode, 6);
            EXPECT_TRUE(viewer->Media().cmdOpen->isEnabled());
        }
        if (name == "wedding.jpg" || name == "moving day.mpg") {
            EXPECT_EQ(viewer->Media().Icons().State[2], 1) << name.toStdString(); // a narration
        }
        if (name == "setup" || name == "start here.desktop") {
            // Programs and launchers given as items are never run.
            cv::FakeProcessLauncher launcher;
            prompt.Reset();
            // Consent is queued on purpose: even a user answering Yes must not get the program
            // started. Only one message may appear, and the Reset at the end drops it because the
            // test closes by requiring no prompts.
            prompt.QueueAnswers({cv::PromptAnswer::Yes, cv::PromptAnswer::Yes});
            viewer->Media().ClickedOpen();
            EXPECT_TRUE(launcher.Calls().isEmpty()) << name.toStdString();
            ASSERT_EQ(prompt.Texts().size(), 1);
            EXPECT_TRUE(prompt.Texts().at(0).startsWith("It appears that you have no software installed"));
            prompt.Reset();
        }
        if (viewer->Grid().Row(row).filename == "letter from ellen.rtf") {
            EXPECT_TRUE(viewer->ItemIsText);
            Grab(*viewer, "sample-disc-rtf");
        }
    }
    // Proves that the picture branch really ran; without it the snapshot could match simply
    // because no picture was handled.
    EXPECT_EQ(pictures, 8);
    host.Unload();
    // Deletions put off with deleteLater are carried out now, so whatever the windows do on
    // destruction happens before the second snapshot.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Snapshot(disc.root), before);
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join("|").toStdString();
}

} // namespace
