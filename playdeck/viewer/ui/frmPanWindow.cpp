/*
 * Shows a picture with a red frame that the user can drag. The owner supplies both; a press inside
 * the frame starts a drag, each move keeps the frame within the picture and reports it through
 * OnDrag, and the release calls OnRelease.
 */
#include "frmPanWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

frmPanWindow::frmPanWindow(QWidget* parent)
        : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPanWindow"));
    setWindowTitle(QStringLiteral("Pan Window"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
}

void frmPanWindow::SetPicture(const QImage& overview)
{
    m_picture = overview;
    setFixedSize(std::max(overview.width(), 1), std::max(overview.height(), 1));
    move(0, 0);
    update();
}

void frmPanWindow::SetViewRect(const QRect& rect, bool visible)
{
    m_rect = rect;
    m_rectShown = visible;
    update();
}

void frmPanWindow::Unload()
{
    // The close event is handled inside close(), so the flag tells closeEvent that the program
    // closed the window and OnClosedByUser stays quiet.
    m_unloading = true;
    close();
    m_unloading = false;
}

void frmPanWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, m_picture);
    if (m_rectShown) {
        p.setPen(QColor(192, 0, 0));
        // The outline drawn by drawRect reaches one pixel past the given width and height, hence
        // the -1: a frame at 10, 40 wide, fills columns 10 to 49.
        p.drawRect(m_rect.adjusted(0, 0, -1, -1));
    }
}

void frmPanWindow::mousePressEvent(QMouseEvent* event)
{
    // Only the rectangle can be dragged, and only while it shows.
    if (!m_rectShown || !m_rect.contains(event->position().toPoint()) || m_picture.isNull())
        return;
    m_dragging = true;
    m_grab = event->position().toPoint();
    m_grabTopLeft = m_rect.topLeft();
}

void frmPanWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_rectShown && m_rect.contains(event->position().toPoint()))
        setCursor(Qt::SizeAllCursor);
    else if (!m_dragging)
        unsetCursor();
    if (!m_dragging)
        return;
    // The position is worked out from the press point, not the last move, so clamping adds no
    // drift. On a picture 200 wide, a frame 50 wide dragged to 180 stops at 150.
    QRect moved = m_rect;
    moved.moveTopLeft(m_grabTopLeft + event->position().toPoint() - m_grab);
    // Inside the picture: left and top first, then right and bottom, so a
    // rectangle larger than the picture ends left of or above it.
    if (moved.left() < 0)
        moved.moveLeft(0);
    if (moved.top() < 0)
        moved.moveTop(0);
    if (moved.left() + moved.width() > m_picture.width())
        moved.moveLeft(m_picture.width() - moved.width());
    if (moved.top() + moved.height() > m_picture.height())
        moved.moveTop(m_picture.height() - moved.height());
    m_rect = moved;
    update();
    if (OnDrag)
        OnDrag(moved);
}

void frmPanWindow::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (OnRelease)
        OnRelease();
}

void frmPanWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (!m_unloading && OnClosedByUser)
        OnClosedByUser();
}
