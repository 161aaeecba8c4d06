/*
 * Checks what the organizer window hands over to its neighbours: the slideshow editor, the menu
 * and image designer, the disc tools and a second project. A test selects rows or a folder, runs a
 * command through its menu action or its _Click method, and compares what the fakes wrote down.
 * The fakes of the peer windows and the slideshow seam write into one list, peers.calls, so order
 * across windows can be checked, and a test clears that list before a step whose calls it counts.
 * Message boxes collect in prompt, and an answer has to be queued before the command that asks for
 * it.
 */
#include "OrganizerWindowFixture.h"

#include "FileSystem.h"
#include "FolderTree.h"
#include "ProjectLock.h"
#include "ToolbarPictureButton.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Ends the item list and each folder record that AddFolder writes; the lines inside an item record
// carry their own line ends in ItemRecord.
constexpr const char* kCrLf = "\r\n";

// The store's slideshow seam: what a new slideshow opens with, and the
// shared globals at that moment.
struct FakeSlideshowSeam final : SlideshowEditorSeam {
    // Not owned. SetUp points it at peers.calls before a test body runs, and OpenSlideshow uses it
    // without a null check.
    QStringList* calls = nullptr;
    // Writes the arguments and the globals of that very moment into one line, so a command that
    // set a global only after this call would be caught. An empty file name and title leave
    // nothing between the bars: "open FILES00000001|| with FILES00000001||True".
    void OpenSlideshow(const QString& folder, const QString& fileName, const QString& title) override
    {
        *calls << QStringLiteral("open %1|%2|%3 with %4|%5|%6")
                      .arg(folder, fileName, title, EditorState::SlideshowFolder, EditorState::SlideshowFileName,
                          EditorState::SlideshowEditorOpen ? QStringLiteral("True") : QStringLiteral("False"));
    }
};

// The kind is used twice, to open and to close the record: Picture, a.jpg and A give a first line
// "!~{Picture", two tabbed lines for file name and title, and a last line "Picture}~!".
QString ItemRecord(const QString& kind, const QString& file, const QString& title)
{
    return QStringLiteral("!~{%1\r\n\tfilename &{%2}&\r\n\ttitle &{%3}&\r\n%1}~!\r\n").arg(kind, file, title);
}

} // namespace

