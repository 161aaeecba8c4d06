/*
 * Gives the optional window calls a harmless default: the menu answers Cancel, the preview name is
 * empty, and the display calls do nothing. Only DoEvents does real work, running pending events
 * and then sleeping 10 milliseconds.
 */
#include "StoreHost.h"

#include <QCoreApplication>
#include <QThread>

StoreHost::MoveCopyChoice StoreHost::ShowMoveCopyMenu(const QPoint& at)
{
    Q_UNUSED(at)
    return MoveCopyChoice::Cancel;
}

void StoreHost::SetDragRowIcon(bool canDrop) { Q_UNUSED(canDrop) }

void StoreHost::SetGridColours(GridColours colours) { Q_UNUSED(colours) }

void StoreHost::SetTreeHideSelection(bool hide) { Q_UNUSED(hide) }

void StoreHost::DoEvents()
{
    QCoreApplication::processEvents();
    QThread::msleep(10);
}

QString StoreHost::PreviewFileName() { return QString(); }

void StoreHost::ShowThumb(const QString& fileName) { Q_UNUSED(fileName) }

void StoreHost::CurCellChange(int row, int col)
{
    Q_UNUSED(row)
    Q_UNUSED(col)
}
