/*
 * Renders a small folder tree into an image and reads pixels back, to check that the highlight
 * flags on its nodes reach the screen through FolderTreeModel.
 */
#include "FolderTree.h"
#include "FolderTreeModel.h"
#include "TestEnvironment.h"

#include <QTreeView>

#include <gtest/gtest.h>

// The tree paints the drop target and the folders a deletion asks about in
// their own colours.
TEST(TreeColoursTest, TheDropTargetAndTheFoldersToDeleteShowTheirColours)
{
    FolderTree tree;
    FolderNode* attic = tree.AddNode({}, FolderTree::Relation::TopLevel, "FILES00000001", "Attic", 1, 2, {});
    FolderNode* cellar = tree.AddNode("FILES00000001", FolderTree::Relation::Child, "FILES00000003", "Cellar", 1, 2, {});
    FolderNode* barn = tree.AddNode({}, FolderTree::Relation::TopLevel, "FILES00000002", "Barn", 1, 2, {});
    attic->DeleteHighlight = true;
    cellar->DeleteHighlight = true;
    barn->DropHighlight = true;
    FolderTreeModel model(tree);
    QTreeView view;
    view.setModel(&model);
    // Cellar lies inside Attic; with Attic collapsed it would have no rectangle to sample.
    view.expandAll();
    view.resize(220, 120);
    view.show();
    const QImage shot = view.viewport()->grab().toImage();
    shot.save(cv::testing::MakeTempDir("tree-colours") + "/tree.png");
    auto colourAt = [&](const FolderNode* node) {
        // visualRect gives viewport coordinates, which is why the viewport was grabbed and not the
        // whole view. Two pixels in from the right edge, at half height, is past these short
        // names, so the row's background is read and not a letter.
        const QRect r = view.visualRect(model.IndexOf(node));
        return QColor(shot.pixel(r.right() - 2, r.center().y()));
    };
    EXPECT_EQ(colourAt(attic), QColor(210, 74, 74));
    EXPECT_EQ(colourAt(cellar), QColor(210, 74, 74));
    EXPECT_EQ(colourAt(barn), QColor(192, 207, 207));
    EXPECT_EQ(model.data(model.IndexOf(attic), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
}
