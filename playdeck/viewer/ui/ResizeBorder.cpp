/*
 * Turns mouse events of the window and its watched children into border resizing. The filter finds
 * the edges under the pointer and, on a left press there, lets the window system resize or starts
 * its own drag. While that drag runs, m_edges is non-empty and every move is worked out from the
 * geometry saved at the press.
 */
#include "ResizeBorder.h"

#include "WindowBorder.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

ResizeBorder::ResizeBorder(QWidget* window) : QObject(window), m_window(window)
{
    window->setMouseTracking(true);
    window->installEventFilter(this);
}

void ResizeBorder::Watch(QWidget* child)
{
    // Without tracking, moves arrive only while a button is held, and the sizing shape would not
    // show on hovering.
    child->setMouseTracking(true);
    child->installEventFilter(this);
}

bool ResizeBorder::Sizable() const
{
    return !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void ResizeBorder::ShowShape(Qt::Edges edges)
{
    if (edges != Qt::Edges()) {
        m_window->setCursor(WindowBorder::CursorFor(edges));
        m_shapeShown = true;
    } else if (m_shapeShown) {
        // Only a shape set here is taken back, so a cursor set elsewhere on the window stays.
        m_window->unsetCursor();
        m_shapeShown = false;
    }
}

bool ResizeBorder::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    auto* m = static_cast<QMouseEvent*>(event);
    const QPoint global = m->globalPosition().toPoint();

    if (m_edges != Qt::Edges()) {
        // A drag of the border is under way: it takes every mouse event.
        if (type == QEvent::MouseMove)
            m_window->setGeometry(
                WindowBorder::Resized(m_startGeometry, m_edges, global - m_grabGlobal, m_window->minimumSize()));
        else if (type == QEvent::MouseButtonRelease) {
            m_edges = {};
            ShowShape({});
        }
        return true;
    }
    if (!Sizable()) {
        ShowShape({});
        return false;
    }
    const QPoint at = widget == m_window ? m->position().toPoint() : widget->mapTo(m_window, m->position().toPoint());
    const Qt::Edges edges = WindowBorder::EdgesAt(m_window->size(), at);
    if (type == QEvent::MouseMove && m->buttons() == Qt::NoButton)
        ShowShape(edges);
    if (type != QEvent::MouseButtonPress || m->button() != Qt::LeftButton || edges == Qt::Edges())
        return false;
    if (QWindow* handle = m_window->windowHandle(); handle && handle->startSystemResize(edges))
        return true;
    // Reached when the system offers no resize. Global positions stay valid while the window
    // itself moves: a grab at x 500 and a pointer at 520 give an offset of 20 from the start
    // geometry, not from the last step.
    m_edges = edges;
    m_grabGlobal = global;
    m_startGeometry = m_window->geometry();
    return true;
}
