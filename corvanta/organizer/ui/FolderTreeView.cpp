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

QString FolderTreeView::KeyAt(const QPoint& at) const
{
    return indexAt(at).data(FolderTreeModel::KeyRole).toString();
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
    QTreeView::mouseReleaseEvent(e);
    if (e->button() == Qt::RightButton && rightClick)
        rightClick(e->pos());
}

void FolderTreeView::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(QLatin1String(kRowsMimeType))) {
        e->acceptProposedAction();
        return;
    }
    e->ignore();
}

void FolderTreeView::dragMoveEvent(QDragMoveEvent* e)
{
    if (!e->mimeData()->hasFormat(QLatin1String(kRowsMimeType))) {
        e->ignore();
        return;
    }
    const QString key = KeyAt(e->position().toPoint());
    const bool takes = !key.isEmpty() && canTakeRows && canTakeRows(key);
    if (dropTarget)
        dropTarget(takes ? key : QString());
    if (takes)
        e->acceptProposedAction();
    else
        e->ignore();
}

void FolderTreeView::dragLeaveEvent(QDragLeaveEvent* e)
{
    if (dropTarget)
        dropTarget(QString());
    QTreeView::dragLeaveEvent(e);
}

void FolderTreeView::dropEvent(QDropEvent* e)
{
    const QString key = KeyAt(e->position().toPoint());
    if (dropTarget)
        dropTarget(QString());
    if (!e->mimeData()->hasFormat(QLatin1String(kRowsMimeType)) || key.isEmpty() || !canTakeRows
        || !canTakeRows(key)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    if (rowsDropped)
        rowsDropped(key, e->position().toPoint());
}

void FolderLabelDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && labelEdited)
        labelEdited(line->text());
}
