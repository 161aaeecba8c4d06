/*
 * Tests what the store's timers pick up from the disk, and the command that updates an item from
 * its original. A timer test lays out files as another program would, calls StartWatchTimers and
 * moves the fake clock on, so it need not wait in real time. It then reads the tree, the item
 * list, the host's calls or the disk. The update test runs without the timers and steers the
 * outcome by file times.
 */
#include "ProjectFixture.h"

#include "mdlKNVL.h"
#include "mdlRaredoLock.h"

#include <QDateTime>

class WatchFixture : public ProjectFixture {
protected:
    // With the closing slash left on, absolutePath would give the Files folder itself: "/p/Files/"
    // gives "/p/Files", while "/p/Files" gives "/p".
    QString Project() const { return QFileInfo(files.chopped(1)).absolutePath() + "/"; }
    QString HandOff() const { return Module3::GetDataFolder(1) + "sendTo.dat"; }
    // Moves a file's time on, as an outside program's save does.
    static void Touch(const QString& path, int seconds)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QFileInfo(path).lastModified().addSecs(seconds), QFileDevice::FileModificationTime));
    }
};

TEST_F(WatchFixture, AnImportsMarkerReloadsTheTreeAndShowsTheLastFolderAdded)
{
    // A fake importer writes two folder records and their files, then the marker.
    Write(Folder("FILES00000004") + "Items.knvl", "");
    Write(Folder("FILES00000005") + "scan.rtf", QByteArray(5000, 's'));
    Write(Folder("FILES00000005") + "Items.knvl",
        CrLf("!~{File\n\tfilename &{scan.rtf}&\n\ttitle &{Scan}&\n\tdescription &{}&\n\tdate &{}&\n"
             "\toriginal filename &{}&\n\titem thumbnail &{}&\nFile}~!\n"));
    QFile list(files + "Folders.knvl");
    ASSERT_TRUE(list.open(QIODevice::Append));
    list.write((mdlFileFormat::FolderRecordText("FILES00000004", "Imported", "(root)", false, false)
                   + mdlFileFormat::FolderRecordText("FILES00000005", "Pictures", "FILES00000004", false, false))
                   .toUtf8());
    // QFile buffers what is written; closing it puts both records on the disk before the store
    // reads the list.
    list.close();
    Write(Project() + "reload.txt", "Pull Folder");
    // Zeroed so that the total checked below has to come from a recount after the reload.
    ProjectState.ProjectSizeBytes = 0;

    store->StartWatchTimers();
    // One millisecond short of the tick: the tree still has its three folders, and the next step
    // brings 3 + 2 = 5.
    clock.Advance(999);
    EXPECT_EQ(store->tvFolders.Count(), 3);
    clock.Advance(1);
    EXPECT_EQ(store->tvFolders.Count(), 5);
    ASSERT_NE(store->tvFolders.Selected(), nullptr);
    EXPECT_EQ(store->tvFolders.Selected()->Key, "FILES00000005");
    EXPECT_EQ(store->CurrentFolderPath, "FILES00000005");
    EXPECT_EQ(Column(ItemList::colTitle), QStringList {"Scan"});
    EXPECT_FALSE(Exists(Project() + "reload.txt"));
    EXPECT_GT(ProjectState.ProjectSizeBytes, 5000 + Size(Folder(A) + "photo.jpg"));
    EXPECT_TRUE(host.calls.contains("ShowNoFolders false "));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(WatchFixture, TheHandOverFileAddsQuotedAndBarePathsAndGoes)
{
    WritePicture(sources + "with blank.jpg");
    Write(sources + "bare.rtf", "{\\rtf1}");
    Write(sources + "two words.rtf", "{\\rtf1}");
    // As a second start joins its arguments; the unquoted blank names nothing.
    Write(HandOff(), ("\"" + sources + "with blank.jpg\" " + sources + "bare.rtf " + sources + "two words.rtf\r\n").toUtf8());
    store->StartWatchTimers();
    clock.Advance(1000);
    // The quoted path keeps its blank, and bare.rtf needs no quotes. The unquoted "two words.rtf"
    // falls apart at its blank into two pieces, neither of which is a file, so the three old rows
    // and two new ones make five.
    EXPECT_EQ(Column(ItemList::colFilename), (QStringList {"photo.jpg", "letter.rtf", "Show.cslid", "with blank.jpg", "bare.rtf"}));
    EXPECT_FALSE(Exists(HandOff()));
    EXPECT_TRUE(Exists(Folder(A) + "with blank.jpg"));
}

TEST_F(WatchFixture, TheHandOverFileWaitsForAFolder)
{
    QFile::remove(files + "Folders.knvl");
    // The folders go along with the list: a missing index is otherwise rebuilt from the folders
    // found on disk, and the tree would not be empty.
    for (const char* key : {A, B, C})
        QDir(Folder(key)).removeRecursively();
    store->LoadFolders();
    ASSERT_EQ(store->tvFolders.Count(), 0);
    Write(sources + "bare.rtf", "{\\rtf1}");
    Write(HandOff(), (sources + "bare.rtf").toUtf8());
    store->StartWatchTimers();
    clock.Advance(3000);
    EXPECT_TRUE(Exists(HandOff()));
}

TEST_F(WatchFixture, AnOutsideEditOfAPictureRefreshesItsRowThumbnailsAndItsUsers)
{
    auto& list = store->lstFiles;
    const int photo = RowOf("photo.jpg");
    const int letter = RowOf("letter.rtf");
    const QString oldSize = list.Cell(photo, ItemList::colFileSize);
    const QString oldDate = list.Cell(photo, ItemList::colFileDate);
    // The letter's row has a thumbnail too; further down it must follow the photo's new picture
    // although letter.rtf itself is not touched.
    ASSERT_NE(list.RowTag(letter), -1);
    const QString small = Folder(A) + "THUMBS/photo.jpg.KNVL_SmallThumb.jpg";
    ASSERT_EQ(QImage(small).size(), QSize(40, 30));
    host.previewFileName = "photo.jpg";
    // The slideshow's file goes away outside: its row is skipped, the watch goes on.
    QFile::remove(Folder(A) + "Show.cslid");

    store->StartWatchTimers();
    clock.Advance(3000);
    EXPECT_EQ(list.Cell(photo, ItemList::colFileDate), oldDate) << "an unchanged file is left alone";

    WritePicture(Folder(A) + "photo.jpg", 300, 600);
    // Two minutes on, so the date differs from the old one even in a text without seconds.
    Touch(Folder(A) + "photo.jpg", 120);
    clock.Advance(3000);
    EXPECT_NE(list.Cell(photo, ItemList::colFileSize), oldSize);
    EXPECT_NE(list.Cell(photo, ItemList::colFileDate), oldDate);
    // The 40 x 30 picture was kept at its size; 300 x 600 is brought down to 67 high, and 300 * 67
    // / 600 = 33.5 gives 34 wide.
    EXPECT_EQ(QImage(small).size(), QSize(34, 67));
    EXPECT_EQ(store->Thumbnails.Picture(list.RowTag(letter)).size(), QSize(34, 67));
    EXPECT_EQ(store->Thumbnails.Picture(list.RowTag(photo)).size(), QSize(34, 67));
    EXPECT_EQ(host.CallsStartingWith("ShowThumb"), QStringList {"ShowThumb photo.jpg"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(WatchFixture, UpdateFromOriginalReplacesNewerAndAsksForOlder)
{
    auto& list = store->lstFiles;
    const int letter = RowOf("letter.rtf");
    Write(sources + "letter.rtf", "{\\rtf1 Dear Ann, with news}");
    list.SetCell(letter, ItemList::colOriginalFilename, sources + "letter.rtf");
    SelectOnly({"letter.rtf"});

    Touch(sources + "letter.rtf", 60);
    store->mnuUpdateItem_Click();
    EXPECT_EQ(prompt.Texts(), QStringList {"1 file replaced with the newer version."});
    EXPECT_EQ(Read(Folder(A) + "letter.rtf"), "{\\rtf1 Dear Ann, with news}");
    EXPECT_EQ(list.Cell(letter, ItemList::colFileSize), mdlKNVL::FileSizeKBText(Folder(A) + "letter.rtf"));
    EXPECT_TRUE(QDir(Folder(A)).entryList({"*.corvantafile.*"}, QDir::Files).isEmpty());

    // Now the project's copy is the newer one: asked, and No keeps it.
    prompt.Reset();
    Write(Folder(A) + "letter.rtf", "{\\rtf1 edited here}");
    // The copy now stands 600 s past its writing and the original 60 s, so the original is about
    // nine minutes behind and the command has to ask.
    Touch(Folder(A) + "letter.rtf", 600);
    prompt.QueueAnswers({cv::PromptAnswer::No});
    store->mnuUpdateItem_Click();
    ASSERT_EQ(prompt.Requests().size(), 2);
    EXPECT_EQ(prompt.Requests()[0].title, "Update?");
    EXPECT_TRUE(prompt.Requests()[0].text.startsWith("The \"Original\" file is not newer than the one in your project."));
    EXPECT_TRUE(prompt.Requests()[0].text.endsWith("Update anyway?"));
    EXPECT_EQ(prompt.Texts()[1], "No file found to update.");
    EXPECT_EQ(Read(Folder(A) + "letter.rtf"), "{\\rtf1 edited here}");
}
