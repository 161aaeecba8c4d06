/*
 * Checks how cmdDetails_Click sends the current row to one of three editors, and what it does with
 * the result. The fixture hooks recording fakes into the store; each test puts the current cell on
 * a file, clicks, and compares what a fake was given with the grid cells, the saved Items.knvl
 * text or the open flags. Those flags in EditorState outlast a single test, so SetUp clears them
 * every time.
 */
#include "ProjectFixture.h"

class DetailsFixture : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        store->PicEdit = &pictures;
        store->SlideshowEditor = &slideshows;
        store->ItemEditor = &items;
        store->SoundPanel = &sound;
        EditorState::ItemEditorOpen = false;
        EditorState::SlideshowEditorOpen = false;
    }
    void Current(const char* file) { store->lstFiles.SetCurrentCell(RowOf(file), ItemList::colTitle); }
    QString ListText() const { return QString::fromUtf8(Read(Folder(A) + "Items.knvl")); }

    FakePictureEditor pictures;
    FakeSlideshowEditor slideshows;
    FakeItemEditor items;
    FakeSoundPanel sound;
};

TEST_F(DetailsFixture, ACancelledPictureKeepsItsCellsAndSavesNothing)
{
    Current("photo.jpg");
    const int row = RowOf("photo.jpg");
    // With the narration gone the sound cell must end up empty although the edit is cancelled:
    // that cell follows the file on disk, not the editor's answer.
    QFile::remove(Folder(A) + "Sounds/photo.jpg.ogg"); // erased in the editor
    const QString before = ListText();
    store->cmdDetails_Click();
    ASSERT_EQ(pictures.given.size(), 1);
    EXPECT_EQ(pictures.given[0], (PictureDetails {"On the porch", "Grandma", "1950", ""}));
    EXPECT_EQ(pictures.files, QStringList {Folder(A) + "photo.jpg|"});
    EXPECT_EQ(store->lstFiles.Cell(row, ItemList::colTitle), "Grandma");
    EXPECT_EQ(store->lstFiles.Cell(row, ItemList::colAutoplaySound), "");
    EXPECT_EQ(ListText(), before);
}

TEST_F(DetailsFixture, AConfirmedPictureWritesItsCellsAndBothDates)
{
    Current("photo.jpg");
    const int row = RowOf("photo.jpg");
    // The order is description, title, date, face labels. The last is a record body with its own
    // tab and CR LF, which the saved list wraps in a Face Labels object.
    pictures.answer = PictureDetails {"{\\rtf1 Porch}", "Grandma Ann", "June 1950", "\tstyle &{1}&\r\n"};
    store->cmdDetails_Click();
    auto& list = store->lstFiles;
    EXPECT_EQ(list.Cell(row, ItemList::colTitle), "Grandma Ann");
    EXPECT_EQ(list.Cell(row, ItemList::colDescription), "{\\rtf1 Porch}");
    EXPECT_EQ(list.Cell(row, ItemList::colPicdate), "June 1950");
    EXPECT_EQ(list.Cell(row, ItemList::colPictureDate), "June 1950");
    EXPECT_EQ(list.Cell(row, ItemList::colAutoplaySound), "play");
    EXPECT_TRUE(ListText().contains("date &{June 1950}&"));
    EXPECT_TRUE(ListText().contains("!~{Face Labels"));
    EXPECT_EQ(host.CallsStartingWith("CurCellChange").size(), 1);
}

TEST_F(DetailsFixture, ASlideshowAndADocumentGoToTheirEditors)
{
    Current("Show.cslid");
    store->cmdDetails_Click();
    EXPECT_EQ(slideshows.opened, QStringList {"FILES00000001|Show.cslid|Summer"});
    EXPECT_TRUE(EditorState::SlideshowEditorOpen);
    EXPECT_TRUE(pictures.files.isEmpty());

    Current("letter.rtf");
    // The slideshow flag is still set here and must not keep the item editor from opening.
    store->cmdDetails_Click();
    ASSERT_EQ(items.opened.size(), 1);
    const ItemEditorRequest& r = items.opened[0];
    EXPECT_EQ(r.title, "Letter");
    // The thumbnail is written as key, backslash and file name, while soundDir below is the full
    // folder path.
    EXPECT_EQ(r.itemThumbnail, "FILES00000001\\photo.jpg");
    EXPECT_EQ(r.folder, "FILES00000001");
    EXPECT_EQ(r.fileName, "letter.rtf");
    EXPECT_EQ(r.soundDir, Folder(A));
    EXPECT_TRUE(EditorState::ItemEditorOpen);
    EXPECT_EQ(sound.calls.last(), "CheckForFile 0 " + Folder(A));
    EXPECT_EQ(sound.calls.size(), 3);

    // Without a current cell nothing opens.
    store->lstFiles.SetCurrentCell(0, 0);
    store->cmdDetails_Click();
    EXPECT_EQ(items.opened.size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}
