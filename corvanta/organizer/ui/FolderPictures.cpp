/*
 * Draws the four 16 by 16 folder pictures once, on the first call, and returns the same list after
 * that. QPixmap needs the application object, so that call must come after it is created.
 */
#include "FolderPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Drawn rather than taken from the style, so every desktop shows the same.
QPixmap Folder(bool open, bool free)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor body(230, 190, 80);
    g.setPen(body.darker(160));
    g.setBrush(body.darker(115));
    g.drawRect(QRectF(1.5, 3.5, 6, 3));
    g.setBrush(body);
    if (open) {
        g.drawRect(QRectF(1.5, 5.5, 11, 8));
        QPainterPath flap;
        flap.moveTo(1.5, 13.5);
        flap.lineTo(4.5, 7.5);
        flap.lineTo(14.5, 7.5);
        flap.lineTo(11.5, 13.5);
        flap.closeSubpath();
        g.setBrush(body.lighter(112));
        g.drawPath(flap);
    } else {
        g.drawRect(QRectF(1.5, 5.5, 13, 8));
    }
    if (free) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(40, 90, 220));
        QPolygonF star;
        for (int k = 0; k < 10; ++k) {
            // Ten points go round the centre in 36 degree steps, tips at radius 5 and notches at
            // 2.2. With y growing downwards, k = 0 lands at (10.5, 5.5), the top tip.
            const double r = k % 2 == 0 ? 5.0 : 2.2;
            const double a = -M_PI / 2 + k * M_PI / 5;
            star << QPointF(10.5 + r * std::cos(a), 10.5 + r * std::sin(a));
        }
        g.drawPolygon(star);
    }
    return p;
}

} // namespace

const QList<QPixmap>& FolderPictures()
{
    // Picture n sits at index n - 1, so this order is fixed.
    static const QList<QPixmap> pictures {
        Folder(false, false), Folder(true, false), Folder(false, true), Folder(true, true)};
    return pictures;
}