// Adds to the window fixture the slideshow seam and helpers that write folders to disk, pick
// folders and rows, and add items. Folder helpers work on the files before the window opens, row
// helpers on the open window.
class HandOffsTest : public OrganizerWindowFixture {
protected:
    // Sound format 0 is a global setting the slideshow tests rest on: under it an ogg counts as
    // playable, while an mp3 still has to be converted.
    void SetUp() override
    {
        OrganizerWindowFixture::SetUp();
        mdlKNVL::SetSoundTypesForFormat(0);
        seam.calls = &peers.calls;
    }
    // The sample project open at its first folder: wedding, clara, picnic,
    // the notes.
    frmOrganizer& OpenSample()
    {
        // The copy must be on disk before Open() reads the project, and the seam can be set only
        // once the store exists. The prompt is reset last, so texts from opening don't count in a
        // test.
        CopySample();
        frmOrganizer& w = Open();
        Store().SlideshowEditor = &seam;
        prompt.Reset();
        return w;
    }
    // Worked out anew at each call, so it names another directory after SelectFolder. It ends in a
    // slash, and file names can be appended directly.
    QString Folder() { return files + Store().CurrentFolderPath + QLatin1Char('/'); }
    // A folder of the tree with its items (kind, file, title), written
    // before the organizer opens; pictures are copies of a sample picture.
    void AddFolder(const QString& key, const QString& title, const QString& parent,
        const QList<QStringList>& items)
    {
        // The directory has to exist first, because copying a file does not create it.
        QDir().mkpath(files + key);
        QString list;
        for (const QStringList& item : items) {
            list += ItemRecord(item[0], item[1], item[2]);
            // The source lies in the sample's first folder, so CopySample() must have run before
            // this helper.
            if (item[0] == QLatin1String("Picture"))
                QFile::copy(files + "FILES00000001/clara.jpg", files + key + '/' + item[1]);
            else
                cv::testing::WriteBytes(files + key + '/' + item[1], "x");
        }
        cv::testing::WriteBytes(files + key + "/Items.knvl", (list + kCrLf).toUtf8());
        // Appending keeps the sample's own records and puts the new folder last, so the order of
        // AddFolder calls is the order in the file. A failed ASSERT leaves only this helper, not
        // the test that called it.
        QFile folders(files + "Folders.knvl");
        ASSERT_TRUE(folders.open(QIODevice::Append));
        folders.write((mdlFileFormat::FolderRecordText(key, title, parent, true, false) + kCrLf).toUtf8());
    }
    // Goes through the store's click handler, so the folder's items are loaded as for a user's
    // click. If the key is unknown the ASSERT ends only this helper, and the calling test goes on
    // with the folder shown before.
    void SelectFolder(const QString& key)
    {
        FolderNode* node = Store().tvFolders.Find(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        Store().tvFolders_NodeClick(node);
    }
    // Makes exactly the given rows selected, whatever the current one is. Rows count from 1.
    void Select(std::initializer_list<int> rows, int current)
    {
        List().ClearSelection();
        List().SetCurrentCell(current, ItemList::colTitle);
        for (int r : rows)
            List().SetRowSelected(r, true);
        // Setting the current cell may have selected its row, so that is undone unless the row was
        // asked for. Select({1, 3}, 2) ends with 1 and 3 selected and 2 merely current; a current
        // row of 0 has nothing to undo.
        if (std::find(rows.begin(), rows.end(), current) == rows.end() && current > 0)
            List().SetRowSelected(current, false);
    }
    // Returns the row of the new item. New items go to the end of the grid, so the row count is
    // that number, provided the store took the file.
    int Add(const QString& name, const QString& title)
    {
        const QString path = cv::testing::MakeTempDir(QStringLiteral("add")) + QLatin1Char('/') + name;
        cv::testing::WriteBytes(path, "x");
        Store().AddItem(path, title, QString(), false);
        return List().RowCount();
    }
    // Returns sound lines as well as pictures. The pattern is tied to the start of the line and to
    // a folder key, which leaves out "designer picture ..." and "sound stop".
    QStringList Pictures() const { return peers.calls.filter(QRegularExpression(QStringLiteral("^(picture|sound) FILES"))); }

    // The store is given only this object's address, so it is a member and lives as long as the
    // test.
    FakeSlideshowSeam seam;
};

// --- Slideshow --------------------------------------------------------------------

TEST_F(HandOffsTest, AddItemHandsPicturesAndPlayableSoundsWithEveryValueAndShowsTheEditor)
{
    frmOrganizer& w = OpenSample();
    const int ogg = Add(QStringLiteral("tune.ogg"), QStringLiteral("A Tune"));
    const int mp3 = Add(QStringLiteral("song.mp3"), QStringLiteral("A Song"));
    // Given out of order on purpose of the check below: row 4 is the notes, row 1 the wedding
    // picture, and the two sounds follow the four sample items as rows 5 and 6.
    Select({4, 1, ogg, mp3}, 1);
    w.mnuAddSlide_Click();
    // Two of the four rows arrive, in row order: the notes are a document and the mp3 is not
    // playable under format 0. The picture's line carries its full set of values, while the
    // sound's line ends after the fourth.
    EXPECT_EQ(peers.slideshow.addArguments,
        (QStringList {QStringLiteral("FILES00000001\\wedding.jpg|Grandparents' Wedding|-1|-1|1500|0|-1|0|-1|False||&HFFFFFF|Arial"),
            QStringLiteral("FILES00000001\\tune.ogg|A Tune|-1|-1")}));
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("slideshow show")));
    EXPECT_TRUE(EditorState::SlideshowEditorOpen);
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('\n').toStdString();

    // Documents (and sounds still to convert) alone: a message, no editor.
    EditorState::SlideshowEditorOpen = false;
    // The flag was put back by hand above and the list is emptied here, since the first half left
    // both filled; otherwise the checks below could not tell the two commands apart.
    peers.calls.clear();
    Select({4, mp3}, 4);
    w.mnuAddSlide->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList {"No pictures or playable music selected to add to slide show."});
    EXPECT_FALSE(peers.calls.contains(QStringLiteral("slideshow show")));
    EXPECT_FALSE(EditorState::SlideshowEditorOpen);
}

