/*
 * Checks removing items and deleting folders through the store's click handlers, including the
 * question asked first. A test queues the answers, clicks, then compares prompts, grid, tree and
 * disk. Answering No must leave things as they were; Yes takes satellites or subfolders along and
 * lowers the project size. The last test has a second process hold a file, with a fake clock moved
 * on in DoEvents so that the retries take no real second.
 */
#include "ProjectFixture.h"

#include <QProcess>
#include <QThread>

using DeleteFixture = ProjectFixture;

TEST_F(DeleteFixture, TheQuestionNamesTheCountAndNoChangesNothing)
{
    SelectOnly({"photo.jpg", "letter.rtf", "Show.cslid"});
    // Kept byte for byte, so that even a rewrite with the same items in another form would show.
    const QByteArray list = Read(Folder(A) + "Items.knvl");
    prompt.QueueAnswers({cv::PromptAnswer::No});
    store->cmdRemoveItem_Click();
    ASSERT_EQ(prompt.Requests().size(), 1);
    EXPECT_EQ(prompt.Requests()[0].text, "Remove the 3 selected items?");
    EXPECT_EQ(prompt.Requests()[0].title, "Remove?");
    EXPECT_EQ(prompt.Requests()[0].buttons, cv::PromptButtons::YesNo);
    // The grid is recoloured while the question is open and goes back to 0 after the answer, also
    // after No.
    EXPECT_EQ(host.CallsStartingWith("SetGridColours"), (QStringList {"SetGridColours 1", "SetGridColours 0"}));
    EXPECT_EQ(store->lstFiles.RowCount(), 3);
    EXPECT_TRUE(Exists(Folder(A) + "photo.jpg"));
    EXPECT_EQ(Read(Folder(A) + "Items.knvl"), list);

    SelectOnly({"letter.rtf"});
    prompt.QueueAnswers({cv::PromptAnswer::No});
    store->cmdRemoveItem_Click();
    EXPECT_EQ(prompt.Texts().last(), "Remove the selected item?");
    SelectOnly({});
    store->cmdRemoveItem_Click();
    EXPECT_EQ(prompt.Requests().size(), 2) << "no selected row asks nothing";
}

