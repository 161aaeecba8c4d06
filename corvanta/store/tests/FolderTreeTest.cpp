/*
 * Drives the folder tree through the store's own handlers: numbering and adding folders, renaming,
 * moving with arrow buttons or keys, marking free, and the arrow pictures. Most tests build the
 * same five-node tree with MakeTree, call a handler, and compare the outline from Shape, the
 * recorded host calls or the saved Folders.knvl. Selecting a node and showing its items are
 * separate states: Select changes the first alone, tvFolders_NodeClick changes CurrentFolderPath
 * as well. Delayed saves run on a clock the tests advance by hand.
 */
#include "StoreFixture.h"

#include "AtomicFile.h"
#include "mdlRaredoFolderNumber.h"

namespace {
using R = FolderTree::Relation;

// Gives one line per node in pre-order, indented two spaces for each ancestor, so B1 under B reads
// "  B1". Comparing this text checks order and nesting at once.
QString Shape(const FolderTree& tree)
{
    QStringList out;
    for (const FolderNode* n : tree.PreOrder()) {
        int depth = 0;
        for (const FolderNode* p = n->Parent; p; p = p->Parent)
            ++depth;
        out << QString(depth * 2, ' ') + n->Text;
    }
    return out.join('\n');
}

QString Counter()
{
    return cv::Settings().read("Corvanta", "Corvanta", "FILES").value_or("<none>");
}
} // namespace

class TreeFixture : public StoreFixture {
protected:
    // A, B (with B1, B2), C, each with its directory; A shown.
    void MakeTree()
    {
        auto& t = store->tvFolders;
        // Parents come before their children in this list, because AddNode looks the parent up by
        // key. An empty parent makes a top-level node.
        for (const auto& [key, title, parent] : std::initializer_list<std::tuple<const char*, const char*, const char*>> {
                 {"FILES00000001", "A", ""}, {"FILES00000002", "B", ""}, {"FILES00000003", "B1", "FILES00000002"},
                 {"FILES00000004", "B2", "FILES00000002"}, {"FILES00000005", "C", ""}}) {
            MakeFolder(key);
            FolderNode* n = t.AddNode(parent, *parent ? R::Child : R::TopLevel, key, title, 1, 2, "True");
            n->Expanded = true;
        }
        // B2 is the one collapsed node, so a move that loses or resets expanded states shows up.
        t.Find("FILES00000004")->Expanded = false;
        store->tvFolders_NodeClick(t.Find("FILES00000001"));
        // Moves obey the enabled state of their arrow, so all four are switched on here and a test
        // turns off what it needs off.
        for (auto a : {StoreHost::Arrow::FolderUp, StoreHost::Arrow::FolderDown, StoreHost::Arrow::FolderLeft,
                 StoreHost::Arrow::FolderRight})
            store->SetArrowEnabled(a, true);
    }
    void Select(const char* key) { store->tvFolders.Select(store->tvFolders.Find(key)); }
};

TEST_F(TreeFixture, TheFolderNumberTakesTheCounterPastWhatIsOnDisk)
{
    // The counter says 41, so 42 is tried first. A directory holds 42 and a plain file holds 43,
    // which makes 44 the first free number, and that is what gets stored.
    settings->write("Corvanta", "Corvanta", "FILES", "41");
    MakeFolder("FILES00000042");
    Write(files + "FILES00000043", "a file of that name");
    const mdlRaredo::FolderNumber n = mdlRaredo::NextFolderNumber(files);
    ASSERT_TRUE(n.ok);
    EXPECT_EQ(n.number, 44);
    EXPECT_EQ(Counter(), "44");
    EXPECT_EQ(mdlRaredo::FolderKey(n.number), "FILES00000044");
    settings->write("Corvanta", "Corvanta", "FILES", "x1");
    EXPECT_FALSE(mdlRaredo::NextFolderNumber(files).ok);
    EXPECT_EQ(Counter(), "x1") << "a failure stores nothing";
    // Without a stored counter, and with nothing in the directory, numbering starts at 1.
    settings->removeKey("Corvanta", "Corvanta", "FILES");
    EXPECT_EQ(mdlRaredo::NextFolderNumber(cv::testing::MakeTempDir("empty")).number, 1);
}

