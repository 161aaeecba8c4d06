/*
 * Maps a control's own origin to screen coordinates, with 0 standing for no control.
 */
#include "mdlKNVLScreen.h"

#include <QWidget>

namespace mdlKNVL {

int GetScreenX(const QWidget* control)
{
    return control ? control->mapToGlobal(QPoint(0, 0)).x() : 0;
}

int GetScreenY(const QWidget* control)
{
    return control ? control->mapToGlobal(QPoint(0, 0)).y() : 0;
}

} // namespace mdlKNVL
