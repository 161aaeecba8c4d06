#pragma once

#include <QString>
#include <QVariant>

class QTreeWidgetItem;
class QWidget;

namespace cv {
class Grid;
class TreeView;
} // namespace cv

// The small operations that the windows with a folder tree and item grids
// share.
namespace mdlTreeView {

// Adds a node; a relative that is not in the tree gives a top-level node.
// Failures (a duplicate key) are reported under "AddNode" and add nothing.
void AddNode(cv::TreeView& tree, const QString& relative, int relationship, const QString& key, const QString& text,
    qint16 image, qint16 selectedImage, const QVariant& tag);

// The key of the first node in collection order whose text equals title
// without regard to case, or an empty text.
QString FindFolderByTitle(cv::TreeView& tree, const QString& title);

// Moves every descendant of the from-node under the to-node (as its last
// children, in order, keeping keys, texts, tags, images and expanded flags),
// then gives the to-node the from-node's expanded flag, tag and images.
// Moving a node under itself or one of its own descendants is refused with
// cv::RaisedError; nothing is changed then.
void MoveChildNodes(cv::TreeView& tree, const QString& fromKey, const QString& toKey);

bool IsNodeBelow(cv::TreeView& tree, const QString& nodeKey, const QString& ancestorKey);
// "(none)" asks about the selected node; no such node counts as top-level.
bool IsTopLevelNode(cv::TreeView& tree, const QString& nodeKey);
QTreeWidgetItem* GetFirstRootNode(cv::TreeView& tree);
bool TreeHasSelection(cv::TreeView& tree);
// For any list, tree or grid control: enabled and with a selected item.
bool ListHasSelection(QWidget* control);
bool GridHasCurrentCell(cv::Grid& grid);
// Exactly one row whose first cell is selected.
bool IsSingleRowSelected(cv::Grid& grid);
// Writes 1, 2, ... into the "Sort" column, top to bottom.
void RenumberSortColumn(cv::Grid& grid);

} // namespace mdlTreeView
