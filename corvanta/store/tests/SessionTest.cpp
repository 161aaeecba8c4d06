#include "ProjectFixture.h"

#include <QDir>

// A whole session of changes on the small project; every record file it
// leaves must match its golden copy byte for byte.
using SessionFixture = ProjectFixture;

TEST_F(SessionFixture, ASessionLeavesTheRecordFilesAsTheGoldenCopies)
{
    // Copy the picture to the barn, move the letter there too.
    SelectOnly({"photo.jpg"});
    store->CopyItemsToDifferentFolder(B, true);
    SelectOnly({"letter.rtf"});
    store->CopyItemsToDifferentFolder(B, false);
    // Back in the attic: an outside file appears, sort, move the first row down.
    Write(Folder(A) + "notes.txt", "notes");
    store->LoadItems();
    store->mnuSort_Click();
    SelectOnly({"photo.jpg"});
    store->pctItemVert_Click(1);
    // Remove the slideshow; then the barn, where the copy is moved up.
    SelectOnly({"Show.cslid"});
    prompt.QueueAnswers({cv::PromptAnswer::Yes});
    store->cmdRemoveItem_Click();
    store->tvFolders_NodeClick(store->tvFolders.Find(B));
    SelectOnly({"letter.rtf"});
    store->pctItemVert_Click(0);
    // An import ends: the tree is read again.
    Write(QFileInfo(files.chopped(1)).absolutePath() + "/reload.txt", "");
    store->tmrCheckForImportRefresh_Timer();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    const QString out = cv::testing::MakeTempDir("session-actual") + "/";
    const std::pair<QString, QString> goldens[] = {
        {files + "Folders.knvl", "session/Folders.knvl"},
        {Folder(A) + "Items.knvl", "session/FILES00000001-Items.knvl"},
        {Folder(B) + "Items.knvl", "session/FILES00000002-Items.knvl"},
        {Folder(C) + "Items.knvl", "session/FILES00000003-Items.knvl"},
    };
    for (const auto& [actual, golden] : goldens) {
        const QByteArray bytes = Read(actual);
        Write(out + QFileInfo(golden).fileName(), bytes); // for a look when it differs
        EXPECT_EQ(bytes, cv::testing::ReadBytes(cv::testing::DataPath(golden))) << golden.toStdString() << " (actual in " << out.toStdString() << ")";
    }
}

TEST_F(SessionFixture, NoTickRunsInsideAnother)
{
    // The reload's report is modal; the change watch's timer fires meanwhile.
    QDir().mkpath(Folder("FILES00000009"));
    Write(QFileInfo(files.chopped(1)).absolutePath() + "/reload.txt", "");
    const int letter = RowOf("letter.rtf");
    Write(Folder(A) + "letter.rtf", "{\\rtf1 a much longer letter than before, to change its size a little}");
    QString sizeDuringReport;
    host.onReport = [&] {
        store->tmrCheckForItemUpdates_Timer();
        sizeDuringReport = store->lstFiles.Cell(letter, ItemList::colFileSize);
    };
    const QString before = store->lstFiles.Cell(letter, ItemList::colFileSize);
    store->tmrCheckForImportRefresh_Timer();
    EXPECT_EQ(sizeDuringReport, before);
    EXPECT_EQ(host.CallsStartingWith("ShowUnexpectedReport").size(), 1);
}
