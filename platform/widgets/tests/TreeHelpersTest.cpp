/*
 * Checks the helpers that add, move, find and question nodes in a keyed tree widget. Most tests
 * start from one small family of seven nodes and compare each node's key, text, tag, images and
 * expanded state with the constants that built it. Errors come out in two ways: a duplicate key
 * goes to the installed error reporter, while a forbidden move throws. Where a test needs to see
 * reports, it creates a recorder before calling the helpers.
 */
#include "ErrorReport.h"
#include "RaisedError.h"
#include "TreeView.h"
#include "mdlTreeView.h"

#include <gtest/gtest.h>

namespace {

// Collects reported errors for as long as it lives. The reporter is global and its lambda holds
// this object's address, so the recorder must stay in place, and the destructor has to put an
// empty reporter back before the lists go away. Entry i of procedures and entry i of silent belong
// to the same report.
class ErrorRecorder {
public:
    ErrorRecorder()
    {
        cv::SetErrorReporter([this](const cv::ErrorReport& r) {
            procedures.append(r.procedure);
            silent.append(r.silent);
        });
    }
    ~ErrorRecorder() { cv::SetErrorReporter({}); }
    QStringList procedures;
    QList<bool> silent;
};

struct NodeLook {
    QString key, text, tag;
    int image, selectedImage;
    bool expanded;
};

// The expanded flag is set while the node has no children yet. kB2 never gets any, so the tree has
// to remember the flag for a leaf too.
void Add(cv::TreeView& tree, const QString& relative, const NodeLook& n)
{
    mdlTreeView::AddNode(
        tree, relative, cv::TreeView::Child, n.key, n.text, qint16(n.image), qint16(n.selectedImage), n.tag);
    tree.SetExpanded(tree.Node(n.key), n.expanded);
}

NodeLook LookOf(cv::TreeView& tree, QTreeWidgetItem* n)
{
    return {
        tree.Key(n), n->text(0), tree.NodeTag(n).toString(), tree.Image(n), tree.SelectedImage(n), tree.Expanded(n)};
}

// The assertion for a missing node leaves just this helper, before LookOf would use the null
// pointer; the calling test runs on. The key is printed because the helper's own line does not
// tell which node failed.
void ExpectLook(cv::TreeView& tree, QTreeWidgetItem* n, const NodeLook& want)
{
    ASSERT_NE(n, nullptr) << want.key.toStdString();
    const NodeLook got = LookOf(tree, n);
    EXPECT_EQ(got.key, want.key);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.tag, want.tag);
    EXPECT_EQ(got.image, want.image) << want.key.toStdString();
    EXPECT_EQ(got.selectedImage, want.selectedImage) << want.key.toStdString();
    EXPECT_EQ(got.expanded, want.expanded) << want.key.toStdString();
}

// kFrom and kTo differ in every field, so a copied attribute cannot be mistaken for one that was
// there before. Among the five nodes to be moved no two share a text, tag or image number, which
// exposes swapped nodes.
const NodeLook kFrom {"FILES00000001", "Family", "from-tag", 3, 4, true};
const NodeLook kTo {"FILES00000009", "Archive", "to-tag", 1, 2, false};
const NodeLook kA {"FILES00000002", "Weddings", "a", 2, 5, false};
const NodeLook kB {"FILES00000003", "Holidays", "b", 3, 6, true};
const NodeLook kB1 {"FILES00000004", "Lake 1987", "b1", 4, 7, false};
const NodeLook kB2 {"FILES00000005", "Lake 1988", "b2", 5, 8, true};
const NodeLook kC {"FILES00000006", "Letters", "c", 6, 9, false};

// Builds kFrom with children kA, kB and kC, kB with children kB1 and kB2, and kTo beside kFrom.
// Parents must be added before their children, since an unknown relative makes a top-level node.
// kFrom goes in first, which the first-root test relies on.
void BuildFamily(cv::TreeView& tree)
{
    Add(tree, QString(), kFrom);
    Add(tree, kFrom.key, kA);
    Add(tree, kFrom.key, kB);
    Add(tree, kB.key, kB1);
    Add(tree, kB.key, kB2);
    Add(tree, kFrom.key, kC);
    Add(tree, QString(), kTo);
}

