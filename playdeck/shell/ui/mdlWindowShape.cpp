/*
 * Cuts a window to a rounded rectangle or lifts the cut. The mask is fixed at the size measured
 * here, so a resized window needs another call.
 */
#include "mdlWindowShape.h"

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

namespace mdlWindowShape {

void SetWindowShape(QWidget* window, int shape)
{
    if (!window)
        return;
    if (shape != 1) {
        window->clearMask();
        return;
    }
    const int w = window->frameGeometry().width();
    const int h = window->frameGeometry().height();
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w, h), 25, 25);
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace mdlWindowShape
