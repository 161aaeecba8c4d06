/*
 * Keeps a pixmap that grows to fit the pictures copied into it, and paints from it. Width and
 * height grow one at a time through CreateBuffer, and each painting or copying method first checks
 * that a buffer exists.
 */
#include "pcMemDC.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

void pcMemDC::CreateFromPicture(const QPixmap& picture)
{
    if (picture.isNull())
        return;
    // On an empty object, a picture of 64 by 48 first only records the width 64; SetHeight then
    // creates the 64 by 48 buffer. A smaller picture leaves the size alone, and old pixels stay
    // around it.
    SetWidth(picture.width());
    SetHeight(picture.height());
    CopyIn(picture);
}

void pcMemDC::CreateFromHBitmap(const QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    SetWidth(bitmap.width());
    SetHeight(bitmap.height());
    CopyIn(QPixmap::fromImage(bitmap));
}

void pcMemDC::CopyIn(const QPixmap& pixmap)
{
    if (m_buffer.isNull())
        return;
    QPainter p(&m_buffer);
    // Replaces the pixels instead of blending them with what the buffer held before.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(0, 0, pixmap);
}

void pcMemDC::PaintPicture(
    QPainter& target, int left, int top, int width, int height, int sourceLeft, int sourceTop, int rasterOp) const
{
    if (m_buffer.isNull())
        return;
    const int w = width < 0 ? m_width : width;
    const int h = height < 0 ? m_height : height;
    // The caller's painter gets its own composition mode back at the end.
    target.save();
    switch (rasterOp) {
    case SRCPAINT:
        target.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case SRCAND:
        target.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case SRCINVERT:
        target.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    default:
        target.setCompositionMode(QPainter::CompositionMode_Source);
        break;
    }
    target.drawPixmap(left, top, m_buffer, sourceLeft, sourceTop, w, h);
    target.restore();
}

QPixmap pcMemDC::Picture(int left, int top, int width, int height) const
{
    if (m_buffer.isNull())
        return QPixmap();
    const int w = width < 0 ? m_width : width;
    const int h = height < 0 ? m_height : height;
    if (w <= 0 || h <= 0)
        return QPixmap();
    QPixmap copy(w, h);
    // Parts of the rectangle that lie outside the buffer stay black.
    copy.fill(Qt::black);
    QPainter p(&copy);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawPixmap(0, 0, m_buffer, left, top, w, h);
    return copy;
}

QPaintDevice* pcMemDC::hdc()
{
    // This points at the member itself, so end any painter on it before the buffer grows.
    return m_buffer.isNull() ? nullptr : &m_buffer;
}

void pcMemDC::SetWidth(int width)
{
    if (width > m_width)
        CreateBuffer(width, m_height);
}

void pcMemDC::SetHeight(int height)
{
    if (height > m_height)
        CreateBuffer(m_width, height);
}

void pcMemDC::CreateBuffer(int width, int height)
{
    // The sizes are passed by value, so clearing the members here does not lose them.
    FreeBuffer();
    if (width <= 0 || height <= 0) {
        // Nothing to hold yet, but the size asked for is remembered so the
        // other side can grow it.
        m_width = std::max(width, 0);
        m_height = std::max(height, 0);
        return;
    }
    m_buffer = QPixmap(width, height);
    if (m_buffer.isNull()) {
        // A failed allocation leaves the size at zero, in step with the missing buffer.
        FreeBuffer();
        return;
    }
    m_buffer.fill(Qt::black);
    m_width = width;
    m_height = height;
}

void pcMemDC::FreeBuffer()
{
    m_buffer = QPixmap();
    m_width = 0;
    m_height = 0;
}
