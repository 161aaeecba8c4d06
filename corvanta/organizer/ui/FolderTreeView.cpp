/*
 * Passes the tree's keys, right clicks, drags and finished label edits to callbacks set from
 * outside; an empty callback leaves the event to Qt, ignores it or drops it. A drag is taken on
 * entry once dragOver is set, and then judged again at each move.
 */
#include "FolderTreeView.h"

#include "FolderTreeModel.h"
#include "ItemGridView.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

FolderTreeView::FolderTreeView(QWidget* parent)
    : QTreeView(parent)
{
    header()->hide();
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FolderTreeView::keyPressEvent(QKeyEvent* e)
{
    if (keyDown && keyDown(e->key(), e->modifiers())) {
        e->accept();
        return;
    }
    QTreeView::keyPressEvent(e);
}

void FolderTreeView::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class finishes its own release handling before the callback runs.
    QTreeView::mouseReleaseEvent(e);
    if (e->button() == Qt::RightButton && rightClick)
        rightClick(e->pos());
}

void FolderTreeView::dragEnterEvent(QDragEnterEvent* e)
{
    // Whether it may land is asked as it moves over the folders.
    if (dragOver) {
        e->acceptProposedAction();
        return;
    }
    e->ignore();
}

void FolderTreeView::dragMoveEvent(QDragMoveEvent* e)
{
    if (dragOver && dragOver(e->mimeData(), e->position().toPoint()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void FolderTreeView::dragLeaveEvent(QDragLeaveEvent* e)
{
    if (dragLeft)
        dragLeft();
    QTreeView::dragLeaveEvent(e);
}

void FolderTreeView::dropEvent(QDropEvent* e)
{
    if (!dropped) {
        e->ignore();
        return;
    }
    // Accepted before the callback, which returns nothing and so cannot refuse the drop here.
    e->acceptProposedAction();
    dropped(e->mimeData(), e->position().toPoint());
}

// The model parameter stays unnamed because nothing is written to it; only a line edit's text is
// passed on.
void FolderLabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && labelEdited)
        labelEdited(line->text());
}