TEST_F(HandOffsTest, FolderAddAsksForSubfoldersAndWalksTheBranchInNodeOrder)
{
    // OpenSample() can't be used here: the extra folders must be written after the sample is
    // copied but before the window reads the tree.
    CopySample();
    // The sample's tree: 1, 2 with its child 3. Added here: 5 (with its
    // child 6, documents only), then 4 below 3.
    AddFolder(QStringLiteral("FILES00000005"), QStringLiteral("Papers"), QStringLiteral("(root)"),
        {{"File", "a.txt", "A"}});
    AddFolder(QStringLiteral("FILES00000006"), QStringLiteral("More Papers"), QStringLiteral("FILES00000005"),
        {{"File", "b.txt", "B"}});
    AddFolder(QStringLiteral("FILES00000004"), QStringLiteral("Attic"), QStringLiteral("FILES00000003"),
        {{"Picture", "trunk.jpg", "The Trunk"}});
    frmOrganizer& w = Open();
    prompt.Reset();

    // No children: nothing asked.
    SelectFolder(QStringLiteral("FILES00000001"));
    w.mnuAddFolderSlide_Click();
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('\n').toStdString();
    // Three of the folder's four items count, as the notes are no picture.
    EXPECT_EQ(Pictures().size(), 3);
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("slideshow show")));

    // Yes: the folder, then every node below it, grandchildren included.
    peers.calls.clear();
    SelectFolder(QStringLiteral("FILES00000002"));
    // Queued first, because the question is asked and answered while the command runs.
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.mnuFolderClick_Click();
    w.mnuAddFolderSlide->trigger();
    EXPECT_EQ(prompt.Texts(), QStringList {"Add subfolders as well?"});
    QStringList folders;
    // Cuts the folder key out of each line. From "picture FILES00000004\trunk.jpg The Trunk" the
    // second word is "FILES00000004\trunk.jpg", and the part before the backslash is the key.
    for (const QString& c : Pictures())
        folders << c.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('\\'), 0, 0);
    // Three pictures from folder 2, two from its child 3 and one from grandchild 4. Folders 5 and
    // 6 stand before 4 in the file but lie outside the branch, so they don't appear.
    EXPECT_EQ(folders,
        (QStringList {"FILES00000002", "FILES00000002", "FILES00000002", "FILES00000003", "FILES00000003",
            "FILES00000004"}));
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("picture FILES00000004\\trunk.jpg The Trunk")));

    // No: the folder alone.
    peers.calls.clear();
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    w.mnuAddFolderSlide_Click();
    EXPECT_EQ(Pictures().size(), 3);

    // An empty branch.
    peers.calls.clear();
    prompt.Reset();
    // Folder 5 and its child 6 hold one text document each, so neither answer finds anything; only
    // the wording changes, "these folders" after Yes and "this folder" after No.
    SelectFolder(QStringLiteral("FILES00000005"));
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.mnuAddFolderSlide_Click();
    EXPECT_EQ(prompt.Texts(),
        (QStringList {"Add subfolders as well?", "Nothing found in these folders to add to slideshow."}));
    EXPECT_FALSE(peers.calls.contains(QStringLiteral("slideshow show")));
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    w.mnuAddFolderSlide_Click();
    // Entry 0 is the question about subfolders. With value() a missing second text compares as an
    // empty string instead of stopping the program.
    EXPECT_EQ(prompt.Texts().value(1), QStringLiteral("Nothing found in this folder to add to slideshow."));
}

