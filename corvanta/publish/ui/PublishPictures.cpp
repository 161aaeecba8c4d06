/*
 * Paints the publish wizard's icons and pictures in code, on transparent pixmaps. Each public
 * function makes a canvas, turns on antialiasing and composes its picture from Disc or Drive, some
 * with extra shapes on top. Both helpers scale from the rectangle they are given, so the same code
 * serves a 21-pixel icon disc and a 148-pixel page disc. They leave their last pen and brush on
 * the painter, so a caller that draws on must set its own.
 */
#include "PublishPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace PublishPictures {

namespace {

void Disc(QPainter& p, const QRectF& r, const QColor& rim, const QColor& face)
{
    QRadialGradient g(r.center(), r.width() / 2);
    g.setColorAt(0, face.lighter(130));
    g.setColorAt(0.7, face);
    g.setColorAt(1, face.darker(115));
    p.setPen(QPen(rim, std::max(1.0, r.width() / 40)));
    p.setBrush(g);
    p.drawEllipse(r);
    // The hole is 16% of the width: about 3.4 pixels on the 21-pixel icon disc and 17.3 on a
    // 108-pixel page disc.
    const double hole = r.width() * 0.16;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(r.center().x() - hole / 2, r.center().y() - hole / 2, hole, hole));
    p.setPen(QPen(QColor(255, 255, 255, 150), std::max(1.0, r.width() / 30)));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // highlight runs from 30 to 90 degrees, at the upper right.
    p.drawArc(r.adjusted(r.width() * 0.15, r.height() * 0.15, -r.width() * 0.15, -r.height() * 0.15), 30 * 16, 60 * 16);
}

void Drive(QPainter& p, const QRectF& r, const QColor& body)
{
    p.setPen(QPen(body.darker(160), std::max(1.0, r.width() / 30)));
    p.setBrush(body);
    p.drawRoundedRect(r, r.width() / 10, r.width() / 10);
    p.setBrush(body.darker(130));
    // The plug starts 18% of the height above the body and is 20% high, so it overlaps the body by
    // 2% and leaves no gap. It reaches outside r, so the caller must leave room above.
    const QRectF plug(r.left() + r.width() * 0.3, r.top() - r.height() * 0.18, r.width() * 0.4, r.height() * 0.2);
    p.drawRect(plug);
    p.setBrush(QColor(80, 200, 90));
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.07, r.bottom() - r.height() * 0.25, r.width() * 0.14,
        r.width() * 0.14));
}

QPixmap Canvas(int w, int h)
{
    QPixmap pm(w, h);
    // A new QPixmap holds undefined pixels, so it is filled before anything is painted.
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QPixmap OptionIcon(const QString& key)
{
    QPixmap pm = Canvas(24, 24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hi = key.endsWith(QLatin1String("Hi"));
    if (key.startsWith(QLatin1String("CD")))
        Disc(p, QRectF(1.5, 1.5, 21, 21), QColor(90, 90, 110), hi ? QColor(255, 210, 90) : QColor(190, 200, 215));
    else
        Drive(p, QRectF(5, 6, 14, 16), hi ? QColor(255, 190, 70) : QColor(120, 140, 170));
    return pm;
}

QPixmap PagePicture(int index)
{
    const int size = index == 4 ? 160 : 120;
    QPixmap pm = Canvas(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(6, 6, size - 12, size - 12);
    switch (index) {
    case 0: // a disc image: the disc over a file sheet
        p.setPen(QPen(QColor(110, 110, 110), 2));
        p.setBrush(QColor(245, 245, 240));
        p.drawRect(QRectF(r.left() + 10, r.top(), r.width() * 0.7, r.height()));
        Disc(p, r.adjusted(r.width() * 0.3, r.height() * 0.3, 0, 0), QColor(70, 70, 90), QColor(170, 190, 220));
        break;
    case 1: { // a movie disc: the disc and a strip of film
        Disc(p, r, QColor(70, 70, 90), QColor(200, 170, 220));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40));
        const QRectF film(r.left(), r.bottom() - r.height() * 0.3, r.width(), r.height() * 0.22);
        p.drawRect(film);
        p.setBrush(Qt::white);
        // Each of the eight steps is 108 / 8 = 13.5 pixels and holds a hole 6.75 wide; the last
        // ends at 105.25, inside the film.
        for (int i = 0; i < 8; ++i)
            p.drawRect(QRectF(film.left() + 4 + i * film.width() / 8, film.top() + 3, film.width() / 16, 4));
        break;
    }
    case 2: // a portable drive
        Drive(p, r.adjusted(r.width() * 0.25, r.height() * 0.2, -r.width() * 0.25, 0), QColor(120, 140, 170));
        break;
    case 3: { // a disc of pictures: the disc and a small photograph
        Disc(p, r, QColor(70, 70, 90), QColor(180, 215, 190));
        const QRectF photo(r.left(), r.top() + r.height() * 0.45, r.width() * 0.55, r.height() * 0.45);
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.setBrush(Qt::white);
        p.drawRect(photo);
        p.setBrush(QColor(120, 170, 230));
        // The blue ends at 60% of the photograph's height, just where the green below begins.
        p.drawRect(photo.adjusted(5, 5, -5, -photo.height() * 0.4));
        p.setBrush(QColor(90, 160, 80));
        p.drawRect(photo.adjusted(5, photo.height() * 0.6, -5, -5));
        break;
    }
    default: // the large auto-run disc
        Disc(p, r, QColor(60, 60, 80), QColor(255, 205, 110));
        p.setPen(QPen(QColor(60, 60, 80), 3));
        p.setBrush(QColor(60, 60, 80));
        QPainterPath play;
        // The triangle points right and ends 16 pixels above the centre, clear of the disc's hole,
        // whose radius is about 12.
        play.moveTo(r.center().x() - 12, r.center().y() - 40);
        play.lineTo(r.center().x() + 22, r.center().y() - 28);
        play.lineTo(r.center().x() - 12, r.center().y() - 16);
        play.closeSubpath();
        p.drawPath(play);
        break;
    }
    return pm;
}

QPixmap DiscMark(bool dvd)
{
    QPixmap pm = Canvas(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Disc(p, QRectF(2, 2, 28, 28), QColor(70, 70, 90), dvd ? QColor(200, 170, 220) : QColor(190, 200, 215));
    return pm;
}

} // namespace PublishPictures