TEST(MoveChildNodes, AFiveNodeSubtreeArrivesWhole)
{
    ErrorRecorder errors;
    cv::TreeView tree;
    BuildFamily(tree);
    mdlTreeView::MoveChildNodes(tree, kFrom.key, kTo.key);
    EXPECT_TRUE(errors.procedures.isEmpty());

    QTreeWidgetItem* to = tree.Node(kTo.key);
    // The child counts are asserted before the children are used, because child() returns null for
    // an index out of range.
    ASSERT_EQ(to->childCount(), 3);
    ExpectLook(tree, to->child(0), kA);
    ExpectLook(tree, to->child(1), kB);
    ExpectLook(tree, to->child(2), kC);
    ASSERT_EQ(to->child(1)->childCount(), 2);
    ExpectLook(tree, to->child(1)->child(0), kB1);
    ExpectLook(tree, to->child(1)->child(1), kB2);
    // The to-node takes the from-node's attributes; the from-node stays, empty.
    ExpectLook(tree, to, {kTo.key, kTo.text, kFrom.tag, kFrom.image, kFrom.selectedImage, kFrom.expanded});
    EXPECT_EQ(tree.Node(kFrom.key)->childCount(), 0);
    // Five moved nodes plus kFrom and kTo make 7, so nothing was lost or left behind twice.
    EXPECT_EQ(tree.NodeCount(), 7);
    for (const NodeLook* n : {&kA, &kB, &kB1, &kB2, &kC}) {
        // Each moved node must answer to its own key, with no node left under that key prefixed by
        // "1ab".
        EXPECT_EQ(tree.Node(QStringLiteral("1ab") + n->key), nullptr);
        EXPECT_TRUE(mdlTreeView::IsNodeBelow(tree, n->key, kTo.key));
    }
}

TEST(MoveChildNodes, FromANodeWithoutChildrenOnlyCopiesItsAttributes)
{
    cv::TreeView tree;
    BuildFamily(tree);
    mdlTreeView::MoveChildNodes(tree, kC.key, kTo.key);
    EXPECT_EQ(tree.Node(kTo.key)->childCount(), 0);
    // kTo keeps its key and text but goes from images 1 and 2 to kC's 6 and 9, and takes the tag
    // "c".
    ExpectLook(tree, tree.Node(kTo.key), {kTo.key, kTo.text, kC.tag, kC.image, kC.selectedImage, kC.expanded});
    ExpectLook(tree, tree.Node(kC.key), kC);
}

TEST(MoveChildNodes, IntoItselfOrItsOwnFolderIsRefused)
{
    cv::TreeView tree;
    BuildFamily(tree);
    // The three targets are the node itself, a child and a grandchild, so the check has to cover
    // any depth tried here. The unchanged count and the target's unchanged look show that the
    // refusal comes before attributes are copied or nodes moved.
    for (const NodeLook* into : {&kFrom, &kB, &kB2}) {
        EXPECT_THROW(mdlTreeView::MoveChildNodes(tree, kFrom.key, into->key), cv::RaisedError);
        EXPECT_EQ(tree.NodeCount(), 7);
        EXPECT_EQ(tree.Node(kFrom.key)->childCount(), 3);
        ExpectLook(tree, tree.Node(into->key), *into);
    }
    // Moving a folder's contents up to its parent's level is fine.
    mdlTreeView::MoveChildNodes(tree, kB.key, kFrom.key);
    // kA, kB and kC are joined by kB1 and kB2, which makes 5; the emptied kB stays where it was.
    EXPECT_EQ(tree.Node(kFrom.key)->childCount(), 5);
}

TEST(AddNode, UnknownRelativeGivesATopLevelNodeAndADuplicateIsReported)
{
    ErrorRecorder errors;
    cv::TreeView tree;
    mdlTreeView::AddNode(tree, QStringLiteral("FILES00000077"), cv::TreeView::Child, QStringLiteral("K1"),
        QStringLiteral("Pictures"), 1, 0, QStringLiteral("t"));
    ASSERT_NE(tree.Node(QStringLiteral("K1")), nullptr);
    EXPECT_EQ(tree.Node(QStringLiteral("K1"))->parent(), nullptr);
    EXPECT_EQ(tree.NodeTag(tree.Node(QStringLiteral("K1"))).toString(), QStringLiteral("t"));
    EXPECT_TRUE(errors.procedures.isEmpty());

    mdlTreeView::AddNode(
        tree, QString(), cv::TreeView::Child, QStringLiteral("K1"), QStringLiteral("Again"), 1, 0, QString());
    // The duplicate is reported once, not thrown, and not marked silent. The first node keeps its
    // text and no second one appears.
    EXPECT_EQ(errors.procedures, QStringList({"AddNode"}));
    EXPECT_EQ(errors.silent, QList<bool>({false}));
    EXPECT_EQ(tree.NodeCount(), 1);
    EXPECT_EQ(tree.Node(QStringLiteral("K1"))->text(0), QStringLiteral("Pictures"));
}

