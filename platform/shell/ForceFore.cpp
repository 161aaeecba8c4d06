/*
 * Shows, raises and activates the top-level window around a widget, unless it is already active.
 */
#include "ForceFore.h"

#include <QWidget>

namespace ForceFore {

bool ForceForeground(QWidget* window)
{
    if (!window)
        return false;
    QWidget* top = window->window();
    if (top->isActiveWindow() && top->isVisible() && !top->isMinimized())
        return true;
    // Clears just the minimised bit, so a maximised window stays maximised.
    if (top->isMinimized())
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    top->show();
    top->raise();
    top->activateWindow();
    return top->isVisible() && !top->isMinimized();
}

} // namespace ForceFore
