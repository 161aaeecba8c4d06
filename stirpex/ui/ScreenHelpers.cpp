/*
 * Counts nested requests for the wait cursor and caches one screen density check, both testing
 * first that the running application is a graphical one.
 */
#include "ScreenHelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace sx {

namespace {
int g_busyDepth = 0;
}

void BusyCursor(bool on)
{
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (on) {
        if (++g_busyDepth == 1 && gui)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (g_busyDepth > 0) {
        // An off with no matching on is dropped by the condition above, so the depth never goes
        // below zero.
        if (--g_busyDepth == 0 && gui)
            QGuiApplication::restoreOverrideCursor();
    }
}

bool IsLargeFonts()
{
    static const bool large = [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return false;
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen && qRound(screen->logicalDotsPerInchX()) == 120;
    }();
    return large;
}

} // namespace sx
