/*
 * Runs SaveSlideshow with a real ProjectStore behind the document, joined to it by a
 * ProjectStoreOrganizer, and then reads the results back from disk. The store first gets two
 * nested folders, which the peer must report with their parent, image and expanded state. After
 * the save, the store's current folder, its file list, the slideshow file and the folder's item
 * record must all agree.
 */
#include "DocumentFixture.h"

#include "FakeClock.h"
#include "FakeProcessLauncher.h"
#include "FakeStoreHost.h"
#include "ProjectStore.h"
#include "ProjectStoreOrganizer.h"
#include "mdlFileFormat.h"

// The save of a new slideshow against the project store itself.
TEST_F(DocumentFixture, ANewSlideshowBecomesAnItemOfTheChosenFolder)
{
    Preferences = PreferencesRecord();
    Preferences.ProjectCapacityMB = 650;
    cv::FakeClock clock;
    cv::FakeProcessLauncher launcher;
    FakeStoreHost host;
    ProjectStore store(host);
    store.FolderPath = files;
    // The folder keys are also the directory names below files, so the directories must bear the
    // same names as the tree nodes.
    for (const char* key : {"FILES00000001", "FILES00000002"})
        QDir().mkpath(files + key);
    store.tvFolders.AddNode({}, FolderTree::Relation::TopLevel, "FILES00000001", "Family", 1, 2, {});
    store.tvFolders.AddNode("FILES00000001", FolderTree::Relation::Child, "FILES00000002", "Trips", 3, 4, {});
    store.tvFolders.Find("FILES00000001")->Expanded = true;
    store.tvFolders_NodeClick(store.tvFolders.Find("FILES00000001"));
    ProjectStoreOrganizer peer(store);
    doc->organizer = &peer;

    const std::vector<SlideshowFolderNode> nodes = peer.FolderNodes();
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].key, "FILES00000002");
    EXPECT_EQ(nodes[1].parentKey, "FILES00000001");
    EXPECT_EQ(nodes[1].selectedImage, 4);
    EXPECT_TRUE(nodes[0].expanded);

    // The slideshow starts with the first folder and the dialog answers with the second, so the
    // checks show that the answer decides.
    doc->SlideshowFolder = "FILES00000001";
    doc->txtTitle = "Reunion";
    AddPicture("FILES00000001\\a.jpg");
    dialogs.folderAnswers.push_back(QString("FILES00000002"));
    ASSERT_TRUE(doc->SaveSlideshow());
    EXPECT_EQ(store.CurrentFolderPath, "FILES00000002");
    ASSERT_EQ(store.lstFiles.RowCount(), 1);
    EXPECT_EQ(doc->SlideshowFileName, store.lstFiles.Cell(1, ItemList::colFilename));
    const QString saved = files + "FILES00000002/" + doc->SlideshowFileName;
    // The file holds one line end more than SlideshowText returns.
    EXPECT_EQ(mdlFileFormat::LoadFile(saved), QString(doc->SlideshowText() + "\r\n"));
    const ParsedRecord items = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "FILES00000002/Items.knvl"));
    ASSERT_EQ(items.ObjectCount, 1);
    const ParsedRecord item = mdlFileFormat::ParseRecord(items.ObjectBodies[0]);
    EXPECT_EQ(mdlFileFormat::GetField(item, "title", ""), "Reunion");
    EXPECT_EQ(mdlFileFormat::GetField(item, "description", ""), "1 pictures");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}