TEST_F(TreeFixture, AddFolderFollowsTheSelectedSubtreeAndOpensItsTitleForTyping)
{
    MakeTree();
    settings->write("Corvanta", "Corvanta", "FILES", "41");
    store->tvFolders_NodeClick(store->tvFolders.Find("FILES00000002"));
    host.calls.clear();
    store->cmdAddFolder_Click();
    // The new node becomes B's next sibling, so it stands after B's whole subtree and before C,
    // not between B and B1.
    EXPECT_EQ(Shape(store->tvFolders), "A\nB\n  B1\n  B2\n(Untitled)\nC");
    FolderNode* added = store->tvFolders.Find("FILES00000042");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Tag, "1");
    EXPECT_EQ(store->tvFolders.Selected(), added);
    EXPECT_EQ(store->CurrentFolderPath, "FILES00000042");
    // A new folder gets an item list at once: the single empty line that stands for no items.
    EXPECT_EQ(Read(Folder("FILES00000042") + "Items.knvl"), QByteArray("\r\n"));
    EXPECT_EQ(host.calls.first(), "StopSound");
    EXPECT_EQ(host.calls.last(), "StartLabelEdit FILES00000042");
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "Folders.knvl"));
    EXPECT_EQ(saved.ObjectCount, 6);

    store->tvFolders_AfterLabelEdit("Letters", false);
    EXPECT_EQ(added->Text, "Letters");
    EXPECT_EQ(host.calls.last(), "SetItemsTitle  Letters");
    // The second argument is the cancel flag. The typed text is dropped when it is true, while an
    // empty title that was confirmed, as below, is accepted.
    store->tvFolders_AfterLabelEdit("Ignored", true);
    EXPECT_EQ(added->Text, "Letters");
    store->tvFolders_AfterLabelEdit("", false);
    EXPECT_EQ(host.calls.last(), "SetItemsTitle  ");
}

TEST_F(TreeFixture, TheFirstFolderOfAnEmptyProjectEnablesTheTree)
{
    store->LoadFolders();
    ASSERT_FALSE(store->tvFolders.Enabled());
    store->cmdAddFolder_Click();
    EXPECT_TRUE(store->tvFolders.Enabled());
    EXPECT_TRUE(host.calls.contains("ShowNoFolders false "));
    EXPECT_EQ(store->tvFolders.Roots().size(), 1u);
    EXPECT_EQ(store->tvFolders.Roots()[0]->Key, "FILES00000001");
}

TEST_F(TreeFixture, AFolderThatCannotBeMadeIsNotLeftInTheTree)
{
    MakeTree();
    settings->write("Corvanta", "Corvanta", "FILES", "seven");
    store->cmdAddFolder_Click();
    ASSERT_EQ(prompt.Texts().size(), 1);
    EXPECT_TRUE(prompt.Texts()[0].contains("is not a number"));
    EXPECT_EQ(store->tvFolders.Count(), 5);

    // A folder where no directory can be made.
    settings->write("Corvanta", "Corvanta", "FILES", "41");
    // Linux lets nobody, not even root, make a directory under /proc/self, so the failure does not
    // depend on who runs the tests. The counter is valid again by now, which leaves mkdir as the
    // cause of the second prompt.
    store->FolderPath = "/proc/self/";
    store->cmdAddFolder_Click();
    EXPECT_EQ(prompt.Texts().size(), 2);
    EXPECT_EQ(store->tvFolders.Count(), 5);
    EXPECT_EQ(store->tvFolders.Selected()->Key, "FILES00000001");
}

TEST_F(TreeFixture, MovesCarryTheSubtreeAndKeepKeys)
{
    MakeTree();
    Select("FILES00000002");
    store->pctFolderHoriz_Click(1); // right: last child of A
    EXPECT_EQ(Shape(store->tvFolders), "A\n  B\n    B1\n    B2\nC");
    EXPECT_TRUE(store->tvFolders.Find("FILES00000001")->Expanded);
    EXPECT_FALSE(store->tvFolders.Find("FILES00000004")->Expanded) << "expanded states travel";
    EXPECT_EQ(store->tvFolders.Selected()->Key, "FILES00000002");
    EXPECT_EQ(store->CurrentFolderPath, "FILES00000001") << "the grid is not reloaded";
    store->pctFolderHoriz_Click(0); // left: after A
    EXPECT_EQ(Shape(store->tvFolders), "A\nB\n  B1\n  B2\nC");
    // B goes past C with its children in tow. From A, C, B the two moves up that follow give A, B,
    // C and then B, A, C.
    store->pctFolderVert_Click(1); // down
    EXPECT_EQ(Shape(store->tvFolders), "A\nC\nB\n  B1\n  B2");
    store->pctFolderVert_Click(0); // up
    store->pctFolderVert_Click(0);
    EXPECT_EQ(Shape(store->tvFolders), "B\n  B1\n  B2\nA\nC");
    store->pctFolderVert_Click(0); // no previous sibling: nothing
    EXPECT_EQ(Shape(store->tvFolders), "B\n  B1\n  B2\nA\nC");
    for (const char* key : {"FILES00000001", "FILES00000002", "FILES00000003", "FILES00000004", "FILES00000005"})
        EXPECT_NE(store->tvFolders.Find(key), nullptr) << key;
    // No node may stay behind under a prefixed form of a key once the moves are done.
    EXPECT_EQ(store->tvFolders.Find("1abFILES00000002"), nullptr);
    EXPECT_TRUE(store->tvFolders.Visible());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TreeFixture, QuickMovesWriteTheFolderListOnce)
{
    MakeTree();
    int writes = 0;
    // The fault hook sees each path about to be written; returning false lets the write go on, so
    // it serves as a plain counter here.
    cv::SetWriteFaultForTesting([&](const QString& path) {
        writes += path.endsWith("Folders.knvl");
        return false;
    });
    Select("FILES00000005");
    store->pctFolderVert_Click(0);
    // The second move restarts the one-second wait. It comes at 300 ms, so the save is due at 1300
    // ms: nothing at 1299, one write at 1300.
    clock.Advance(300);
    store->pctFolderVert_Click(0);
    clock.Advance(999);
    EXPECT_EQ(writes, 0);
    clock.Advance(1);
    EXPECT_EQ(writes, 1);
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "Folders.knvl"));
    // C went up twice, from A, B, C to C, A, B, so the first two saved records are C and A.
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::ParseRecord(saved.ObjectBodies[0]), "title", ""), "C");
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::ParseRecord(saved.ObjectBodies[1]), "title", ""), "A");
}

