/*
 * Drives the two Qt models from behind: changes go into ItemList or FolderTree, and the results
 * are read back through the model's index, data and signals. An item model tester is attached to
 * each model in warning mode, so a breach of the Qt model rules is logged and does not by itself
 * fail the test.
 */
#include "FolderTree.h"
#include "FolderTreeModel.h"
#include "ItemList.h"
#include "ItemListModel.h"
#include "RowThumbnails.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(ModelsTest, TheItemModelHearsOfABatchOnceAndShowsTheListsOwnCells)
{
    ItemList list;
    RowThumbnails thumbs;
    ItemListModel model(list, thumbs);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    list.SetRedraw(false);
    for (int i = 0; i < 100; ++i)
        list.SetCell(list.AddRow(), ItemList::colTitle, QString("T%1").arg(i));
    EXPECT_EQ(model.rowCount(), 0) << "nothing shows while repainting is stopped";
    list.SetRedraw(true);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(model.rowCount(), 100);
    // List rows and columns count from 1, model indexes from 0: the hundredth row, filled when i
    // was 99, is model row 99, and column constants lose one.
    EXPECT_EQ(model.data(model.index(99, ItemList::colTitle - 1)).toString(), "T99");
    EXPECT_EQ(model.headerData(ItemList::colThumb - 1, Qt::Horizontal).toString(), "Thumbnail");

    list.SetRowTag(1, thumbs.Append("/nowhere.jpg"));
    EXPECT_TRUE(model.data(model.index(0, ItemList::colThumb - 1), Qt::DecorationRole).value<QImage>().isNull());
    list.SetRowHeight(1, ItemList::ThumbnailRowHeight);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::SizeHintRole).toSize().height(), 71);

    list.SetRedraw(false);
    list.Clear();
    list.AddRow();
    list.SetRedraw(true);
    // Clear and AddRow fall in one batch, so the model reports a single reset instead of separate
    // removals and insertions.
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(ModelsTest, TheTreeModelFollowsMovesOfTheNodes)
{
    FolderTree tree;
    FolderTreeModel model(tree);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    tree.AddNode({}, FolderTree::Relation::TopLevel, "FILES00000001", "A", 1, 2, {});
    tree.AddNode({}, FolderTree::Relation::TopLevel, "FILES00000002", "B", 3, 4, {});
    tree.AddNode("FILES00000002", FolderTree::Relation::Child, "FILES00000003", "B1", 1, 2, {});
    EXPECT_EQ(model.rowCount(), 2);
    const QModelIndex b = model.index(1, 0);
    EXPECT_EQ(model.data(b).toString(), "B");
    EXPECT_EQ(model.data(b, FolderTreeModel::SelectedImageRole).toInt(), 4);
    EXPECT_EQ(model.rowCount(b), 1);
    EXPECT_EQ(model.parent(model.index(0, 0, b)), b);

    tree.MoveChildNodes("FILES00000002", "FILES00000001");
    // Indexes are fetched anew, because a QModelIndex taken before a structural change, such as b
    // above, must not be relied on afterwards.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 1);
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 0);
    EXPECT_EQ(FolderTreeModel::NodeAt(model.index(0, 0, model.index(0, 0)))->Key, "FILES00000003");
    tree.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}
