/*
 * Runs the slideshow editor together with a real organizer window on a sample project, from
 * creating a slideshow to saving it and opening it again. Pictures and sounds travel from the
 * organizer's list or a library file into the editor's lists as references of folder key,
 * backslash and file name, and a save comes back as a row in the organizer and an entry in its
 * list file. The SlideshowEditorConnection ties the two windows together and has to exist before
 * the organizer opens. Questions and modal windows get their answers queued before the call that
 * brings them up.
 */
#include "OrganizerWindowFixture.h"

#include "ItemGridView.h"
#include "SlideshowEditorConnection.h"
#include "SlideshowListView.h"
#include "TreeView.h"
#include "frmFonts.h"
#include "frmSlideShow.h"
#include "frmWhichFolder.h"
#include "mdlFileFormat.h"
#include "mdlKNVLFonts.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QTimer>

// The slideshow editor as a user reaches it: from the organizer of an open
// project, saving into that project.
namespace {

void Grab(QWidget& w, const QString& name)
{
    // Without CV_GRAB_DIR no picture is written, so an ordinary run leaves no image files behind.
    const QString dir = qEnvironmentVariable("CV_GRAB_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The row of the shown folder whose file name ends so, or 0.
int RowOf(const ItemList& list, const QString& ending)
{
    for (int r = 1; r <= list.RowCount(); ++r)
        if (list.Cell(r, ItemList::colFilename).endsWith(ending, Qt::CaseInsensitive))
            return r;
    return 0;
}

// Answers the next modal window of type T once it shows.
template <class T>
void AnswerWhenShown(const std::function<void(T&)>& answer)
{
    // Runs at the next turn of an event loop, which is the modal window's own once it is open. So
    // this has to be called before the window is opened, and if no visible T is found the answer
    // is dropped.
    QTimer::singleShot(0, [answer] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
                // Stops after the first match: the answer may close windows, and the list being
                // walked was taken before it.
                answer(*t);
                return;
            }
    });
}

} // namespace

class OrganizerSlideshowTest : public OrganizerWindowFixture {
protected:
    void SetUp() override
    {
        OrganizerWindowFixture::SetUp();
        // As the program: the editor is registered before the organizer opens.
        editor = std::make_unique<SlideshowEditorConnection>();
    }
    void TearDown() override
    {
        // The organizer goes first, because its store points to the connection as its slideshow
        // editor.
        OrganizerWindowFixture::TearDown();
        editor.reset();
    }
    void Select(frmOrganizer& w, int row)
    {
        // The list counts rows and columns from 1, Qt's model from 0, hence the two subtractions.
        w.lstFiles->selectionModel()->setCurrentIndex(w.lstFiles->model()->index(row - 1, ItemList::colTitle - 1),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Lets queued work from the selection change run before the caller goes on.
        QApplication::processEvents();
    }
    std::unique_ptr<SlideshowEditorConnection> editor;
};

TEST_F(OrganizerSlideshowTest, NewSlideshowFromTheOrganizerIsSavedAsAnItemAndReopensThroughDetails)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    ASSERT_EQ(Store().CurrentFolderPath, QStringLiteral("FILES00000001"));
    ASSERT_EQ(Store().SlideshowEditor, editor.get());
    const int picture = RowOf(List(), QStringLiteral(".jpg"));
    ASSERT_GT(picture, 0);
    // The save further down is checked against this count.
    const int itemsBefore = List().RowCount();

    // Create New Slideshow: the editor comes up empty and the organizer
    // offers to add to it.
    w.mnuAddSlideshow_Click();
    frmSlideShow* show = editor->Window();
    ASSERT_TRUE(show);
    EXPECT_TRUE(show->isVisible());
    EXPECT_TRUE(EditorState::SlideshowEditorOpen);
    EXPECT_EQ(show->txtTitle->text(), QStringLiteral("(untitled)"));
    EXPECT_TRUE(w.mnuAddSlide->isVisible());

