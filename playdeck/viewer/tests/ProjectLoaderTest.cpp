/*
 * Checks how a project on disk becomes rows of a FolderGrid: which folders and items are loaded,
 * from which list, and how the rows open and close. ViewerFixture writes the project,
 * ProjectLoader reads it into the grid, and the tests look at the outcome, at rows found through
 * ParentIndex and at the titles visible. Several tests overwrite a list after the fixture has
 * written it, so the order of write, overwrite and load matters. Rows count from 1, and
 * ParentIndex gives -1 for an unknown key.
 */
#include "ProjectLoader.h"
#include "FileSystem.h"
#include "FolderGrid.h"
#include "PlayerStartup.h"
#include "TestEnvironment.h"
#include "ViewerFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class Loading : public ::testing::Test {
protected:
    // The path ends in a slash because the tests append names such as "Files/folders.knvl"
    // straight to it.
    Loading()
    {
        PlayerStartup::SetSoundTypes();
        project = cv::testing::MakeTempDir("project") + "/";
    }

    // Writes, drops the remembered listings, then loads. The grid is not emptied here, so a test
    // that loads twice calls grid.Clear() in between.
    ProjectLoadOutcome Load(const ViewerFixture& f, const QString& open = "(root)", bool pack = false,
        const QString& commandLine = QString())
    {
        f.Write(project, pack);
        cv::fs::ForgetListings();
        ProjectLoader loader(grid, project, commandLine);
        return loader.Load(open);
    }
    // One leading blank stands for each 20 of indent, that is for each folder level, so the
    // expected lists show the nesting as well as the order.
    QStringList Shown() const
    {
        QStringList shown;
        for (int row : grid.VisibleRows())
            shown << QString(grid.Row(row).indent / 20, QLatin1Char(' ')) + grid.Row(row).main;
        return shown;
    }

    QString project;
    FolderGrid grid;
};

TEST_F(Loading, TheTreeLoadsClosedAndOpensOnAPressAndClosesOnlyOnItsMinusSign)
{
    const ProjectLoadOutcome out = Load(ViewerFixture::Tree());
    ASSERT_TRUE(out.foldersFileFound);
    EXPECT_TRUE(out.needFolderList);
    EXPECT_TRUE(out.hasPictures);
    EXPECT_TRUE(out.itemsHaveFaceLabels);
    EXPECT_EQ(Shown(), QStringList({"Albums & Letters", "Farm"})); // "&" stays as it is

    // A folder's key is "FOLDER_" and its folder name; an item's key is the folder name, a
    // backslash and the file name.
    const int a = grid.ParentIndex("FOLDER_FILES00000001");
    const int a1 = grid.ParentIndex("FOLDER_FILES00000002");
    ASSERT_GT(a, 0);
    EXPECT_EQ(grid.Row(a).icon, "folderClosed");
    EXPECT_EQ(grid.Row(a).expander, "plus");
    EXPECT_EQ(grid.Row(a).heightPx, 28);
    EXPECT_EQ(grid.Row(grid.ParentIndex("FILES00000001\\Grandma.jpg")).data.contains("Aunt Ingrid"), true);

    EXPECT_TRUE(grid.PressRow(a, 300)); // anywhere on a closed folder's row
    EXPECT_EQ(Shown(), QStringList({"Albums & Letters", " Grandma", " Her letter", " Wedding", "Farm"}));
    // Opened here so that its state can be followed through the closing and reopening of its
    // parent.
    EXPECT_TRUE(grid.PressRow(a1, 150));
    // An open folder closes only on its minus sign: indent < x < indent + 24.
    for (int x : {0, 24, 100})
        EXPECT_FALSE(grid.PressRow(a, x)) << x;
    EXPECT_EQ(grid.Row(a).icon, "folderOpen");
    // The smallest whole x that lies on the sign: 0 < 1 < 24.
    EXPECT_TRUE(grid.PressRow(a, 1));
    EXPECT_EQ(Shown(), QStringList({"Albums & Letters", "Farm"}));
    // A1 kept its state through the closing of A.
    EXPECT_TRUE(grid.DoubleClickRow(a));
    // "The couple" shows at once, without a new press on its folder.
    EXPECT_EQ(
        Shown(), QStringList({"Albums & Letters", " Grandma", " Her letter", " Wedding", "  The couple", "Farm"}));
    // A1 at indent 20: its sign lies between 20 and 44.
    EXPECT_FALSE(grid.PressRow(a1, 20));
    // 43 is the last whole x inside 20 < x < 44, while 20 itself is already outside.
    EXPECT_TRUE(grid.PressRow(a1, 43));
    // The result tells whether the key changed something. With true it opens and with false it
    // closes, so opening an open folder gives false.
    EXPECT_FALSE(grid.ArrowKey(a, true)); // open already
    EXPECT_TRUE(grid.ArrowKey(a, false));
    EXPECT_FALSE(grid.PressRow(grid.ParentIndex("FILES00000003\\barn.jpg"), 1)); // an item row
}