TEST_F(TreeFixture, CtrlArrowsMoveAndAreSwallowed)
{
    MakeTree();
    Select("FILES00000001");
    store->SetArrowEnabled(StoreHost::Arrow::FolderUp, false);
    // True means the key was swallowed. Ctrl+Up is swallowed even with its arrow disabled, but
    // then moves nothing; other modifiers or Ctrl alone are passed on.
    EXPECT_TRUE(store->tvFolders_KeyDown(Qt::Key_Up, Qt::ControlModifier));
    EXPECT_EQ(Shape(store->tvFolders), "A\nB\n  B1\n  B2\nC");
    EXPECT_FALSE(store->tvFolders_KeyDown(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(store->tvFolders_KeyDown(Qt::Key_Down, Qt::NoModifier));
    EXPECT_FALSE(store->tvFolders_KeyDown(Qt::Key_Control, Qt::ControlModifier));
    EXPECT_TRUE(store->tvFolders_KeyDown(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_EQ(Shape(store->tvFolders), "B\n  B1\n  B2\nA\nC");
}

TEST_F(TreeFixture, FreeFoldersChecksAndTheRightButton)
{
    MakeTree();
    Select("FILES00000002");
    // Images 3 and 4 mark a free folder, 1 and 2 an ordinary one. The list is read back without
    // advancing the clock, so this save is not a delayed one.
    store->MakeFolderFree(true);
    const FolderNode* b = store->tvFolders.Find("FILES00000002");
    EXPECT_EQ(b->Image, 3);
    EXPECT_EQ(b->SelectedImage, 4);
    const ParsedRecord saved = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(files + "Folders.knvl"));
    EXPECT_EQ(mdlFileFormat::GetField(mdlFileFormat::ParseRecord(saved.ObjectBodies[1]), "free", ""), "True");

    store->tvFolders_NodeCheck(store->tvFolders.Find("FILES00000005"), false);
    EXPECT_EQ(store->tvFolders.Find("FILES00000005")->Tag, "0");

    host.calls.clear();
    store->tvFolders_RightClick(store->tvFolders.Find("FILES00000005"), {5, 6});
    EXPECT_EQ(store->tvFolders.Selected()->Key, "FILES00000005");
    EXPECT_EQ(store->CurrentFolderPath, "FILES00000001") << "its items are not loaded";
    EXPECT_EQ(host.calls, QStringList({"CheckFolderEnables", "ShowFolderMenu 5,6"}));
}

TEST_F(TreeFixture, ArrowPicturesFollowThePointer)
{
    MakeTree();
    using A = StoreHost::Arrow;
    store->SetArrowEnabled(A::ItemUp, true);
    host.calls.clear();
    store->Arrow_MouseMove(A::FolderUp, false);
    store->Arrow_MouseMove(A::FolderUp, false);
    store->Arrow_MouseDown(A::FolderUp, true);
    store->Arrow_MouseMove(A::ItemUp, true); // a held button changes nothing
    store->Arrow_MouseMove(A::ItemUp, false);
    store->Arrow_MouseDown(A::ItemDown, true); // disabled
    // Arrow 0 is FolderUp and 4 is ItemUp. Picture 2 is shown under the pointer, 3 while pressed
    // and 1 at rest, so FolderUp is put back with "0 1" before ItemUp lights up with "4 2".
    EXPECT_EQ(host.calls, QStringList({"ShowArrow 0 2", "ShowArrow 0 1", "ShowArrow 0 2", "ShowArrow 0 3", "ShowArrow 0 1",
                              "ShowArrow 4 2"}));
    EXPECT_EQ(store->ArrowTag(A::ItemUp), 2);
}
