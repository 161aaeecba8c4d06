/*
 * Paints the icons with QPainter at run time, so no picture files are read. Each one goes through
 * a shared helper that sets up a transparent pixmap and hands a painter to a drawing lambda. List
 * icons are drawn once for each known key and then served from a cache; bar icons and toggle bars
 * are drawn anew on each call. The pixmaps need a running GUI application.
 */
#include "ViewerIcons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace ViewerIcons {

namespace {

// The lambda runs before this returns, so callers may capture locals by reference.
QPixmap Draw(int w, int h, const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pixmap;
}

// A sheet with its top right corner cut off, used by both "document" and "file". The half
// coordinates put the one-pixel outline on pixel centres, which keeps it crisp under antialiasing.
void Page(QPainter& p, const QColor& fill)
{
    p.setPen(QColor(60, 60, 60));
    p.setBrush(fill);
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.drawPath(page);
}

// Tests the key against each known name in turn and falls through to a null pixmap, which ListIcon
// and HasListIcon take to mean "no such icon".
QPixmap Make(const QString& key)
{
    const int s = kListIconSize;
    if (key == QLatin1String("plus") || key == QLatin1String("minus"))
        return Draw(s, s, [&](QPainter& p) {
            // Antialiasing goes off because the box and strokes lie on whole pixels and would blur
            // otherwise.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(200, 200, 200));
            p.setBrush(QColor(40, 40, 40));
            p.drawRect(3, 3, 9, 9);
            p.setPen(Qt::white);
            p.drawLine(5, 7, 10, 7);
            // Both expanders share the box and the horizontal stroke; only "plus" adds the
            // vertical one.
            if (key == QLatin1String("plus"))
                p.drawLine(7, 5, 7, 10);
        });
    // Transparent but not null, so this key counts as an icon and keeps its 16 x 16 space.
    if (key == QLatin1String("blank"))
        return Draw(s, s, [](QPainter&) {});
    if (key == QLatin1String("folderClosed") || key == QLatin1String("folderOpen"))
        return Draw(s, s, [&](QPainter& p) {
            p.setPen(QColor(120, 90, 20));
            p.setBrush(QColor(230, 190, 80));
            p.drawRect(QRectF(1.5, 3.5, 6, 3));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
            // The open folder is the closed one with a lighter, slanted flap painted over its
            // front.
            if (key == QLatin1String("folderOpen")) {
                p.setBrush(QColor(250, 220, 120));
                QPainterPath flap;
                flap.moveTo(3.5, 7.5);
                flap.lineTo(15.5, 7.5);
                flap.lineTo(13.5, 13.5);
                flap.lineTo(1.5, 13.5);
                flap.closeSubpath();
                p.drawPath(flap);
            }
        });
    if (key == QLatin1String("picture"))
        return Draw(s, s, [](QPainter& p) {
            p.setPen(QColor(60, 60, 60));
            p.setBrush(QColor(120, 180, 230));
            p.drawRect(QRectF(1.5, 2.5, 13, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 140, 60));
            QPainterPath hill;
            hill.moveTo(2, 13);
            hill.lineTo(6, 7);
            hill.lineTo(9, 11);
            hill.lineTo(11, 9);
            hill.lineTo(14, 13);
            hill.closeSubpath();
            p.drawPath(hill);
            p.setBrush(QColor(250, 220, 60));
            p.drawEllipse(QPointF(11, 5.5), 1.6, 1.6);
        });
    if (key == QLatin1String("document"))
        return Draw(s, s, [](QPainter& p) {
            Page(p, Qt::white);
            p.setPen(QColor(90, 90, 160));
            // y runs 6, 8, 10, 12, giving four text lines at 6.5 to 12.5.
            for (int y = 6; y <= 12; y += 2)
                p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
        });
    if (key == QLatin1String("sound"))
        return Draw(s, s, [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 110, 200));
            // Two note heads first, then the stems at their right edges: 5 + 2.5 = 7.5, close to
            // the stem at 7.3.
            p.drawEllipse(QPointF(5, 12), 2.5, 2);
            p.drawEllipse(QPointF(12, 10.5), 2.5, 2);
            p.setPen(QPen(QColor(60, 110, 200), 1.5));
            p.drawLine(QPointF(7.3, 12), QPointF(7.3, 3));
            p.drawLine(QPointF(14.3, 10.5), QPointF(14.3, 1.5));
            p.drawLine(QPointF(7.3, 3), QPointF(14.3, 1.5));
        });
    if (key == QLatin1String("video"))
        return Draw(s, s, [](QPainter& p) {
            p.setPen(QColor(40, 40, 40));
            p.setBrush(QColor(70, 70, 70));
            p.drawRect(QRectF(1.5, 3.5, 13, 9));
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            // x runs 3, 6, 9, 12: four film holes along the top and four along the bottom.
            for (int x = 3; x <= 12; x += 3) {
                p.drawRect(QRectF(x, 4.5, 1.5, 1.2));
                p.drawRect(QRectF(x, 10.3, 1.5, 1.2));
            }
            QPainterPath play;
            play.moveTo(6.5, 6.2);
            play.lineTo(10.5, 8);
            play.lineTo(6.5, 9.8);
            play.closeSubpath();
            p.drawPath(play);
        });
    if (key == QLatin1String("genealogy"))
        return Draw(s, s, [](QPainter& p) {
            p.setPen(QPen(QColor(90, 60, 30), 1.2));
            // The connecting lines come first, so the three circles cover their ends.
            p.drawLine(QPointF(8, 4), QPointF(8, 8));
            p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
            p.drawLine(QPointF(3.5, 8), QPointF(3.5, 11));
            p.drawLine(QPointF(12.5, 8), QPointF(12.5, 11));
            p.setPen(QColor(40, 90, 40));
            p.setBrush(QColor(120, 200, 110));
            p.drawEllipse(QPointF(8, 3), 2.3, 2.3);
            p.drawEllipse(QPointF(3.5, 12.5), 2.3, 2.3);
            p.drawEllipse(QPointF(12.5, 12.5), 2.3, 2.3);
        });
    if (key == QLatin1String("slideshow"))
        return Draw(s, s, [](QPainter& p) {
            p.setPen(QColor(60, 60, 60));
            p.setBrush(QColor(200, 200, 200));
            // The rear frame must be drawn before the front one, which overlaps it.
            p.drawRect(QRectF(4.5, 1.5, 10, 8));
            p.setBrush(QColor(120, 180, 230));
            p.drawRect(QRectF(1.5, 5.5, 10, 8));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            QPainterPath play;
            play.moveTo(5, 7.5);
            play.lineTo(8.5, 9.5);
            play.lineTo(5, 11.5);
            play.closeSubpath();
            p.drawPath(play);
        });
    if (key == QLatin1String("file"))
        return Draw(s, s, [](QPainter& p) { Page(p, QColor(235, 235, 235)); });
    return QPixmap();
}

} // namespace