TEST_F(DeleteFixture, RemovedItemsTakeTheirSatellitesAndTheirBytes)
{
    // With movies left out of the count, removing the slideshow must free its own file's bytes but
    // not those of its movie.
    Preferences.ProjectSizeIncludeMovies = false;
    const QString a = Folder(A);
    // Measured before the removal, since the files are gone afterwards.
    const qint64 freed = Size(a + "photo.jpg") + Size(a + "THUMBS/photo.jpg.KNVL_SmallThumb.jpg")
        + Size(a + "THUMBS/photo.jpg.KNVL_LargeThumb.jpg") + Size(a + "Sounds/photo.jpg.ogg")
        + Size(a + "ImageDesigner/photo.jpg.fim") + Size(a + "Show.cslid");
    QFile(a + "photo.jpg").setPermissions(QFileDevice::ReadOwner); // read-only goes all the same
    ProjectState.ProjectSizeBytes = 1e6;
    const double before = ProjectState.ProjectSizeBytes;
    // Puts the current row on one that is about to go, so the grid has to pick a new one; the
    // single remaining row becomes row 1.
    store->lstFiles.SetCurrentCell(3, ItemList::colIcon);
    SelectOnly({"photo.jpg", "Show.cslid"});
    store->cmdRemoveItem_Click();
    EXPECT_EQ(Column(ItemList::colFilename), QStringList {"letter.rtf"});
    // The sort numbers are given out again from 1, with no gap left by the removed rows.
    EXPECT_EQ(Column(ItemList::colSort), QStringList {"1"});
    EXPECT_EQ(store->lstFiles.CurRow(), 1);
    for (const char* gone : {"photo.jpg", "THUMBS/photo.jpg.KNVL_SmallThumb.jpg", "THUMBS/photo.jpg.KNVL_LargeThumb.jpg",
             "Sounds/photo.jpg.ogg", "ImageDesigner/photo.jpg.fim", "Show.cslid", "SlideShowMovies/Show.cslid.dvd.mpg"})
        EXPECT_FALSE(Exists(a + gone)) << gone;
    // The movie went, but the project size does not count movies here.
    EXPECT_EQ(before - ProjectState.ProjectSizeBytes, freed);
    // The letter showed the removed picture: its thumbnail is gone, its reference stays.
    EXPECT_EQ(store->lstFiles.RowTag(1), -1);
    EXPECT_EQ(store->lstFiles.Cell(1, ItemList::colItemThumbnail), "FILES00000001\\photo.jpg");
    EXPECT_TRUE(mdlFileFormat::LoadFile(a + "Items.knvl").contains("letter.rtf"));
    // Searches for the whole filename field, because the letter's thumbnail reference still
    // contains "photo.jpg".
    EXPECT_FALSE(mdlFileFormat::LoadFile(a + "Items.knvl").contains("filename &{photo.jpg}"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(DeleteFixture, DeletingAFolderAsksAndTakesItsSubfolders)
{
    store->tvFolders.Select(store->tvFolders.Find(A));
    // One answer for each of the two clicks below: the first leaves the folder, the second deletes
    // it.
    prompt.QueueAnswers({cv::PromptAnswer::No, cv::PromptAnswer::Yes});
    store->cmdDeleteFolder_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"Delete this folder and all subfolders along with all contents?"});
    EXPECT_TRUE(Exists(Folder(A)));
    // The mark covers the subfolder C as well, so No must clear it on both nodes.
    EXPECT_FALSE(store->tvFolders.Find(A)->DeleteHighlight);
    EXPECT_FALSE(store->tvFolders.Find(C)->DeleteHighlight);
    // Deleting a folder uses colour 2, where removing items uses 1.
    EXPECT_EQ(host.CallsStartingWith("SetGridColours"), (QStringList {"SetGridColours 2", "SetGridColours 0"}));

    store->cmdDeleteFolder_Click();
    EXPECT_FALSE(Exists(Folder(A)));
    EXPECT_FALSE(Exists(Folder(C)));
    ASSERT_EQ(store->tvFolders.Count(), 1);
    // B is what remains and becomes current by itself, so the next click needs no selection. It
    // has no subfolders, hence the shorter question.
    EXPECT_EQ(store->CurrentFolderPath, B);
    EXPECT_FALSE(Read(files + "Folders.knvl").contains(A));
    // Measured again: only what is left counts.
    EXPECT_LT(ProjectState.ProjectSizeBytes, 2000);

    prompt.QueueAnswers({cv::PromptAnswer::Yes});
    store->cmdDeleteFolder_Click();
    EXPECT_EQ(prompt.Texts().last(), "Delete this folder along with all contents?");
    EXPECT_EQ(store->tvFolders.Count(), 0);
    EXPECT_TRUE(host.calls.contains("ShowNoFolders true (no folders)\nClick below to add"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(DeleteFixture, AFileHeldByAnotherProgramKeepsTheFolderAfterASecondOfRetries)
{
    // Another program holds the letter under its lock.
    Write(Folder(B) + "held.rtf", "held");
    QProcess helper;
    // With --no-fork, flock becomes the sleep process itself, so killing the helper ends the
    // holder of the lock. Otherwise a child could go on holding it.
    helper.start("flock", {"--no-fork", Folder(B) + "held.rtf", "sleep", "30"});
    ASSERT_TRUE(helper.waitForStarted());
    // A started process need not have the lock yet, so this waits up to 200 times 10 ms for it.
    for (int i = 0; i < 200 && !cv::fs::IsLocked(Folder(B) + "held.rtf"); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(cv::fs::IsLocked(Folder(B) + "held.rtf"));
    int pumps = 0;
    host.onDoEvents = [&] {
        ++pumps;
        // Moves the fake clock on by 100 ms per pump, so ten pumps make up the second of retries.
        clock.Advance(100);
    };
    store->tvFolders.Select(store->tvFolders.Find(B));
    prompt.QueueAnswers({cv::PromptAnswer::Yes});
    store->cmdDeleteFolder_Click();
    // The helper is ended before the checks, as a failing ASSERT leaves the test at once.
    helper.kill();
    helper.waitForFinished();
    // The question, the message naming the file that is held, and the error for the folder as a
    // whole.
    ASSERT_EQ(prompt.Texts().size(), 3);
    EXPECT_EQ(prompt.Texts()[1], "Couldn't delete held.rtf.  Is another program using it?");
    EXPECT_EQ(prompt.Texts()[2], "Error deleting folder(s): " + cv::fs::ErrorDescription(cv::ErrPathFileAccess));
    EXPECT_GE(pumps, 10);
    // The narrow range shows that the retries last about a second and then stop.
    EXPECT_LE(pumps, 13);
    // A folder that could not be deleted keeps both its node and its record, so tree and disk
    // still agree.
    EXPECT_NE(store->tvFolders.Find(B), nullptr);
    EXPECT_TRUE(Read(files + "Folders.knvl").contains(B));
}
