/*
 * Pushes one wait cursor per object on Qt's override-cursor stack and pops it at most once, so
 * nested objects undo only their own push.
 */
#include "BusyPointer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace cv {

namespace {
bool HasWindows()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

BusyPointer::BusyPointer()
{
    Busy();
}

BusyPointer::~BusyPointer()
{
    Restore();
}

void BusyPointer::Busy()
{
    // Without a QGuiApplication m_busy stays false, so Restore pops nothing.
    if (m_busy || !HasWindows())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_busy = true;
}

void BusyPointer::Restore()
{
    if (!m_busy)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_busy = false;
}

} // namespace cv
