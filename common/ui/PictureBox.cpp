/*
 * Paints a picture with a lasting drawing on top. Callers draw into the image from Surface() and
 * then call update() themselves, since handing it out schedules no repaint.
 */
#include "PictureBox.h"

#include <QPainter>

namespace cv {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { }

void PictureBox::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    if (m_autoSize && !picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    update();
}

void PictureBox::SetAutoSize(bool on)
{
    m_autoSize = on;
    setProperty("AutoSize", on);
    if (on && !m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
}

void PictureBox::SetBackColor(const QColor& c)
{
    m_backColor = c;
    update();
}

void PictureBox::SetBorder(bool on)
{
    m_border = on;
    update();
}

QImage& PictureBox::Surface()
{
    if (m_surface.size() != size()) {
        // At least one pixel each way, because an image of no size is null and cannot be painted
        // on.
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        if (!m_surface.isNull()) {
            QPainter p(&grown);
            // Source mode copies the old pixels with their transparency unchanged. If the box
            // shrank, whatever lies outside the new size is lost.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, m_surface);
        }
        m_surface = std::move(grown);
    }
    return m_surface;
}

void PictureBox::Cls()
{
    m_picture = QPixmap();
    if (!m_surface.isNull())
        m_surface.fill(Qt::transparent);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_backColor.isValid())
        p.fillRect(rect(), m_backColor);
    // The order matters: the drawing covers the picture, and the border comes last so that neither
    // hides it.
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
    if (!m_surface.isNull())
        p.drawImage(0, 0, m_surface);
    if (m_border) {
        p.setPen(QColor(0, 0, 0));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace cv
