/*
 * Checks what SaveFolders and SaveItems put on disk, down to the byte, and when they write
 * nothing. The tests fill the tree and the grid directly, without loading a project, then save and
 * compare raw bytes or parse the result with mdlFileFormat. CurrentFolderPath decides which
 * folder's Items.knvl is written, so it has to be set before SaveItems. A write hook either counts
 * writes or makes them fail, and the hand-driven clock steps through the one-second delay of
 * SaveFoldersInASecond.
 */
#include "StoreFixture.h"

#include "AtomicFile.h"

namespace {
using R = FolderTree::Relation;

// Fills row r of the list with the cells a loaded item would have.
void SetRow(ItemList& list, int r, const QString& file, const QString& title, const QString& description,
    const QString& date, const QString& original, const QString& faces = QString(), const QString& thumb = QString())
{
    list.SetCell(r, ItemList::colFilename, file);
    list.SetCell(r, ItemList::colTitle, title);
    list.SetCell(r, ItemList::colDescription, description);
    list.SetCell(r, ItemList::colPicdate, date);
    list.SetCell(r, ItemList::colOriginalFilename, original);
    list.SetCell(r, ItemList::colFacelabels, faces);
    list.SetCell(r, ItemList::colItemThumbnail, thumb);
}
} // namespace

TEST_F(StoreFixture, FolderRecordOfTheExampleIsWrittenByteForByte)
{
    FolderNode* n = store->tvFolders.AddNode({}, R::TopLevel, "FILES00000001", "Wedding pictures", 1, 2, {});
    n->Expanded = true;
    store->SaveFolders();
    // A top-level node has no parent key and is written with "(root)" instead. The list closes
    // with one empty line after the last record.
    EXPECT_EQ(Read(files + "Folders.knvl"), CrLf("!~{Folder\n"
                                                 "\tname &{FILES00000001}&\n"
                                                 "\ttitle &{Wedding pictures}&\n"
                                                 "\tparent &{(root)}&\n"
                                                 "\tdefault opened &{True}&\n"
                                                 "\tfree &{False}&\n"
                                                 "Folder}~!\n"
                                                 "\n"));
}

TEST_F(StoreFixture, FolderListIsWrittenInPreOrderWithStatesAndKeyDisplayStripped)
{
    auto& t = store->tvFolders;
    t.AddNode({}, R::TopLevel, "FILES00000001", "First", 1, 2, {});
    // Images 3 and 4 are what make the saved free field True. The text carries the key in front of
    // the title, as it does while the key display is on, and saving must cut "FILES00000002 - "
    // off again.
    FolderNode* second = t.AddNode({}, R::TopLevel, "FILES00000002", "FILES00000002 - Second", 3, 4, {});
    t.AddNode({}, R::TopLevel, "FILES00000003", "Third", 1, 2, {});
    // The children are added after Third but belong to the second folder, so the saved order is 1,
    // 2, 4, 5, 3 rather than the order of adding.
    t.AddNode("FILES00000002", R::Child, "FILES00000004", "Child A", 1, 2, {})->Expanded = true;
    t.AddNode("FILES00000002", R::Child, "FILES00000005", "Child B", 1, 2, {});
    second->Expanded = true;
    store->lstFiles.SetColumnVisible(ItemList::colFilename, true); // the key display

    store->SaveFolders();
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "Folders.knvl"));
    ASSERT_EQ(saved.ObjectCount, 5);
    const QStringList expected[] = {
        {"FILES00000001", "First", "(root)", "False", "False"},
        {"FILES00000002", "Second", "(root)", "True", "True"},
        {"FILES00000004", "Child A", "FILES00000002", "True", "False"},
        {"FILES00000005", "Child B", "FILES00000002", "False", "False"},
        {"FILES00000003", "Third", "(root)", "False", "False"},
    };
    // Each row of expected follows the order of the field names in the inner loop. The "?" default
    // tells an absent field from an empty one.
    for (int i = 0; i < 5; ++i) {
        const ParsedRecord r = mdlFileFormat::ParseRecord(saved.ObjectBodies[i]);
        QStringList got;
        for (const char* f : {"name", "title", "parent", "default opened", "free"})
            got << mdlFileFormat::GetField(r, f, "?");
        EXPECT_EQ(got, expected[i]) << i;
    }
}

TEST_F(StoreFixture, EmptyTreeAndEmptyGridWriteOneEmptyLine)
{
    // SaveItems does not create the directory, so it has to exist first.
    MakeFolder("FILES00000001");
    store->SaveFolders();
    store->CurrentFolderPath = "FILES00000001";
    store->SaveItems();
    EXPECT_EQ(Read(files + "Folders.knvl"), QByteArray("\r\n"));
    EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl"), QByteArray("\r\n"));
}

