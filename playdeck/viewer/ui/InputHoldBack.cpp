/*
 * Filters mouse button, key and wheel events for the whole application while it lives, and its
 * destructor posts the clones it kept for widgets.
 */
#include "InputHoldBack.h"

#include <QCoreApplication>
#include <QEvent>

InputHoldBack::InputHoldBack()
{
    qApp->installEventFilter(this);
}

InputHoldBack::~InputHoldBack()
{
    qApp->removeEventFilter(this);
    // The event queue deletes what is posted, hence release(); a receiver destroyed meanwhile
    // reads as null.
    for (auto& [receiver, event] : m_held)
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
}

bool InputHoldBack::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        if (watched->isWidgetType())
            m_held.emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
        return true;
    default:
        return false;
    }
}