TEST_F(Loading, OneFolderOfPicturesCollapsesTheListUnlessADocumentIsAnywhere)
{
    ViewerFixture f;
    f.folders
        = {{ViewerFixture::Key(1), "Portraits", "(root)", {{"Olof", "olof.jpg", {}}, {"Ingrid", "ingrid.jpg", {}}}},
            {ViewerFixture::Key(2), "Farm", "(root)", {{"Barn", "barn.jpg", {}}}}};
    // Starting in one folder shows its items without the folder's own row, and with pictures alone
    // there the folder list is not needed.
    ProjectLoadOutcome out = Load(f, ViewerFixture::Key(1));
    EXPECT_FALSE(out.needFolderList);
    EXPECT_EQ(Shown(), QStringList({"Olof", "Ingrid"}));
    // Rows outside the opened folder are still loaded, marked by an indent of -5, and can be found
    // by key.
    EXPECT_EQ(grid.Row(grid.ParentIndex("FILES00000002\\barn.jpg")).indent, -5);

    // One document, even among the rows that are never shown, keeps it open.
    f.folders[1].items.append({"Deed", "deed.pdf", {}});
    // Without this the second load would meet the rows of the first.
    grid.Clear();
    out = Load(f, ViewerFixture::Key(1));
    EXPECT_TRUE(out.needFolderList);
    EXPECT_EQ(Shown(), QStringList({"Olof", "Ingrid"}));
    // The hidden deed is enough to ask for the folder list, yet its class is not reported as
    // present. The two answers rest on different sets of rows.
    EXPECT_FALSE(out.fileClassesPresent[2]); // hidden rows are not counted
}

TEST_F(Loading, AFolderListedOutOfOrderFollowsTheRowsBeforeIt)
{
    // C names F as its parent but is listed after G. The rows become F, f1, G, g1, C.
    ViewerFixture f;
    f.folders = {{ViewerFixture::Key(1), "F", "(root)", {{"f1", "f1.jpg", {}}}},
        {ViewerFixture::Key(2), "G", "(root)", {{"g1", "g1.jpg", {}}}},
        {ViewerFixture::Key(3), "C", ViewerFixture::Key(1), {{"c1", "c1.jpg", {}}}}};
    Load(f);
    const int g = grid.ParentIndex("FOLDER_FILES00000002");
    const int c = grid.ParentIndex("FOLDER_FILES00000003");
    EXPECT_EQ(c, g + 2); // after G and its item
    // The indent follows the named parent, the position follows the list. C thus stands below G
    // one level deeper, and opens and closes with G instead of F.
    EXPECT_EQ(grid.Row(c).indent, 20);
    grid.PressRow(g, 5);
    EXPECT_EQ(Shown(), QStringList({"F", "G", " g1", " C"}));
    // The same x of 5 opens a closed folder anywhere on its row and closes an open one because it
    // lies on the sign.
    grid.PressRow(g, 5);
    EXPECT_EQ(Shown(), QStringList({"F", "G"}));
}