TEST_F(StoreFixture, ItemRecordsOfTheExampleAreWrittenByteForByteAndDoNotGrow)
{
    MakeFolder("FILES00000001");
    store->CurrentFolderPath = "FILES00000001";
    auto& list = store->lstFiles;
    // The body as it comes back from the file: its last line ends with CR LF.
    const QString faces = "\t\tColor &{255}&\r\n\t\t!~{Face Label\r\n\t\t\tText &{Ann}&\r\n\t\tFace Label}~!\r\n";
    // The face label text already ends with CR LF, so the closing Face Labels line must follow
    // directly; adding another line break would make the record longer at each save.
    SetRow(list, list.AddRow(), "scan0007.jpg", "Grandmother at the farm",
        "Taken in the summer.\r\nSecond line of the description.", "about 1935", "C:\\Scans\\scan0007.jpg", faces);
    // A name ending in .rtf is written as File, the .jpg above as Picture. The original name of
    // three blanks is saved as empty, and without face labels no such object is written.
    SetRow(list, list.AddRow(), "notes.rtf", "Notes", "", "", "", "   ", "FILES00000001\\scan0007.jpg");
    store->SaveItems();
    const QByteArray expected = CrLf("!~{Picture\n"
                                     "\tfilename &{scan0007.jpg}&\n"
                                     "\ttitle &{Grandmother at the farm}&\n"
                                     "\tdescription &{Taken in the summer.\n"
                                     "Second line of the description.}&\n"
                                     "\tdate &{about 1935}&\n"
                                     "\toriginal filename &{C:\\Scans\\scan0007.jpg}&\n"
                                     "\titem thumbnail &{}&\n"
                                     "\t!~{Face Labels\n"
                                     "\t\tColor &{255}&\n"
                                     "\t\t!~{Face Label\n"
                                     "\t\t\tText &{Ann}&\n"
                                     "\t\tFace Label}~!\n"
                                     "\tFace Labels}~!\n"
                                     "Picture}~!\n"
                                     "!~{File\n"
                                     "\tfilename &{notes.rtf}&\n"
                                     "\ttitle &{Notes}&\n"
                                     "\tdescription &{}&\n"
                                     "\tdate &{}&\n"
                                     "\toriginal filename &{}&\n"
                                     "\titem thumbnail &{FILES00000001\\scan0007.jpg}&\n"
                                     "File}~!\n"
                                     "\n");
    EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl"), expected);

    // What is read back is written back the same.
    const ParsedRecord file = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(Folder("FILES00000001") + "Items.knvl"));
    const ParsedRecord picture = mdlFileFormat::ParseRecord(file.ObjectBodies[0]);
    // The parsed Face Labels body goes back into row 1 just as it was read, so the second save
    // shows any line break gained or lost on the way round.
    list.SetCell(1, ItemList::colFacelabels, picture.ObjectBodies[0]);
    store->SaveItems();
    EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl"), expected);
}

TEST_F(StoreFixture, ARecordUnderAnotherNameKeepsTheRowsOtherFields)
{
    auto& list = store->lstFiles;
    for (int i = 1; i <= 5; ++i)
        SetRow(list, list.AddRow(), QString("p%1.jpg").arg(i), QString("T%1").arg(i), "D", "1990", "/x");
    // The name is passed by reference. A filled one replaces the row's file name in the record
    // while title and the rest still come from row 5; an empty one is filled in with the row's own
    // name, p3.jpg for row 3.
    QString name = "copy(2).jpg";
    const QString text = store->ListItemToObjectText(5, name);
    EXPECT_TRUE(text.startsWith("!~{Picture\r\n\tfilename &{copy(2).jpg}&\r\n\ttitle &{T5}&"));
    QString empty;
    store->ListItemToObjectText(3, empty);
    EXPECT_EQ(empty, "p3.jpg");
}

TEST_F(StoreFixture, SavesWithinASecondAreCoalescedIntoOneWrite)
{
    int writes = 0;
    cv::SetWriteFaultForTesting([&](const QString& path) {
        if (path.endsWith("Folders.knvl"))
            ++writes;
        return false;
    });
    store->tvFolders.AddNode({}, R::TopLevel, "FILES00000001", "A", 1, 2, {});
    store->SaveFoldersInASecond();
    clock.Advance(500);
    // The second request, at 500 ms, restarts the wait, so the write falls due at 1500 ms and not
    // at 1000. One more step of 5 seconds shows that the timer does not repeat.
    store->SaveFoldersInASecond();
    clock.Advance(999);
    EXPECT_EQ(writes, 0);
    clock.Advance(1);
    EXPECT_EQ(writes, 1);
    clock.Advance(5000);
    EXPECT_EQ(writes, 1);
}

TEST_F(StoreFixture, AFailedWriteLeavesTheOldListWhole)
{
    MakeFolder("FILES00000001");
    // The old content names a.jpg while the grid holds b.jpg, so even a partial overwrite would be
    // visible.
    const QByteArray old = CrLf("!~{Picture\n\tfilename &{a.jpg}&\nPicture}~!\n\n");
    Write(Folder("FILES00000001") + "Items.knvl", old);
    Write(files + "Folders.knvl", old);
    store->CurrentFolderPath = "FILES00000001";
    SetRow(store->lstFiles, store->lstFiles.AddRow(), "b.jpg", "B", "", "", "");
    store->tvFolders.AddNode({}, R::TopLevel, "FILES00000001", "A", 1, 2, {});
    // Returning true makes every write fail. Each of the two saves must then report one error and
    // leave its old file in place.
    cv::SetWriteFaultForTesting([](const QString&) { return true; });
    store->SaveItems();
    store->SaveFolders();
    EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl"), old);
    EXPECT_EQ(Read(files + "Folders.knvl"), old);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.value(0).startsWith("SaveFile"));
}

TEST_F(StoreFixture, NoFolderSelectedOrItsDirectoryGoneWritesNothing)
{
    // The grid holds a row, so the refusals below come from the folder path and not from having
    // nothing to save. They are silent: no error is reported.
    SetRow(store->lstFiles, store->lstFiles.AddRow(), "b.jpg", "B", "", "", "");
    store->CurrentFolderPath = "  ";
    store->SaveItems();
    store->CurrentFolderPath = "FILES00000009";
    store->SaveItems();
    store->CurrentFolderPath = "../../x"; // never outside the FILES folders
    store->SaveItems();
    EXPECT_FALSE(QFile::exists(files + "FILES00000009/Items.knvl"));
    EXPECT_TRUE(errors.isEmpty());
}