// Both siblings are placed relative to b, with c added before a, so the order A, B, C comes from
// the relationships and not from the order of the calls.
TEST(AddNode, RelationshipsPlaceTheNode)
{
    cv::TreeView tree;
    mdlTreeView::AddNode(tree, QString(), 0, QStringLiteral("b"), QStringLiteral("B"), 0, 0, {});
    mdlTreeView::AddNode(
        tree, QStringLiteral("b"), cv::TreeView::Next, QStringLiteral("c"), QStringLiteral("C"), 0, 0, {});
    mdlTreeView::AddNode(
        tree, QStringLiteral("b"), cv::TreeView::Previous, QStringLiteral("a"), QStringLiteral("A"), 0, 0, {});
    mdlTreeView::AddNode(
        tree, QStringLiteral("b"), cv::TreeView::Child, QStringLiteral("b1"), QStringLiteral("B1"), 0, 0, {});
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("A"));
    EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("B"));
    EXPECT_EQ(tree.topLevelItem(2)->text(0), QStringLiteral("C"));
    EXPECT_EQ(tree.Node(QStringLiteral("b1"))->parent(), tree.Node(QStringLiteral("b")));
}

TEST(FindFolderByTitle, IgnoresCaseAndTakesTheFirstInTheCollection)
{
    cv::TreeView tree;
    mdlTreeView::AddNode(tree, QString(), 0, QStringLiteral("k1"), QStringLiteral("Pictures"), 0, 0, {});
    mdlTreeView::AddNode(tree, QStringLiteral("k1"), cv::TreeView::Child, QStringLiteral("k2"),
        QStringLiteral("Slideshow Music"), 0, 0, {});
    // k3 lands above k1, so a walk from the top of the tree would meet it before k2. The expected
    // k2 shows that the search follows the order in which nodes were added.
    mdlTreeView::AddNode(tree, QStringLiteral("k1"), cv::TreeView::Previous, QStringLiteral("k3"),
        QStringLiteral("Slideshow Music"), 0, 0, {});
    EXPECT_EQ(mdlTreeView::FindFolderByTitle(tree, QStringLiteral("slideshow music")), QStringLiteral("k2"));
    EXPECT_EQ(mdlTreeView::FindFolderByTitle(tree, QStringLiteral("Letters")), QString());
}

TEST(TreeQuestions, BelowTopLevelFirstRootAndSelection)
{
    cv::TreeView tree;
    EXPECT_EQ(mdlTreeView::GetFirstRootNode(tree), nullptr);
    EXPECT_TRUE(mdlTreeView::IsTopLevelNode(tree, QStringLiteral("(none)")));
    EXPECT_FALSE(mdlTreeView::TreeHasSelection(tree));
    BuildFamily(tree);
    EXPECT_TRUE(mdlTreeView::IsNodeBelow(tree, kB1.key, kFrom.key));
    EXPECT_TRUE(mdlTreeView::IsNodeBelow(tree, kB1.key, kB.key));
    // A node does not count as below itself, which is why a move into itself needs its own check
    // besides this question.
    EXPECT_FALSE(mdlTreeView::IsNodeBelow(tree, kB.key, kB.key));
    EXPECT_FALSE(mdlTreeView::IsNodeBelow(tree, kFrom.key, kTo.key));
    EXPECT_FALSE(mdlTreeView::IsNodeBelow(tree, QStringLiteral("nothing"), kFrom.key));
    EXPECT_TRUE(mdlTreeView::IsTopLevelNode(tree, kTo.key));
    EXPECT_FALSE(mdlTreeView::IsTopLevelNode(tree, kB.key));
    EXPECT_TRUE(mdlTreeView::IsTopLevelNode(tree, QStringLiteral("nothing")));
    tree.SetSelectedItem(tree.Node(kB.key));
    EXPECT_TRUE(mdlTreeView::TreeHasSelection(tree));
    // The answer for "(none)" depends on the selection: true on the empty tree, false now that the
    // child node kB is selected. The unknown key "nothing" gave true above.
    EXPECT_FALSE(mdlTreeView::IsTopLevelNode(tree, QStringLiteral("(none)")));
    EXPECT_TRUE(mdlTreeView::ListHasSelection(&tree));
    tree.setEnabled(false);
    // A disabled list counts as having no selection, and so does a null pointer.
    EXPECT_FALSE(mdlTreeView::ListHasSelection(&tree));
    EXPECT_FALSE(mdlTreeView::ListHasSelection(nullptr));

    EXPECT_EQ(mdlTreeView::GetFirstRootNode(tree), tree.Node(kFrom.key));
    // The first node added is gone and node 1 is now a child: still the
    // first top-level node.
    tree.RemoveNode(kFrom.key);
    tree.AddNode(kTo.key, cv::TreeView::Child, QStringLiteral("x"), QStringLiteral("X"));
    // y is added after kTo but placed before it, so the expected result depends on position among
    // the top-level nodes, not on age.
    tree.AddNode(kTo.key, cv::TreeView::Previous, QStringLiteral("y"), QStringLiteral("Y"));
    EXPECT_EQ(mdlTreeView::GetFirstRootNode(tree), tree.Node(QStringLiteral("y")));
}

} // namespace