TEST_F(Loading, ADiscStartUsesThePackAndATestRunTheLiveLists)
{
    ViewerFixture f = ViewerFixture::Tree();
    f.Write(project, true);
    // The pack differs from the live lists: which one was read shows.
    ViewerFixture packed = f;
    packed.folders[0].items = {{"From the pack", "packed.jpg", {}}};
    // Three cases in one pack: the first folder has an entry that differs from its own list, the
    // third an empty entry, and the second none.
    QByteArray pack
        = ViewerFixture::PackEntry("files00000001\\ITEMS.KNVL", ViewerFixture::ItemsText(packed.folders[0]).toUtf8())
        + ViewerFixture::PackEntry("FILES00000003\\items.knvl", QByteArray());
    // Replaces the pack written above; the lists in the folders stay as they were.
    cv::fs::WriteWholeFile(project + "Files/masteritems.cvx", pack);

    ProjectLoader disc(grid, project, QString());
    disc.Load("(root)");
    EXPECT_GT(grid.ParentIndex("FILES00000001\\packed.jpg"), 0); // entry case ignored
    EXPECT_EQ(grid.ParentIndex("FILES00000001\\Grandma.jpg"), -1);
    EXPECT_EQ(grid.ParentIndex("FILES00000003\\barn.jpg"), -1); // an empty entry: no items, no file read
    EXPECT_GT(grid.ParentIndex("FILES00000002\\couple.jpg"), 0); // no entry: the folder's own list

    // "OpenUpWide" still counts as a disc start, like the empty command line above, while a
    // project path makes it a test run.
    for (const QString& line : {QString("OpenUpWide"), QString("/some/project/")}) {
        FolderGrid other;
        ProjectLoader run(other, project, line);
        run.Load("(root)");
        const bool packUsed = line == "OpenUpWide";
        EXPECT_EQ(other.ParentIndex("FILES00000001\\packed.jpg") > 0, packUsed) << line.toStdString();
        // The barn works the other way round: the empty entry hides it when the pack is used, and
        // the folder's own list brings it back otherwise.
        EXPECT_EQ(other.ParentIndex("FILES00000003\\barn.jpg") > 0, !packUsed) << line.toStdString();
    }
}

TEST_F(Loading, APackedListReadsInItsOwnEncodingAsTheFolderListDoes)
{
    ViewerFixture f = ViewerFixture::Tree();
    f.Write(project, true);
    // Builds a list with one picture from raw bytes, so that the title's encoding is exactly the
    // one given.
    auto list = [](const QByteArray& title) -> QByteArray {
        return "!~{Picture\r\n\tfilename &{a.jpg}&\r\n\ttitle &{" + title + "}&\r\nPicture}~!\r\n";
    };
    const QByteArray ascii = list("Grandmother");
    const QByteArray utf8 = list("Gro\xC3\x9Fmutter");
    // In UTF-8 the byte DF must be followed by one from 80 to BF. Here an "m" follows, so the text
    // is not valid UTF-8 and has to be read as Windows-1252.
    const QByteArray cp1252 = list("Gro\xDFmutter");
    cv::fs::WriteWholeFile(project + "Files/masteritems.cvx",
        ViewerFixture::PackEntry("FILES00000001\\Items.knvl", ascii)
            + ViewerFixture::PackEntry("FILES00000002\\Items.knvl", utf8)
            + ViewerFixture::PackEntry("FILES00000003\\Items.knvl", cp1252));
    // The pack mixes all three encodings, so the choice must be made for each entry and not once
    // for the whole file.
    ProjectLoader(grid, project, QString()).Load("(root)");
    const QString gross = QString::fromUtf8("Gro\xC3\x9Fmutter");
    EXPECT_EQ(grid.Row(grid.ParentIndex("FILES00000001\\a.jpg")).main, "Grandmother");
    EXPECT_EQ(grid.Row(grid.ParentIndex("FILES00000002\\a.jpg")).main, gross);
    EXPECT_EQ(grid.Row(grid.ParentIndex("FILES00000003\\a.jpg")).main, gross);
}

