/*
 * A picture label that works as a button, accepting mouse events so that they do not go on to its
 * parent.
 */
#include "SlideshowBarButton.h"

#include <QMouseEvent>

SlideshowBarButton::SlideshowBarButton(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void SlideshowBarButton::SetLook(const QPixmap& picture, int look)
{
    m_look = look;
    setPixmap(picture);
}

void SlideshowBarButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void SlideshowBarButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void SlideshowBarButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A press dragged off the label before release gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
