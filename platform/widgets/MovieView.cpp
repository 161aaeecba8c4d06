/*
 * Draws the current frame of a play control and passes mouse input back to it. The control's
 * PictureChanged signal triggers a repaint, and each paint asks the control for its frame, colour
 * and sizing mode afresh, so the view keeps no copy of them. Without a control the view is plain
 * black and mouse events get just the default handling.
 */
#include "MovieView.h"

#include "PlayControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QColor FromBgr(qint32 bgr)
{
    // The low byte is red, so 0x0000FF gives pure red.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int ButtonsOf(Qt::MouseButtons buttons)
{
    // Bit mask of the held buttons: left plus middle gives 1 + 4 = 5.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

int ShiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

MovieView::MovieView(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking Qt would send moves only while a button is down.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MovieView::SetControl(cv::PlayControl* control)
{
    // The old control must be cut off first, or its picture changes would go on repainting this
    // view.
    disconnect(m_pictureChanged);
    m_control = control;
    if (control)
        m_pictureChanged = connect(control, &cv::PlayControl::PictureChanged, this, [this] { update(); });
    update();
}

QRect MovieView::PictureRect() const
{
    if (!m_control)
        return QRect();
    const QImage frame = m_control->CurrentFrame();
    if (frame.isNull())
        return QRect();
    QSize size = frame.size();
    // Fitted fills the view keeping the shape; at its own size a picture
    // larger than the view is shrunk to fit.
    if (m_control->SizingMode() == cv::PlayControl::SizeFit
        || size.width() > width() || size.height() > height())
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    // A 640 x 480 frame fitted into a 320 x 320 view becomes 320 x 240 and starts at (0, 40).
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void MovieView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_control ? FromBgr(m_control->BackColor()) : QColor(Qt::black));
    if (!m_control)
        return;
    const QImage frame = m_control->CurrentFrame();
    if (frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), frame);
}

void MovieView::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged out of the view and released there is not a click.
    if (m_control && rect().contains(event->position().toPoint()))
        m_control->NotifyClick();
    QWidget::mouseReleaseEvent(event);
}

void MovieView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_control) {
        const QPoint at = event->position().toPoint();
        m_control->NotifyMouseMove(ButtonsOf(event->buttons()), ShiftOf(event->modifiers()), at.x(), at.y());
    }
    QWidget::mouseMoveEvent(event);
}
