/*
 * Checks copying and moving items between folders, copying a folder into another project, and
 * drops on the folder tree. An item is its main file plus satellites named after it: thumbnails,
 * narration, design and movie. These must travel together, under one new name if the old one is
 * taken. The tests select rows in folder A, call the store, then read files and Items.knvl of both
 * folders from disk. Failures are staged by damaging the folders first, to show that an item ends
 * up whole on one side.
 */
#include "ProjectFixture.h"

#include "FakeProcessLauncher.h"

class CopyFixture : public ProjectFixture {
protected:
    QStringList Records(const QString& key) const
    {
        // Reads the list from disk, not the grid, so a test sees what was saved, also for a folder
        // that is not shown. Names come back in file order, which lets tests check the order of
        // appending.
        const ParsedRecord file = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(Folder(key) + "Items.knvl"));
        QStringList out;
        for (qsizetype i = 0; i < file.ObjectCount; ++i)
            out << mdlFileFormat::GetField(mdlFileFormat::ParseRecord(file.ObjectBodies[i]), "filename", "");
        return out;
    }
};

// Copies put the number in front of the name, unlike the counter of an add. With "photo.jpg" and
// "1photo.jpg" in B, the first free name is "2photo.jpg", and the satellites take the same prefix.
TEST_F(CopyFixture, ACopyTakesTheFirstNumberedNameWithEverySatellite)
{
    WritePicture(Folder(B) + "photo.jpg");
    WritePicture(Folder(B) + "1photo.jpg");
    SelectOnly({"photo.jpg"});
    const double before = ProjectState.ProjectSizeBytes;
    // The second argument chooses the action: true copies, false moves.
    store->CopyItemsToDifferentFolder(B, true);
    const QString d = Folder(B);
    EXPECT_TRUE(Exists(d + "2photo.jpg"));
    EXPECT_TRUE(Exists(d + "THUMBS/2photo.jpg.KNVL_SmallThumb.jpg"));
    EXPECT_TRUE(Exists(d + "THUMBS/2photo.jpg.KNVL_LargeThumb.jpg"));
    EXPECT_EQ(Read(d + "Sounds/2photo.jpg.ogg"), "narration");
    EXPECT_EQ(Read(d + "ImageDesigner/2photo.jpg.fim"), "design");
    // The two pictures written above have no record in B, so the copy is the only entry.
    EXPECT_EQ(Records(B), QStringList {"2photo.jpg"});
    // The source is untouched, and the project grew by what was copied.
    EXPECT_TRUE(Exists(Folder(A) + "Sounds/photo.jpg.ogg"));
    EXPECT_EQ(store->lstFiles.RowCount(), 3);
    // The 9 and 6 are the byte lengths of "narration" and "design", the contents of the two small
    // satellites.
    EXPECT_EQ(ProjectState.ProjectSizeBytes - before,
        Size(d + "2photo.jpg") + Size(d + "THUMBS/2photo.jpg.KNVL_SmallThumb.jpg")
            + Size(d + "THUMBS/2photo.jpg.KNVL_LargeThumb.jpg") + 9 + 6);
    // Copied again: the first free name counts afresh.
    store->CopyItemsToDifferentFolder(B, true);
    EXPECT_EQ(Records(B), (QStringList {"2photo.jpg", "3photo.jpg"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// B holds no "photo.jpg", yet its stray narration would be overwritten by the copied one, so the
// whole item moves on to "1photo.jpg". The star in "a*.rtf" is an ordinary character of a name and
// must not act as a pattern when satellites are looked up.
TEST_F(CopyFixture, ANameIsFreeOnlyWhenItsSatellitesAreFreeAndWildcardsAreLiteral)
{
    // A leftover narration holds the plain name of the picture's narration.
    Write(Folder(B) + "Sounds/photo.jpg.ogg", "someone else");
    // "a*.rtf" must never take "about.rtf"'s narration along.
    Write(Folder(A) + "a*.rtf", "star");
    Write(Folder(A) + "Sounds/about.rtf.ogg", "not mine");
    // The record is appended by hand and the list loaded again, because SelectOnly needs a row for
    // the new file.
    Write(Folder(A) + "Items.knvl",
        Read(Folder(A) + "Items.knvl")
            + CrLf("!~{File\n\tfilename &{a*.rtf}&\n\ttitle &{Star}&\n\tdescription &{}&\n\tdate &{}&\n"
                   "\toriginal filename &{}&\n\titem thumbnail &{}&\nFile}~!\n"));
    store->LoadItems();
    SelectOnly({"photo.jpg", "a*.rtf"});
    store->CopyItemsToDifferentFolder(B, true);
    EXPECT_EQ(Records(B), (QStringList {"1photo.jpg", "a*.rtf"}));
    EXPECT_EQ(Read(Folder(B) + "Sounds/photo.jpg.ogg"), "someone else");
    EXPECT_EQ(Read(Folder(B) + "Sounds/1photo.jpg.ogg"), "narration");
    // Had the star matched, the narration of "about.rtf" would have arrived here under the copied
    // name.
    EXPECT_FALSE(Exists(Folder(B) + "Sounds/a*.rtf.ogg"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

// A move shifts bytes within the project, so the total stays exactly the same. Rows leave both the
// grid and A's saved list, and satellites such as the movie go along.
TEST_F(CopyFixture, AMoveTakesTheRowsAlongAndKeepsTheTotal)
{
    SelectOnly({"photo.jpg", "Show.cslid"});
    const double before = ProjectState.ProjectSizeBytes;
    store->CopyItemsToDifferentFolder(B, false);
    EXPECT_EQ(Records(B), (QStringList {"photo.jpg", "Show.cslid"}));
    EXPECT_EQ(Records(A), QStringList {"letter.rtf"});
    EXPECT_EQ(Column(ItemList::colFilename), QStringList {"letter.rtf"});
    EXPECT_TRUE(Exists(Folder(B) + "SlideShowMovies/Show.cslid.dvd.mpg"));
    EXPECT_TRUE(Exists(Folder(B) + "Sounds/photo.jpg.ogg"));
    EXPECT_FALSE(Exists(Folder(A) + "photo.jpg"));
    EXPECT_FALSE(Exists(Folder(A) + "THUMBS/photo.jpg.KNVL_SmallThumb.jpg"));
    EXPECT_EQ(ProjectState.ProjectSizeBytes, before);
    EXPECT_TRUE(prompt.Requests().isEmpty()) << "a move removes its rows without asking";
    // The flag must be down again once the move is over; left set, it would outlast the one
    // removal it was meant for.
    EXPECT_FALSE(store->RemoveWithoutAsking);
}

TEST_F(CopyFixture, AFailedMoveLeavesEachItemWholeInOneFolder)
{
    SelectOnly({"photo.jpg", "letter.rtf"});
    // No record can be appended: Items.knvl of B is a folder.
    QFile::remove(Folder(B) + "Items.knvl");
    // A folder in the place of Items.knvl makes writing the record fail after the picture's files
    // have already moved, which forces the way back.
    QDir().mkpath(Folder(B) + "Items.knvl");
    store->CopyItemsToDifferentFolder(B, false);
    // The first item's record failed: its files went back, the rest waited.
    EXPECT_TRUE(Exists(Folder(A) + "photo.jpg"));
    EXPECT_TRUE(Exists(Folder(A) + "Sounds/photo.jpg.ogg"));
    EXPECT_TRUE(Exists(Folder(A) + "THUMBS/photo.jpg.KNVL_SmallThumb.jpg"));
    EXPECT_FALSE(Exists(Folder(B) + "photo.jpg"));
    EXPECT_FALSE(Exists(Folder(B) + "Sounds/photo.jpg.ogg"));
    EXPECT_EQ(store->lstFiles.RowCount(), 3);
    // One error for two selected items: the run stops at the first failure and does not try the
    // letter.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("CopyItemsToDifferentFolder"));
}

TEST_F(CopyFixture, AMoveThatFailsHalfwayRemovesOnlyTheRowsThatWent)
{
    SelectOnly({"photo.jpg", "letter.rtf"});
    // The letter's file vanishes under the store: its move fails.
    QFile::remove(Folder(A) + "letter.rtf");
    store->CopyItemsToDifferentFolder(B, false);
    EXPECT_EQ(Records(B), QStringList {"photo.jpg"});
    EXPECT_EQ(Column(ItemList::colFilename), (QStringList {"letter.rtf", "Show.cslid"}));
    EXPECT_EQ(Records(A), (QStringList {"letter.rtf", "Show.cslid"}));
    ASSERT_EQ(errors.size(), 1);
}

TEST_F(CopyFixture, AFolderCopiedIntoAProjectHoldingItsKeyGetsTheFirstFreeNumber)
{
    const QString target = cv::testing::MakeTempDir("target") + "/";
    QDir().mkpath(target + "Files/" + A);
    // The target already has a folder with A's key, both on disk and in its folder list, so the
    // copy cannot keep that key.
    Write(target + "Files/Folders.knvl",
        (mdlFileFormat::FolderRecordText(A, "Theirs", "(root)", false, false) + "\r\n").toUtf8());
    store->lstFiles.SetColumnVisible(ItemList::colFilename, true);
    // The tree text here carries the key in front of the title. The copied record and the wait
    // message must show the bare "Attic".
    store->tvFolders.Find(A)->Text = QString(A) + " - Attic";
    store->tvFolders.Select(store->tvFolders.Find(A));
    store->CopyToOtherProject(target);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const ParsedRecord list = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(target + "Files/Folders.knvl"));
    // The target's own folder stays first, followed by the copy and then its subfolder.
    ASSERT_EQ(list.ObjectCount, 3);
    const ParsedRecord copied = mdlFileFormat::ParseRecord(list.ObjectBodies[1]);
    const ParsedRecord child = mdlFileFormat::ParseRecord(list.ObjectBodies[2]);
    EXPECT_EQ(mdlFileFormat::GetField(copied, "name", ""), "FILES00000002");
    EXPECT_EQ(mdlFileFormat::GetField(copied, "title", ""), "Attic");
    EXPECT_EQ(mdlFileFormat::GetField(copied, "parent", ""), "(root)");
    // The subfolder's key is free in the target and stays, but its parent must change to the new
    // number or it would hang under the wrong folder.
    EXPECT_EQ(mdlFileFormat::GetField(child, "name", ""), C);
    EXPECT_EQ(mdlFileFormat::GetField(child, "parent", ""), "FILES00000002");
    EXPECT_EQ(Read(target + "Files/FILES00000002/Sounds/photo.jpg.ogg"), "narration");
    EXPECT_EQ(Read(target + "Files/FILES00000002/SlideShowMovies/Show.cslid.dvd.mpg").size(), 3000);
    // The letter's thumbnail reference follows its folder's new name.
    EXPECT_TRUE(Read(target + "Files/FILES00000002/Items.knvl").contains("item thumbnail &{FILES00000002\\photo.jpg}&"));
    EXPECT_EQ(host.CallsStartingWith("ShowWait Copying \"Attic\" to another project...").size(), 1);
}

TEST_F(CopyFixture, TheTreeTakesRowDragsThroughThePopupAndShellFolders)
{
    FolderNode* b = store->tvFolders.Find(B);
    FolderNode* a = store->tvFolders.Find(A);
    ProjectStore::TreeDrag rows;
    rows.rowMarker = true;
    // Rows cannot be dropped on the folder they are shown in, nor outside a node. An accepted
    // target is highlighted as a side effect of the check.
    EXPECT_FALSE(store->TreeDragOver(rows, a)) << "the shown folder";
    EXPECT_FALSE(store->TreeDragOver(rows, nullptr));
    EXPECT_TRUE(store->TreeDragOver(rows, b));
    EXPECT_TRUE(b->DropHighlight);
    SelectOnly({"letter.rtf"});
    host.moveCopyChoice = StoreHost::MoveCopyChoice::Cancel;
    store->TreeDrop(rows, b, QPoint(5, 6));
    // The drop clears the highlight even when the popup is cancelled and nothing moves.
    EXPECT_FALSE(b->DropHighlight);
    EXPECT_EQ(Records(B), QStringList {});
    host.moveCopyChoice = StoreHost::MoveCopyChoice::Move;
    store->TreeDrop(rows, b, QPoint(5, 6));
    EXPECT_EQ(Records(B), QStringList {"letter.rtf"});
    EXPECT_EQ(host.CallsStartingWith("ShowMoveCopyMenu").size(), 2);

    // From the file manager: the grid's own marker text is refused, a list
    // with a folder is taken, and only its first folder is imported.
    const QString one = cv::testing::MakeTempDir("one");
    const QString two = cv::testing::MakeTempDir("two");
    const QString three = cv::testing::MakeTempDir("three");
    Write(sources + "loose.jpg", "x");
    ProjectStore::TreeDrag shell;
    shell.hasFileList = true;
    shell.files = {sources + "loose.jpg", one, two, three};
    ProjectStore::TreeDrag marked = shell;
    // The marker text overrules the file list: the same drag that is accepted without it is
    // refused with it.
    marked.text = "Kinvale";
    EXPECT_FALSE(store->TreeDragOver(marked, b));
    ProjectStore::TreeDrag onlyFiles;
    onlyFiles.hasFileList = true;
    onlyFiles.files = {sources + "loose.jpg"};
    EXPECT_FALSE(store->TreeDragOver(onlyFiles, b));
    EXPECT_TRUE(store->TreeDragOver(shell, b));
    // TreeDrop makes the same checks as TreeDragOver, so a drop that was refused while hovering
    // starts nothing either.
    store->TreeDrop(marked, b, {});
    store->TreeDrop(onlyFiles, b, {});
    EXPECT_TRUE(launcher.Calls().isEmpty());
    store->TreeDrop(shell, b, {});
    ASSERT_EQ(launcher.Calls().size(), 1);
    // The loose file in front is skipped and the first folder in the list goes to the importer;
    // the second does not appear in the hand-over file.
    EXPECT_TRUE(Read(Module3::GetDataFolder(1) + "Pull Folder.knvl").contains(one.toUtf8()));
    EXPECT_FALSE(Read(Module3::GetDataFolder(1) + "Pull Folder.knvl").contains(two.toUtf8()));
}
