/*
 * Paints two small controls and turns a left-button release inside them into a clicked signal. The
 * button follows its own hover state through enter and leave events, while the glyph only reports
 * moves and keeps the colour its owner sets. State changes ask for a repaint, and painting reads
 * nothing but that state.
 */
#include "ViewerControls.h"

#include <QMouseEvent>
#include <QPainter>

DarkButton::DarkButton(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void DarkButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool on = isEnabled();
    p.fillRect(rect(), Qt::black);
    p.setPen(on ? QColor(255, 255, 255) : QColor(128, 128, 128));
    p.setBrush(m_hover && on ? QColor(0x60, 0x60, 0x60) : QColor(0x30, 0x30, 0x30));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is shrunk
    // to stay inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void DarkButton::enterEvent(QEnterEvent*)
{
    m_hover = true;
    update();
}

void DarkButton::leaveEvent(QEvent*)
{
    m_hover = false;
    update();
}

void DarkButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the button before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

WindowGlyph::WindowGlyph(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // Needed for hovered to be sent while no button is down.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void WindowGlyph::SetColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void WindowGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(m_color, 1));
    p.setBrush(Qt::NoBrush);
    const int s = 11; // the glyph's square, as the symbol font draws it at 11.25 points
    // Centres the glyph vertically: a height of 33 gives (33 - 11) / 2 = 11.
    const int top = (height() - s) / 2;
    switch (m_kind) {
    case Kind::Minimize:
        p.fillRect(QRect(2, top + s - 2, s - 2, 2), m_color);
        break;
    case Kind::Maximize:
        p.drawRect(QRect(1, top, s - 1, s - 1));
        p.drawLine(1, top + 1, s - 1, top + 1);
        break;
    case Kind::Close:
        p.drawRect(QRect(1, top, s - 1, s - 1));
        p.drawLine(3, top + 2, s - 2, top + s - 3);
        p.drawLine(s - 2, top + 2, 3, top + s - 3);
        break;
    }
}

void WindowGlyph::mouseMoveEvent(QMouseEvent*)
{
    Q_EMIT hovered();
}

void WindowGlyph::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