    // Add Item to Slideshow with a picture and a document selected: only the picture goes.
    Select(w, picture);
    const int document = RowOf(List(), QStringLiteral(".txt"));
    ASSERT_GT(document, 0);
    // Selected in the list behind the view; SyncGridFromList then carries the selection over to
    // the grid, so that both agree on two rows.
    List().SetRowSelected(document, true);
    w.SyncGridFromList();
    w.mnuAddSlide_Click();
    ASSERT_EQ(show->doc.lstPictures.RowCount(), 1);
    // The reference uses a backslash on all platforms, unlike the paths on disk in this test.
    EXPECT_EQ(show->doc.lstPictures.CellText(1, QStringLiteral("folderFilename")),
        QStringLiteral("FILES00000001\\") + List().Cell(picture, ItemList::colFilename));
    EXPECT_TRUE(show->doc.StuffChanged);
    // The organizer's "no duplicates" asks the editor what it holds.
    EXPECT_TRUE(editor->Holds(QStringLiteral("FILES00000001\\") + List().Cell(picture, ItemList::colFilename)));
    EXPECT_FALSE(editor->Holds(QStringLiteral("FILES00000001\\") + List().Cell(document, ItemList::colFilename)));
    EXPECT_EQ(editor->SelectedItemType(), 0);
    show->txtTitle->setText(QStringLiteral("Family Reunion"));
    // Brings the menu up to date, since its text carries the slideshow's title.
    w.SetMenuVisibilities();
    EXPECT_EQ(w.mnuAddSlide->text(), QStringLiteral("Add to Slideshow \"Family Reunion\""));
    Grab(*show, QStringLiteral("organizer-slideshow-editor-new"));
    Grab(w, QStringLiteral("organizer-with-slideshow-open"));

    // The organizer will not close while the editor is open.
    EXPECT_FALSE(w.close());

    // OK on a new slideshow asks for its folder in the organizer's tree.
    QStringList chooserKeys;
    // Set up before cmdOK_Click, which does not return until the chooser has been answered.
    AnswerWhenShown<frmWhichFolder>([&](frmWhichFolder& chooser) {
        for (int i = 1; i <= chooser.tvFolders->NodeCount(); ++i)
            chooserKeys << chooser.tvFolders->Key(chooser.tvFolders->NodeAt(i));
        Grab(chooser, QStringLiteral("organizer-slideshow-folder-chooser"));
        // OK without touching the tree takes the folder that was preselected, so the slideshow
        // lands in the organizer's current folder.
        chooser.cmdOK_Click();
    });
    show->cmdOK_Click();
    // One key for each folder of the sample's tree. An empty list would mean that the chooser did
    // not come up at all.
    EXPECT_EQ(chooserKeys.size(), 3);
    EXPECT_FALSE(show->isVisible());
    EXPECT_FALSE(EditorState::SlideshowEditorOpen);
    EXPECT_FALSE(w.mnuAddSlide->isVisible());