TEST_F(Loading, AHostileProjectLoadsNothingFromOutsideAndNamesItsDamagedLists)
{
    ViewerFixture f;
    // The first two folder names do not have the form of "FILES" and eight digits and are left
    // out. In the third folder only "fine.jpg" is a bare file name; the other three items point
    // elsewhere and get no row.
    f.folders = {{"..\\..\\x", "Escape", "(root)", {}}, {"FILES0000001", "Seven digits", "(root)", {}},
        {ViewerFixture::Key(1), "Good", "(root)",
            {{"Passwords", "/etc/passwd", {}}, {"Up", "../x", {}}, {"Back", "..\\x", {}}, {"Fine", "fine.jpg", {}}}},
        {ViewerFixture::Key(2), "Garbage", "(root)", {}},
        {ViewerFixture::Key(3), "Packed", "(root)", {{"p", "p.jpg", {}}}}};
    f.Write(project);
    // 50 MB without a record in it.
    QByteArray garbage(50 * 1000 * 1000, 'z');
    // A line feed at every 997th byte gives the text ordinary lines, so it is not one single line
    // of 50 MB.
    for (qsizetype i = 0; i < garbage.size(); i += 997)
        garbage[i] = '\n';
    cv::fs::WriteWholeFile(project + "Files/FILES00000002/Items.knvl", garbage);
    // A pack whose second entry claims far more than it holds.
    QByteArray pack
        = ViewerFixture::PackEntry("FILES00000003\\Items.knvl", ViewerFixture::ItemsText(f.folders[4]).toUtf8());
    // The entry holds one byte, and its length field is changed from 1 to 9999999999, a number
    // that does not fit in 32 bits either.
    pack += ViewerFixture::PackEntry("FILES00000001\\Items.knvl", "x").replace("0000000001~@~", "9999999999~@~");
    cv::fs::WriteWholeFile(project + "Files/masteritems.cvx", pack);

    ProjectLoader loader(grid, project, QString());
    const ProjectLoadOutcome out = loader.Load("(root)");
    EXPECT_EQ(out.failedStep, -1);
    // The entry with the false length is dropped and the one before it kept, under a key in
    // capitals. The first folder then falls back on its own list, which is how "fine.jpg" gets its
    // row.
    EXPECT_EQ(loader.QuickLoadItems().keys(), QStringList({"FILES00000003\\ITEMS.KNVL"}));
    EXPECT_EQ(Shown(), QStringList({"Good", "Garbage", "Packed"}));
    EXPECT_GT(grid.ParentIndex("FILES00000001\\fine.jpg"), 0);
    for (int row = 1; row <= grid.RowCount(); ++row)
        EXPECT_TRUE(grid.Row(row).IsFolder() || cv::fs::IsBareName(grid.Row(row).filename)) << row;
    EXPECT_EQ(grid.RowCount(), 5); // three folders, "fine.jpg", "p.jpg"
    // Only the list without a record is named. A list whose items were merely left out does not
    // count as damaged, nor is the bad pack entry reported here.
    EXPECT_EQ(out.damagedItemLists, QStringList({"FILES00000002/Items.knvl"}));
}

