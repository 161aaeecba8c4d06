/*
 * Checks that row order in the file list and in the saved Items.knvl agree after moving, sorting
 * and adding items. Rows fills the list, a click handler or SaveItems writes it out, then Order
 * reads the list and SavedOrder parses the file. Both return the titles strung together, so an
 * expected order is one short string.
 */
#include "StoreFixture.h"

class OrderFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        MakeFolder("FILES00000001");
        store->tvFolders.AddNode({}, FolderTree::Relation::TopLevel, "FILES00000001", "A", 1, 2, {});
        store->CurrentFolderPath = "FILES00000001";
    }
    void Rows(const QStringList& titles)
    {
        for (const QString& t : titles) {
            // The file is written before AddItem names it. Nothing is saved here; callers run
            // SaveItems or a click handler before they look at the disk.
            Write(Folder("FILES00000001") + t + ".rtf", "{\\rtf1}");
            store->AddItem(t + ".rtf", t, "", true);
        }
    }
    QString Order() const
    {
        QString out;
        for (int r = 1; r <= store->lstFiles.RowCount(); ++r) {
            out += store->lstFiles.Cell(r, ItemList::colTitle);
            // The sort column must equal the row number after a change, so a call to Order also
            // proves that the rows were renumbered.
            EXPECT_EQ(store->lstFiles.Cell(r, ItemList::colSort), QString::number(r));
        }
        return out;
    }
    QString SavedOrder() const
    {
        const ParsedRecord file = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(Folder("FILES00000001") + "Items.knvl"));
        QString out;
        for (qsizetype i = 0; i < file.ObjectCount; ++i)
            out += mdlFileFormat::GetField(mdlFileFormat::ParseRecord(file.ObjectBodies[i]), "title", "");
        return out;
    }
};

TEST_F(OrderFixture, SelectedRowsMoveOnePlace)
{
    struct Case {
        const char* selected;
        std::vector<int> clicks;
        const char* expected;
    };
    // Click 0 moves up, 1 down. For "BD" and one click down, B passes C and D passes E, giving
    // ACBED. Two clicks on C give ABDCE, then ABDEC, which works because the selection travels
    // with the row.
    const Case cases[] = {
        {"C", {0}, "ACBDE"},
        {"BC", {0}, "BCADE"},
        {"BD", {1}, "ACBED"},
        {"C", {1, 1}, "ABDEC"}, // a double click on the down arrow
        {"A", {0}, "ABCDE"}, // the first row does not go up
        {"E", {1}, "ABCDE"},
    };
    for (const Case& c : cases) {
        store->lstFiles.Clear();
        Rows({"A", "B", "C", "D", "E"});
        for (int r = 1; r <= 5; ++r)
            store->lstFiles.SetRowSelected(r, QString(c.selected).contains(store->lstFiles.Cell(r, ItemList::colTitle)));
        // Saving first puts ABCDE on disk, so the cases where nothing can move still have a file
        // to compare.
        store->SaveItems();
        for (const int click : c.clicks)
            store->pctItemVert_Click(click);
        EXPECT_EQ(Order(), c.expected) << c.selected;
        EXPECT_EQ(SavedOrder(), c.expected) << c.selected;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(OrderFixture, SortingByTitleIgnoresCaseAndLaterItemsGoLast)
{
    Rows({"Zebra"});
    store->SaveItems();
    const QByteArray one = Read(Folder("FILES00000001") + "Items.knvl");
    store->mnuSort_Click();
    EXPECT_EQ(Read(Folder("FILES00000001") + "Items.knvl"), one);
    Rows({"apple", "Mango"});
    store->mnuSort_Click();
    // A comparison by character code would put the capitals first and give MangoZebraapple.
    EXPECT_EQ(Order(), "appleMangoZebra");
    EXPECT_EQ(SavedOrder(), "appleMangoZebra");
    Write(Folder("FILES00000001") + "banana.rtf", "{\\rtf1}");
    store->AddItem("banana.rtf", "banana", "", true);
    store->SaveItems();
    // A later item is appended, not sorted in: banana stays behind Zebra until the next sort.
    EXPECT_EQ(SavedOrder(), "appleMangoZebrabanana");
}

TEST_F(OrderFixture, TheGridTestReportsEightTries)
{
    Rows({"b", "a"});
    const QString text = store->TryGridStuff();
    EXPECT_EQ(prompt.Texts(), QStringList {text});
    const QStringList lines = text.split("\r\n");
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], "Test: ");
    EXPECT_EQ(lines[1], "");
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(lines[n + 1], QString("Try %1 worked!").arg(n));
}