    // The organizer shows the new item, and its list file holds it.
    ASSERT_EQ(List().RowCount(), itemsBefore + 1);
    // The new item is expected as the last row.
    const int added = List().RowCount();
    const QString name = List().Cell(added, ItemList::colFilename);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".cslid"), Qt::CaseInsensitive)) << name.toStdString();
    EXPECT_EQ(List().Cell(added, ItemList::colTitle), QStringLiteral("Family Reunion"));
    EXPECT_EQ(List().Cell(added, ItemList::colDescription), QStringLiteral("1 pictures"));
    // Read back from disk, so this shows that the list file was written and not just the
    // organizer's list in memory.
    EXPECT_TRUE(mdlFileFormat::LoadFile(files + QStringLiteral("FILES00000001/Items.knvl")).contains(name));
    EXPECT_TRUE(QFile::exists(files + QStringLiteral("FILES00000001/") + name));

    // Details on the new item opens it again with its slide and the item's title.
    Select(w, added);
    w.cmdDetails_Click();
    // The pointer from before still serves: OK hid this window, and Details shows the same one
    // again.
    EXPECT_TRUE(show->isVisible());
    EXPECT_TRUE(EditorState::SlideshowEditorOpen);
    EXPECT_EQ(show->txtTitle->text(), QStringLiteral("Family Reunion"));
    ASSERT_EQ(show->doc.lstPictures.RowCount(), 1);

    // An edit (a second picture, a new title) and OK: the organizer's row follows.
    const int second = picture == 1 ? 2 : 1;
    // Row 1 or 2, whichever is not the picture already used. That the slide count goes up to 2
    // shows it is a picture too.
    Select(w, second);
    w.mnuAddSlide_Click();
    EXPECT_EQ(show->doc.lstPictures.RowCount(), 2);
    show->txtTitle->setText(QStringLiteral("Reunion 2026"));
    Grab(*show, QStringLiteral("organizer-slideshow-editor-reopened"));
    show->cmdOK_Click();
    EXPECT_FALSE(show->isVisible());
    // Looked up by file name, as a second save keeps the name while title and description change.
    const int row = RowOf(List(), name);
    ASSERT_GT(row, 0);
    EXPECT_EQ(List().Cell(row, ItemList::colTitle), QStringLiteral("Reunion 2026"));
    EXPECT_EQ(List().Cell(row, ItemList::colDescription), QStringLiteral("2 pictures"));
    QApplication::processEvents();
    Grab(w, QStringLiteral("organizer-after-slideshow-saved"));
    EXPECT_TRUE(mdlFileFormat::LoadFile(files + QStringLiteral("FILES00000001/Items.knvl"))
                    .contains(QStringLiteral("Reunion 2026")));

    // Closed, the editor no longer holds the organizer back.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OrganizerSlideshowTest, FontListSelectsTheCurrentFontAndHandsBackAnotherOnOk)
{
    // The names stand between ~@~ marks. Of the four given here one is blank and one repeats
    // Liberation Sans in lower case, which leaves two rows.
    mdlKNVL::InstalledFonts = QStringLiteral("~@~Liberation Serif~@~Liberation Sans~@~ ~@~liberation sans~@~");
    mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
    {
        frmFonts list;
        ASSERT_EQ(list.grid->rowCount(), 2) << "a blank name and a case twin are not listed";
        EXPECT_EQ(list.grid->item(0, 0)->text(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(list.grid->item(0, 1)->text(), QStringLiteral("Sample Text"));
        // Written in lower case on purpose: the match ignores case and finds Liberation Serif in
        // row 1, after Liberation Sans in the sorted list.
        list.SelectedFontName = QStringLiteral("liberation serif");
        list.show();
        EXPECT_EQ(list.grid->currentRow(), 1);
        Grab(list, QStringLiteral("font-list"));
        // Row 0 is the other font, so OK has a change to hand back.
        list.grid->setCurrentCell(0, 0);
        list.cmdOK_Click();
        EXPECT_EQ(list.SelectedFontName, QStringLiteral("Liberation Sans"));
    }
    // Cancel and the same font both leave the caller's font alone.
    AnswerWhenShown<frmFonts>([](frmFonts& list) { list.cmdCancel_Click(); });
    EXPECT_FALSE(frmFonts::Choose(QStringLiteral("Liberation Serif"), nullptr));
    AnswerWhenShown<frmFonts>([](frmFonts& list) {
        list.grid->setCurrentCell(0, 0);
        list.cmdOK_Click();
    });
    EXPECT_EQ(frmFonts::Choose(QStringLiteral("Liberation Serif"), nullptr), QStringLiteral("Liberation Sans"));
    // The font lists are globals, so they are emptied for the tests that follow.
    mdlKNVL::InstalledFonts.clear();
    mdlKNVL::InstalledFontsUpper.clear();
}

TEST_F(OrganizerSlideshowTest, AllPicturesInProjectFillTheSlideListOnceWithoutDuplicates)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    w.mnuAddSlideshow_Click();
    frmSlideShow* show = editor->Window();
    ASSERT_TRUE(show);
    show->mnuAddAllPictures->trigger();
    // The number of pictures depends on the sample, so the later counts are measured against this
    // one.
    const int all = show->doc.lstPictures.RowCount();
    ASSERT_GT(all, 0);
    EXPECT_TRUE(show->doc.StuffChanged);
    // Without duplicates: nothing the list holds comes again.
    show->mnuAddAllPicturesNoDuplicates->trigger();
    EXPECT_EQ(show->doc.lstPictures.RowCount(), all);
    show->mnuAddAllPictures->trigger();
    // The plain command adds all pictures again, whether the list holds them or not, so the count
    // doubles.
    EXPECT_EQ(show->doc.lstPictures.RowCount(), 2 * all);
    // Individual pictures are added from the organizer: the editor says how.
    show->mnuAddPicturesIndividual[0]->trigger();
    ASSERT_FALSE(prompt.Texts().isEmpty());
    EXPECT_EQ(prompt.Texts().last(),
        "To add individual pictures into your slideshow, select the desired picture(s), right-click, and then "
        "select the option to add to the open slideshow.");
    // Leave the editor without saving.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    show->close();
}

TEST_F(OrganizerSlideshowTest, PicturesDroppedOnTheEmptyMusicListJoinTheSlideList)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    w.mnuAddSlideshow_Click();
    frmSlideShow* show = editor->Window();
    ASSERT_TRUE(show);
    const int picture = RowOf(List(), QStringLiteral(".jpg"));
    ASSERT_GT(picture, 0);
    Select(w, picture);
    // Taken from the organizer's own drag start, so the drop carries the data a real drag would.
    // The events keep a bare pointer to it, so it has to outlive them.
    std::unique_ptr<QMimeData> rows(w.lstFiles_OLEStartDrag());
    ASSERT_TRUE(rows);
    ASSERT_EQ(show->doc.lstMusic.RowCount(), 0);
    // In a Qt item view the viewport is the widget that gets the drag events, so they are sent
    // there and not to the list itself.
    QWidget* target = show->lstMusic->viewport();
    const QPoint at(target->width() / 2, target->height() / 2);
    // Sent ahead of the drop, as in a real drag, where a target has to accept the entry before it
    // gets the drop.
    QDragEnterEvent enter(at, Qt::CopyAction, rows.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, rows.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    // The kind of item decides, not the place of the drop: the picture joins the slides and the
    // music list stays empty.
    ASSERT_EQ(show->doc.lstPictures.RowCount(), 1);
    EXPECT_EQ(show->doc.lstPictures.CellText(1, QStringLiteral("folderFilename")),
        QStringLiteral("FILES00000001\\") + List().Cell(picture, ItemList::colFilename));
    EXPECT_EQ(show->doc.lstMusic.RowCount(), 0);
    EXPECT_FALSE(show->lblNoPictures->isVisible() && show->doc.lstPictures.RowCount() > 0);

    // Files from another program are no organizer rows: refused.
    QMimeData other;
    other.setText(QStringLiteral("hello"));
    QDragEnterEvent foreign(at, Qt::CopyAction, &other, Qt::LeftButton, {});
    QApplication::sendEvent(show->lstPictures->viewport(), &foreign);
    EXPECT_FALSE(foreign.isAccepted());
    // The dropped picture is an unsaved change, so closing asks; No lets the window go without a
    // save.
    prompt.QueueAnswer(cv::PromptAnswer::No);
    show->close();
}

TEST_F(OrganizerSlideshowTest, ALibrarySoundBringsTheSlideshowMusicFolderIntoTheOrganizer)
{
    CopySample();
    frmOrganizer& w = Open();
    w.show();
    w.mnuAddSlideshow_Click();
    frmSlideShow* show = editor->Window();
    ASSERT_TRUE(show);
    const QString library = cv::testing::MakeTempDir(QStringLiteral("library")) + QStringLiteral("/tune.ogg");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CV_SOUND_DATA_DIR "/stereo.ogg"), library));
    // Takes the place of picking a file by hand and returns a fixed path. It captures by
    // reference, so library has to live as long as the editor may call it.
    show->chooseLibrarySound = [&] { return library; };
    show->SetupMenuItems(1);
    show->mnuSoundLibrary->trigger();
    ASSERT_EQ(show->doc.lstMusic.RowCount(), 1);
    const QString reference = show->doc.lstMusic.CellText(1, QStringLiteral("folderFilename"));
    ASSERT_TRUE(reference.endsWith(QStringLiteral("\\tune.ogg")));
    // A folder key is FILES and eight digits, 13 characters in all, so this cuts the reference
    // just before \tune.ogg.
    const QString key = reference.left(13);
    const FolderNode* node = Store().tvFolders.Find(key);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Text, QStringLiteral("Slideshow Music"));
    // No parent means that the folder stands at the top level of the tree.
    EXPECT_EQ(node->Parent, nullptr);
    // The organizer stays on the user's folder.
    EXPECT_EQ(Store().CurrentFolderPath, QStringLiteral("FILES00000001"));
    // The next sound goes into the same folder.
    const QString second = cv::testing::MakeTempDir(QStringLiteral("library2")) + QStringLiteral("/voice.wav");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CV_SOUND_DATA_DIR "/voice.wav"), second));
    show->chooseLibrarySound = [&] { return second; };
    show->mnuSoundLibrary->trigger();
    ASSERT_EQ(show->doc.lstMusic.RowCount(), 2);
    // The second file comes from another directory on disk but gets the same key, so the music
    // folder is used again and no second one is made.
    EXPECT_EQ(show->doc.lstMusic.CellText(2, QStringLiteral("folderFilename")), key + QStringLiteral("\\voice.wav"));
    prompt.QueueAnswer(cv::PromptAnswer::No);
    show->close();
}