// The cache lives as long as the program and is not locked, so this belongs on the GUI thread.
// Callers get a cheap, implicitly shared copy.
QPixmap ListIcon(const QString& key)
{
    static QHash<QString, QPixmap> cache;
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const QPixmap pixmap = Make(key);
    // Unknown keys are not stored, so they cannot grow the cache; each such request runs through
    // Make again.
    if (!pixmap.isNull())
        cache.insert(key, pixmap);
    return pixmap;
}

// Asking draws and caches the icon as a side effect, so a following ListIcon call is a mere
// lookup.
bool HasListIcon(const QString& key)
{
    return !ListIcon(key).isNull();
}

// Enabled and disabled differ only in the ink colour. An index other than 0, 1 or 2 gives the stop
// square.
QPixmap BarIcon(int index, bool enabled)
{
    const QColor ink = enabled ? QColor(235, 235, 235) : QColor(110, 110, 110);
    return Draw(25, 25, [&](QPainter& p) {
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        switch (index) {
        case 0: // magnifier
            p.drawEllipse(QPointF(10, 10), 6, 6);
            // The handle gets a thicker pen with round ends than the lens.
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
            break;
        case 1: // person
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(12.5, 7.5), 4, 4);
            p.drawRoundedRect(QRectF(5, 13, 15, 9), 5, 5);
            break;
        case 2: { // play
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            QPainterPath play;
            play.moveTo(7, 4);
            play.lineTo(20, 12.5);
            play.lineTo(7, 21);
            play.closeSubpath();
            p.drawPath(play);
            break;
        }
        default: // stop
            p.setBrush(ink);
            p.setPen(Qt::NoPen);
            p.drawRect(QRectF(6, 6, 13, 13));
            break;
        }
    });
}

// The look is read from the name: the prefix picks the arrow's direction and the ending "Hi" the
// lighter colours. "imgContractVertHi" thus gives a lit arrow to the left, and a name without that
// prefix gives one to the right.
QPixmap ToggleBar(const QString& name, int height)
{
    const bool open = name.startsWith(QLatin1String("imgContractVert"));
    const bool hot = name.endsWith(QLatin1String("Hi"));
    // At least 20 pixels, so the arrow, 10 pixels high, always fits.
    const int h = std::max(height, 20);
    return Draw(12, h, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(hot ? QColor(110, 110, 110) : QColor(70, 70, 70));
        p.drawRoundedRect(QRectF(0, 0, 12, h), 3, 3);
        p.setBrush(hot ? QColor(255, 255, 160) : Qt::white);
        QPainterPath arrow;
        // Divided as a double, so an odd height still centres: 25 gives 12.5 and an arrow from 7.5
        // to 17.5.
        const double mid = h / 2.0;
        if (open) { // a click shuts the list: arrow to the left
            arrow.moveTo(8.5, mid - 5);
            arrow.lineTo(3, mid);
            arrow.lineTo(8.5, mid + 5);
        } else {
            arrow.moveTo(3.5, mid - 5);
            arrow.lineTo(9, mid);
            arrow.lineTo(3.5, mid + 5);
        }
        arrow.closeSubpath();
        p.drawPath(arrow);
    });
}

} // namespace ViewerIcons
