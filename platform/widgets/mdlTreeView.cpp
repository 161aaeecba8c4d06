/*
 * Helpers for windows with a tree, list or grid: adding and finding tree nodes, moving folders,
 * and asking what is selected. AddNode and FindFolderByTitle catch standard exceptions and report
 * them, whereas MoveChildNodes throws to its caller. A move rebuilds the nodes instead of
 * relinking them: MoveBelow copies each child, recurses to empty the child into its copy, removes
 * the child and passes its key to the copy.
 */
#include "mdlTreeView.h"

#include "ErrorReport.h"
#include "Grid.h"
#include "RaisedError.h"
#include "TreeView.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace mdlTreeView {

namespace {

// Original and copy exist side by side during a move and keys must be unique, so the copy of "k5"
// is called "1abk5" until "k5" is removed.
const QString kMovePrefix = QStringLiteral("1ab");

// A RaisedError keeps its own number and description; other exceptions are reported as an invalid
// procedure call with their what() text.
void Report(const QString& procedure, const std::exception& e)
{
    if (auto* r = dynamic_cast<const cv::RaisedError*>(&e))
        cv::ReportError(procedure, int(r->number()), r->description());
    else
        cv::ReportError(procedure, cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
}

bool IsSelfOrBelow(const QTreeWidgetItem* node, const QTreeWidgetItem* ancestor)
{
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        if (n == ancestor)
            return true;
    return false;
}

void MoveBelow(cv::TreeView& tree, const QString& fromKey, const QString& toKey)
{
    QTreeWidgetItem* from = tree.Node(fromKey);
    QTreeWidgetItem* to = tree.Node(toKey);
    if (!from || !to)
        throw cv::RaisedError(35601, QStringLiteral("MoveChildNodes"), QStringLiteral("Element not found"));
    // Each round removes the first child, so the loop ends when none is left; copies are appended,
    // which keeps the children's order.
    while (from->childCount() > 0) {
        QTreeWidgetItem* child = from->child(0);
        const QString key = tree.Key(child);
        const QString copyKey = kMovePrefix + key;
        // The image numbers and the empty tag are provisional; the nested MoveBelow sets the real
        // ones in its last steps.
        AddNode(tree, toKey, cv::TreeView::Child, copyKey, child->text(0), 1, 0, QString());
        // AddNode reports a failure instead of throwing, so only this lookup shows whether the
        // copy exists.
        if (!tree.Node(copyKey))
            throw cv::RaisedError(
                35602, QStringLiteral("MoveChildNodes"), QStringLiteral("The folder could not be moved: ") + key);
        // The grandchildren must move first, because RemoveNode deletes everything below the
        // child. Removal in turn comes before SetKey, which refuses a key still in use.
        MoveBelow(tree, key, copyKey);
        tree.RemoveNode(key);
        tree.SetKey(tree.Node(copyKey), key);
    }
    // The target takes over the source's state but keeps its own caption. This holds for the
    // outermost target as well as for the copies.
    tree.SetExpanded(to, tree.Expanded(from));
    tree.SetNodeTag(to, tree.NodeTag(from));
    tree.SetImage(to, tree.Image(from));
    tree.SetSelectedImage(to, tree.SelectedImage(from));
}

} // namespace

void AddNode(cv::TreeView& tree, const QString& relative, int relationship, const QString& key, const QString& text,
    qint16 image, qint16 selectedImage, const QVariant& tag)
{
    // An empty or unknown relative is no error: the node becomes the last top-level one, whatever
    // the relationship.
    const bool placed = !relative.isEmpty() && tree.Node(relative);
    QTreeWidgetItem* node = nullptr;
    try {
        node = placed ? tree.AddNode(relative, relationship, key, text, image, selectedImage)
                      : tree.AddNode(QString(), cv::TreeView::Last, key, text, image, selectedImage);
    } catch (const std::exception& e) {
        Report(QStringLiteral("AddNode"), e);
        return;
    }
    tree.SetNodeTag(node, tag);
}

QString FindFolderByTitle(cv::TreeView& tree, const QString& title)
{
    try {
        const QString wanted = title.toUpper();
        // Searches in the order nodes were added, ignoring case, so the earliest added of several
        // equal titles wins. No match gives an empty string.
        for (int i = 1; i <= tree.NodeCount(); ++i) {
            QTreeWidgetItem* n = tree.NodeAt(i);
            if (n->text(0).toUpper() == wanted)
                return tree.Key(n);
        }
    } catch (const std::exception& e) {
        Report(QStringLiteral("FindFolderByTitle"), e);
    }
    return QString();
}

void MoveChildNodes(cv::TreeView& tree, const QString& fromKey, const QString& toKey)
{
    QTreeWidgetItem* from = tree.Node(fromKey);
    QTreeWidgetItem* to = tree.Node(toKey);
    if (!from || !to)
        throw cv::RaisedError(35601, QStringLiteral("MoveChildNodes"), QStringLiteral("Element not found"));
    // Under itself the move would never end: every copy would gain children
    // to copy again.
    if (IsSelfOrBelow(to, from))
        throw cv::RaisedError(cv::ErrInvalidProcedureCall, QStringLiteral("MoveChildNodes"),
            QStringLiteral("A folder cannot be moved into itself or into one of its own folders."));
    MoveBelow(tree, fromKey, toKey);
}

bool IsNodeBelow(cv::TreeView& tree, const QString& nodeKey, const QString& ancestorKey)
{
    const QTreeWidgetItem* n = tree.Node(nodeKey);
    if (!n)
        return false;
    // The walk starts at the parent, so a node does not count as below itself, unlike in
    // IsSelfOrBelow.
    for (const QTreeWidgetItem* p = n->parent(); p; p = p->parent())
        if (tree.Key(p) == ancestorKey)
            return true;
    return false;
}

bool IsTopLevelNode(cv::TreeView& tree, const QString& nodeKey)
{
    // The text "(none)" asks about the selected node. An unknown key or a missing selection also
    // answers true.
    const QTreeWidgetItem* n = nodeKey == QLatin1String("(none)") ? tree.SelectedItem() : tree.Node(nodeKey);
    return !n || !n->parent();
}

QTreeWidgetItem* GetFirstRootNode(cv::TreeView& tree)
{
    // The first top-level node, also when the first node added is no longer
    // one.
    return tree.topLevelItemCount() > 0 ? tree.topLevelItem(0) : nullptr;
}

bool TreeHasSelection(cv::TreeView& tree)
{
    return tree.SelectedItem() != nullptr;
}

bool ListHasSelection(QWidget* control)
{
    if (!control || !control->isEnabled())
        return false;
    if (auto* tree = qobject_cast<cv::TreeView*>(control))
        return tree->SelectedItem() != nullptr;
    auto* view = qobject_cast<QAbstractItemView*>(control);
    return view && view->selectionModel() && view->selectionModel()->hasSelection();
}

bool GridHasCurrentCell(cv::Grid& grid)
{
    return grid.CurRow() > 0 && grid.CurCol() > 0;
}

bool IsSingleRowSelected(cv::Grid& grid)
{
    int count = 0;
    // Column 1 stands for the whole row; no selected row and several selected rows both give
    // false.
    for (int r = 1; r <= grid.RowCount(); ++r)
        if (grid.CellSelected(r, 1))
            ++count;
    return count == 1;
}

void RenumberSortColumn(cv::Grid& grid)
{
    if (grid.RowCount() == 0)
        return;
    const int col = grid.ColIndex(QStringLiteral("Sort"));
    // Writes 1, 2, 3 and so on from the top row down, so the column records the present row order.
    for (int r = 1; r <= grid.RowCount(); ++r)
        grid.SetCellValue(r, col, r);
}

} // namespace mdlTreeView