TEST_F(HandOffsTest, NewSlideshowSetsTheGlobalsAndAnOpenEditorOnlyComesForward)
{
    frmOrganizer& w = OpenSample();
    // A name left from an earlier slideshow. The command has to empty it, or the new slideshow
    // would seem to be the old file.
    EditorState::SlideshowFileName = QStringLiteral("old.knss");
    Q_EMIT w.pctSlideshow->Click();
    EXPECT_EQ(EditorState::SlideshowFolder, QStringLiteral("FILES00000001"));
    EXPECT_EQ(EditorState::SlideshowFileName, QString());
    EXPECT_TRUE(EditorState::SlideshowEditorOpen);
    // The part after "with" was read inside the call, so folder, empty name and open flag must all
    // be set before the editor is asked to open.
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("open FILES00000001|| with FILES00000001||True")))
        << peers.calls.join('\n').toStdString();
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("sound stop")));

    // Open already: it keeps its slideshow and comes forward.
    peers.slideshow.visible = true;
    peers.calls.clear();
    SelectFolder(QStringLiteral("FILES00000002"));
    w.mnuAddSlideshow_Click();
    EXPECT_EQ(EditorState::SlideshowFolder, QStringLiteral("FILES00000002"));
    EXPECT_TRUE(peers.calls.contains(QStringLiteral("slideshow show")));
    EXPECT_TRUE(peers.calls.filter(QStringLiteral("open ")).isEmpty());
}

// --- Menu designer ----------------------------------------------------------------

TEST_F(HandOffsTest, ButtonFunctionsFollowTheDesignersStateAndMode)
{
    frmOrganizer& w = OpenSample();
    using Function = OrganizerPeers::MenuDesigner::ButtonFunction;
    // Closed: the information text; the folder command its own.
    w.pctButtonFunction_Click();
    w.mnuFolderButtonFunction_Click();
    EXPECT_EQ(prompt.Texts(),
        (QStringList {"If you have the Presentation Menu Designer open, you can click here to make the selected item be "
                      "the \"button function\" of the currently-selected Presentation Menu button.",
            "The Presentation Menu designer window has closed."}));
    EXPECT_EQ(prompt.Requests().value(0).icon, cv::PromptIcon::Information);

    // A picture selected in the designer: refused, nothing written.
    peers.designer.loaded = true;
    prompt.Reset();
    Select({}, 2);
    w.mnuItemButtonFunction_Click();
    w.mnuFolderButtonFunction_Click();
    EXPECT_EQ(prompt.Texts(),
        (QStringList {"You must first select a button in your Presentation Menu Designer.",
            "No button selected on Presentation Menu Designer."}));
    EXPECT_TRUE(peers.calls.filter(QStringLiteral("button ")).isEmpty());

    // Presentation menu: code 3, the current row (not the selection).
    peers.designer.selectedButton = 7;
    peers.calls.clear();
    // Rows 1 and 3 are selected and row 2 is current, so clara.jpg in the result can have come
    // only from the current row.
    Select({1, 3}, 2);
    w.mnuItemButtonFunction->trigger();
    EXPECT_EQ(peers.designer.buttons[7], (Function {3, QStringLiteral("FILES00000001\\clara.jpg"), QStringLiteral("Aunt Clara")}));
    // The button is written before the designer comes forward and its panel is brought up to date.
    EXPECT_EQ(peers.calls, (QStringList {"button 7 3 FILES00000001\\clara.jpg Aunt Clara", "designer front", "designer panel"}));

    // DVD menu: code 9; the open dialog is refreshed and comes forward.
    peers.designer.mode = 2;
    peers.designer.dialogLoaded = true;
    peers.calls.clear();
    w.mnuItemButtonFunction_Click();
    EXPECT_EQ(peers.designer.buttons[7].code, 9);
    // The first entry is the button line, already covered by the code check; mid(1) leaves the
    // calls that follow it.
    EXPECT_EQ(peers.calls.mid(1), (QStringList {"designer front", "dialog load info False", "dialog front"}));

    // The folder: code 2 in any mode, its key and title.
    SelectFolder(QStringLiteral("FILES00000002"));
    // The highest index that is still accepted. With 264 below it marks the upper edge of the
    // page's records.
    peers.designer.selectedButton = 263;
    w.mnuFolderButtonFunction->trigger();
    EXPECT_EQ(peers.designer.buttons[263], (Function {2, QStringLiteral("FILES00000002"), QStringLiteral("Places We Lived")}));

    // A record index outside the page's is reported, nothing written.
    peers.designer.selectedButton = 264;
    peers.calls.clear();
    w.mnuItemButtonFunction_Click();
    EXPECT_TRUE(peers.calls.isEmpty());
    // The refusal shows as one entry in errors that names the command, and no peer has been
    // called.
    EXPECT_EQ(errors.filter(QStringLiteral("mnuItemButtonFunction")).size(), 1) << errors.join('\n').toStdString();
}