TEST_F(Loading, AMissingFolderListLoadsNothingAndADamagedOneWhatCanBeRead)
{
    // Nothing has been written yet, so there is no folder list to find.
    ProjectLoader none(grid, project, QString());
    EXPECT_FALSE(none.Load("(root)").foldersFileFound);

    // The tree's list cut inside its second record: the first folder is whole.
    const ViewerFixture tree = ViewerFixture::Tree();
    const QByteArray whole = tree.FoldersText().toUtf8();
    // Searching from 1 passes over the mark that opens the first record.
    const qsizetype second = whole.indexOf("!~{Folder", 1);
    ASSERT_GT(second, 0);
    struct Case {
        const char* name;
        QByteArray text;
        QStringList shown;
    };
    const Case cases[] = {
        {"cut inside the second record", whole.left(second + 30), {"Albums & Letters"}},
        {"junk after the records", whole + "\x01\x02 not a record\r\n", {"Albums & Letters", "Farm"}},
        {"no record at all", "\x01\x02 not a record", {}},
    };
    // Each round writes the whole tree again before spoiling the folder list, so no case inherits
    // the damage of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.Clear();
        tree.Write(project);
        cv::fs::WriteWholeFile(project + "Files/folders.knvl", c.text);
        cv::fs::ForgetListings();
        ProjectLoader damaged(grid, project, QString());
        const ProjectLoadOutcome out = damaged.Load("(root)");
        EXPECT_TRUE(out.foldersFileFound);
        EXPECT_TRUE(out.folderListDamaged);
        // Damage is reported by its own flag and is not a failed step: the load runs to its end
        // even with no record read.
        EXPECT_EQ(out.failedStep, -1);
        EXPECT_EQ(Shown(), c.shown);
        // The folders that were read come with their items.
        EXPECT_EQ(grid.ParentIndex("FILES00000001\\Grandma.jpg") > 0, !c.shown.isEmpty());
    }
    grid.Clear();
    // The intact list must not raise the flag, or the checks above would prove nothing.
    EXPECT_FALSE(Load(tree).folderListDamaged);
}

TEST_F(Loading, AnEmptyFolderListIsAProjectWithoutFolders)
{
    // The fixture's Write is not used here, so the folder has to be made first. An empty list
    // differs from a missing one: it is found, and it is not called damaged.
    QDir().mkpath(project + "Files");
    cv::fs::WriteWholeFile(project + "Files/folders.knvl", QByteArray());
    ProjectLoader loader(grid, project, QString());
    const ProjectLoadOutcome out = loader.Load("(root)");
    EXPECT_TRUE(out.foldersFileFound);
    EXPECT_FALSE(out.needFolderList); // the list is shut and nothing is shown
    EXPECT_EQ(grid.RowCount(), 0);
}

TEST_F(Loading, ASlideshowPictureFindsItsRowByKey)
{
    Load(ViewerFixture::Tree());
    // The record carries the row's key in its "folderFilename" field. A record without that field,
    // or with a key that no row has, gives -1 and not some nearby row.
    const QString record = ViewerFixture::Field("folderFilename", "FILES00000002\\couple.jpg");
    EXPECT_EQ(ProjectLoader::FindIndexInGrid(grid, record), grid.ParentIndex("FILES00000002\\couple.jpg"));
    EXPECT_EQ(ProjectLoader::FindIndexInGrid(grid, ""), -1);
    EXPECT_EQ(ProjectLoader::FindIndexInGrid(grid, ViewerFixture::Field("duration", "3")), -1);
    EXPECT_EQ(
        ProjectLoader::FindIndexInGrid(grid, ViewerFixture::Field("folderFilename", "FILES00000002\\none.jpg")), -1);
}

TEST(FolderGridIcons, EachFileClassHasItsIcon)
{
    PlayerStartup::SetSoundTypes();
    // An unknown extension and a name without one both fall back to "file", so each name gets an
    // icon.
    const QList<std::pair<QString, QString>> cases
        = {{"a.jpg", "picture"}, {"a.rtf", "document"}, {"a.txt", "document"}, {"a.wav", "sound"}, {"a.mp3", "sound"},
            {"a.mpg", "video"}, {"a.ged", "genealogy"}, {"a.kslid", "slideshow"}, {"a.zip", "file"}, {"noext", "file"}};
    for (const auto& [name, icon] : cases)
        EXPECT_EQ(FolderGrid::FileTypeImageKey(name), icon) << name.toStdString();
}

} // namespace