TEST_F(HandOffsTest, PicturesReachThePageAndTheImageDesignerOpensOnlyWhenTheDesignerIsClosed)
{
    frmOrganizer& w = OpenSample();
    peers.designer.loaded = true;
    Select({}, 2);
    peers.calls.clear();
    w.mnuAddPicFrontPage->trigger();
    // The page gets the full path on disk, unlike a button function, which stores the folder key,
    // a backslash and the file name.
    EXPECT_EQ(peers.calls, (QStringList {"designer picture " + Folder() + "clara.jpg", "designer focus"}));
    // A document adds nothing; the open dialog keeps the focus.
    peers.designer.dialogLoaded = true;
    Select({}, 4);
    peers.calls.clear();
    w.mnuAddPicFrontPage_Click();
    EXPECT_TRUE(peers.calls.isEmpty());

    // Open on any page: both refused.
    ASSERT_TRUE(w.pctNewImageDesigner->ToolbarEnabled());
    Select({2}, 2);
    w.mnuEditWithImageDesigner_Click();
    w.pctNewImageDesigner_Click();
    EXPECT_EQ(prompt.Texts(),
        (QStringList {"Please close the image/menu you are editing first.", "Please close the image/menu you are editing first."}));
    EXPECT_TRUE(peers.calls.filter(QStringLiteral("open image designer")).isEmpty());

    // Closed: the first selected row, in grid order.
    peers.designer.loaded = false;
    prompt.Reset();
    // Row 3 is current and named first, but clara.jpg in row 2 is opened: the lowest selected row
    // wins.
    Select({3, 2}, 3);
    peers.calls.clear();
    w.mnuEditWithImageDesigner->trigger();
    EXPECT_EQ(peers.calls.filter(QStringLiteral("open image designer")),
        QStringList {"open image designer " + Folder() + "|clara.jpg"});
    // A new picture; a cancelled opening ends silently.
    peers.calls.clear();
    peers.designer.opening = OrganizerPeers::MenuDesigner::Opening::Cancelled;
    Q_EMIT w.pctNewImageDesigner->Click();
    // Nothing follows the bar, which stands for a new picture. Sound is stopped before the opening
    // is tried, so that line is there even though the opening was cancelled.
    EXPECT_EQ(peers.calls, (QStringList {"sound stop", "open image designer " + Folder() + "|"}));
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(HandOffsTest, ThePreviewPaneOffersTheImageDesignerForAPictureItMade)
{
    frmOrganizer& w = OpenSample();
    // isVisible() is false for a child of a hidden window, so the button can be checked only once
    // the window is shown.
    w.show();
    // This file beside the pictures, named after clara.jpg with .fim added, is what makes the pane
    // offer the button. Row 1 has none.
    cv::testing::WriteBytes(Folder() + "ImageDesigner/clara.jpg.fim", "page");
    Select({2}, 2);
    // Called directly, so the pane is up to date without waiting for events.
    w.lstFiles_CurCellChange();
    EXPECT_TRUE(w.cmdEditImageDesigner->isVisible());
    // CV_GRAB_DIR chooses where the screenshot goes, with a directory under /tmp when it is unset.
    // The result of saving is not checked, so a failed save does not fail the test.
    QString grabs = qEnvironmentVariable("CV_GRAB_DIR");
    if (grabs.isEmpty())
        grabs = QStringLiteral("/tmp/corvanta-grabs");
    QDir().mkpath(grabs);
    w.grab().save(grabs + "/organizer-image-designer-picture.png");
    peers.calls.clear();
    w.cmdEditImageDesigner->click();
    EXPECT_EQ(peers.calls.filter(QStringLiteral("open image designer")),
        QStringList {"open image designer " + Folder() + "|clara.jpg"});
    // Any other picture: no button.
    Select({1}, 1);
    w.lstFiles_CurCellChange();
    EXPECT_FALSE(w.cmdEditImageDesigner->isVisible());
}

// These static functions look for the open organizer themselves, so they are run before the window
// exists, while it is open and after it is gone.
TEST_F(HandOffsTest, OtherWindowsDropTargetsRunTheOrganizersCommandsWhileItIsOpen)
{
    OrganizerPeers::RunItemButtonFunction(); // no organizer: nothing
    EXPECT_TRUE(prompt.Texts().isEmpty());
    OpenSample();
    peers.designer.loaded = true;
    // 0 is a real button here, not a sign for none selected.
    peers.designer.selectedButton = 0;
    Select({2}, 2);
    OrganizerPeers::RunItemButtonFunction();
    EXPECT_EQ(peers.designer.buttons[0].info, QStringLiteral("FILES00000001\\clara.jpg"));
    peers.calls.clear();
    OrganizerPeers::RunAddPicFrontPage();
    EXPECT_EQ(peers.calls.filter(QStringLiteral("designer picture")).size(), 1);
    OrganizerPeers::RunAddSlide();
    EXPECT_EQ(peers.slideshow.addArguments.size(), 1);
    // Destroys the window. The static function must notice that and do nothing.
    window.reset();
    peers.calls.clear();
    OrganizerPeers::RunAddSlide();
    EXPECT_TRUE(peers.calls.isEmpty());
}

TEST_F(HandOffsTest, ThePicturesTheDesignerSavesIntoTheShownFolderReloadTheGrid)
{
    OpenSample();
    const int before = List().RowCount();
    // The picture and its record are written behind the window's back, so the grid can't know of
    // them until it is told.
    QFile::copy(Folder() + "clara.jpg", Folder() + "Image Designer 1.jpg");
    QFile items(Folder() + "Items.knvl");
    ASSERT_TRUE(items.open(QIODevice::Append));
    items.write(ItemRecord(QStringLiteral("Picture"), QStringLiteral("Image Designer 1.jpg"), QStringLiteral("New")).toUtf8());
    // Closing writes the buffered record to disk, where the reload has to find it.
    items.close();
    // A folder other than the shown one: the grid must not reload, so the new record stays unseen.
    OrganizerPeers::ItemFolderChanged(files + "FILES00000002/");
    EXPECT_EQ(List().RowCount(), before);
    OrganizerPeers::ItemFolderChanged(Folder());
    EXPECT_EQ(List().RowCount(), before + 1);
}

// --- Video DVD/CD -----------------------------------------------------------------

TEST_F(HandOffsTest, PreparingAsksOverACopyAndUnprepareErasesIt)
{
    frmOrganizer& w = OpenSample();
    const QString movie = Folder() + "clip.mpg";
    cv::testing::WriteBytes(movie, "x");
    QDir().mkpath(Folder() + "SlideShowMovies");
    w.MovieFile = movie;
    // Looks for a prepared copy in SlideShowMovies; that directory is still empty, so
    // MoviePreparedFile stays empty.
    w.DisplayVideoInfo();
    ASSERT_TRUE(w.MoviePreparedFile.isEmpty());

    // No copy: nothing asked; the window makes the kind asked for.
    peers.discs.prepare = [](const QString& file, const QString& kind) {
        cv::testing::WriteBytes(mdlKNVL::GetFolderPart(file) + "SlideShowMovies/" + mdlKNVL::GetFileNamePart(file) + '.'
                + kind + ".mpg",
            "m");
    };
    w.mnuPrepareMovie[0]->trigger();
    EXPECT_TRUE(prompt.Texts().isEmpty());
    EXPECT_EQ(w.MoviePrepareType, QStringLiteral("dvd"));
    EXPECT_EQ(peers.calls.filter(QStringLiteral("prepare")), QStringList {"prepare " + movie + " dvd"});
    EXPECT_EQ(w.lblVideoStatus->text(), QStringLiteral("Prepared to burn to DVD"));

    // A copy there: asked with its kind; No changes nothing.
    peers.calls.clear();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    // Another kind is asked for, but the question speaks of the copy that is already there, a DVD
    // one.
    w.mnuPrepareMovie_Click(2);
    EXPECT_EQ(prompt.Texts(),
        QStringList {"This video has already been prepared to be burned on a DVD disc.  This will replace that.  Continue?"});
    EXPECT_TRUE(peers.calls.isEmpty());
    EXPECT_EQ(w.MoviePrepareType, QStringLiteral("dvd"));

    // Unprepare: No keeps the file, Yes erases it.
    const QString copy = w.MoviePreparedFile;
    prompt.Reset();
    prompt.QueueAnswer(cv::PromptAnswer::No);
    w.mnuEraseMovie->trigger();
    EXPECT_TRUE(QFileInfo::exists(copy));
    prompt.QueueAnswer(cv::PromptAnswer::Yes);
    w.mnuEraseMovie_Click();
    // Entry 0 is the same question answered with No, entry 1 the one answered with Yes.
    EXPECT_EQ(prompt.Texts().value(1), QStringLiteral("Erase extra DVD movie file?"));
    EXPECT_EQ(prompt.Requests().value(1).title, QStringLiteral("Are you sure?"));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(w.lblVideoStatus->text(), QStringLiteral("Not ready to burn to Video DVD/CD"));
    EXPECT_TRUE(w.MoviePreparedFile.isEmpty());
}

TEST_F(HandOffsTest, TheBurnKindIsReadFromTheCopysNameInAnyCase)
{
    // 1 is VCD, 2 SVCD, 3 DVD and 0 none of them. "svcd" contains "vcd", so a loose search would
    // give 1 for it, and the last case has ".vcd." only in its directory, which must not count.
    const std::pair<const char*, int> cases[] = {
        {"clip.mpg.vcd.mpg", 1}, {"clip.mpg.VCD.mpg", 1}, {"clip.mpg.svcd.mpg", 2}, {"clip.mpg.Svcd.mpg", 2},
        {"clip.mpg.dvd.mpg", 3}, {"clip.mpg.DVD.mpg", 3}, {"clip.mpg.custom.mpg", 0}, {"/a.vcd.b/clip.mpg.x.mpg", 0}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(frmOrganizer::BurnKindOf(QString::fromLatin1(name)), kind) << name;

    frmOrganizer& w = OpenSample();
    const QString movie = Folder() + "clip.mpg";
    cv::testing::WriteBytes(movie, "x");
    cv::testing::WriteBytes(Folder() + "SlideShowMovies/clip.mpg.VCD.mpg", "m");
    w.MovieFile = movie;
    w.DisplayVideoInfo();
    EXPECT_EQ(w.mnuBurnVCD->text(), QStringLiteral("Burn VCD disc"));
    w.mnuBurnVCD->trigger();
    // The 1 at the end is the kind read from the copy's name, found although it is in capitals.
    EXPECT_EQ(peers.calls.filter(QStringLiteral("burn")), QStringList {"burn " + Folder() + "SlideShowMovies/clip.mpg.VCD.mpg 1"});
}

TEST_F(HandOffsTest, WithoutTheDiscToolsTheCommandsSaySo)
{
    frmOrganizer& w = OpenSample();
    OrganizerPeers::SetVideoDiscTools(nullptr);
    w.MoviePreparedFile = Folder() + "SlideShowMovies/clip.mpg.vcd.mpg";
    w.mnuBurnVCD_Click();
    // With a prepared copy set, preparing would first ask whether to replace it, so it is cleared
    // to reach the message about the missing tools.
    w.MoviePreparedFile.clear();
    w.mnuPrepareMovie_Click(1);
    EXPECT_EQ(prompt.Texts(),
        (QStringList {"Burning movie discs is not available in this version.",
            "Preparing movies for disc is not available in this version."}));
}

// --- Copy to another project --------------------------------------------------------

TEST_F(HandOffsTest, CopyToAnotherProjectRefusesTheSameOrALockedProjectAndCopiesTheBranch)
{
    frmOrganizer& w = OpenSample();
    QString answer;
    int asked = 0;
    // Takes the place of the project manager's choice. It holds the locals by reference, so
    // assigning answer changes the next choice, an empty one means cancelled, and it is taken out
    // again at the end.
    OrganizerPeers::ChooseTargetProject() = [&](QWidget*) {
        ++asked;
        return answer;
    };
    SelectFolder(QStringLiteral("FILES00000002"));
    const QString other = cv::testing::MakeTempDir(QStringLiteral("other")) + QStringLiteral("/KVP00002/");
    // Folder 2 exists in the target, so that name is taken, while the target has no folder list
    // yet.
    QDir().mkpath(other + "Files/FILES00000002");
    // Reads the target's folder list afresh at each call; an empty result means no folder was
    // recorded.
    auto copied = [&] { return cv::testing::ReadBytes(other + "Files/Folders.knvl"); };

    w.mnuCopyToOtherProject_Click(); // Cancel
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(prompt.Texts().isEmpty());

    // This same project, in other capitals.
    answer = mdlRaredo::GetFolder(mdlRaredo::CurrentProjectFolderKind, CurrentProject).toUpper();
    w.mnuCopyToOtherProject_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"You selected this same project."});

    // Held by another running program: refused, nothing copied.
    cv::ProjectLock lock;
    // Takes the target's lock file, as another program with that project open would. It is
    // released before the last step, which uses the same target.
    ASSERT_EQ(lock.Take(other + "lock.dat"), cv::ProjectLock::TakeResult::Taken);
    prompt.Reset();
    answer = other;
    w.mnuCopyToOtherProject_Click();
    EXPECT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts().value(0).startsWith(QStringLiteral("The project you selected is open in another copy")));
    EXPECT_TRUE(copied().isEmpty());
    lock.Release();

    // The taken name gives the first free one; the branch follows it.
    prompt.Reset();
    // Number 2 is taken in the target and 1 is free, so the folder becomes 1. Its child is stored
    // as 3 with its parent changed from 2 to 1.
    w.mnuCopyToOtherProject_Click();
    EXPECT_TRUE(prompt.Texts().isEmpty()) << prompt.Texts().join('\n').toStdString();
    const QString list = QString::fromUtf8(copied());
    EXPECT_TRUE(list.contains(QStringLiteral("name &{FILES00000001}&")));
    EXPECT_TRUE(list.contains(QStringLiteral("title &{Places We Lived}&")));
    EXPECT_TRUE(list.contains(QStringLiteral("parent &{FILES00000001}&")));
    EXPECT_TRUE(QFileInfo::exists(other + "Files/FILES00000001/farm.jpg"));
    EXPECT_TRUE(QFileInfo::exists(other + "Files/FILES00000003/garden.jpg"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    OrganizerPeers::ChooseTargetProject() = nullptr;
}
