/*
 * Paints the viewer's glyphs, cursor, icons and larger pictures in code with QPainter. The small
 * ones start from a transparent pixmap and are drawn at fixed pixel positions; the splash and
 * feature pictures take a size and derive their main positions from it. The drawing helpers change
 * the painter's pen or brush and do not restore them, so code that follows a helper has to set its
 * own.
 */
#include "ViewerPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace sx {

namespace {
const QColor kTeal(0, 128, 128);
const QColor kNavy(0, 0, 128);

QPixmap Blank(QSize size)
{
    QPixmap p(size);
    p.fill(Qt::transparent);
    return p;
}

// Points right, with the tip at x + w. At (2, 3) with size 6 x 11 the corners are (2, 3), (8, 8)
// and (2, 14), since 11 / 2 is cut to 5.
void Triangle(QPainter& g, int x, int y, int w, int h, const QColor& colour)
{
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + w, y + h / 2), QPoint(x, y + h)}));
}

// A person box of a chart sketch.
void Box(QPainter& g, int x, int y, int w, int h)
{
    g.setPen(Qt::black);
    g.setBrush(QColor(255, 255, 225));
    g.drawRect(x, y, w, h);
    // The two grey lines stand for text, at one third and two thirds of the height.
    g.setPen(QColor(90, 90, 90));
    g.drawLine(x + 4, y + h / 3, x + w - 8, y + h / 3);
    g.drawLine(x + 4, y + 2 * h / 3, x + w / 2, y + 2 * h / 3);
}

void ListRows(QPainter& g, const QRect& area, int columns, bool highlight)
{
    const int rowH = 14;
    g.setPen(QColor(192, 192, 192));
    // y is the bottom line of a row, and row 0 is the band that the header covers at the end.
    for (int y = area.top() + rowH, row = 0; y < area.bottom(); y += rowH, ++row) {
        // Rows 1, 4, 7 and so on turn yellow. The fill for row 1 runs from top + 15 to top + 27
        // and so leaves the grid lines at top + 14 and top + 28 visible.
        if (highlight && row % 3 == 1)
            g.fillRect(area.left(), y - rowH + 1, area.width(), rowH - 1, QColor(255, 255, 0));
        g.drawLine(area.left(), y, area.right(), y);
    }
    for (int c = 1; c < columns; ++c) {
        const int x = area.left() + area.width() * c / columns;
        g.drawLine(x, area.top(), x, area.bottom());
    }
    // Painted last so that it hides the column lines within the header band.
    g.fillRect(area.left(), area.top(), area.width(), rowH, QColor(212, 208, 200));
}
} // namespace

QPixmap NextArrowGlyph()
{
    QPixmap p = Blank(QSize(10, 17));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    Triangle(g, 2, 3, 6, 11, kNavy);
    return p;
}

QPixmap NextSpouseGlyph()
{
    QPixmap p = Blank(QSize(17, 14));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    Triangle(g, 2, 2, 6, 10, kNavy);
    Triangle(g, 8, 2, 6, 10, kNavy);
    g.fillRect(14, 2, 2, 10, kNavy);
    return p;
}

QCursor SelectCursor()
{
    QPixmap p = Blank(QSize(32, 32));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(11, 19);
    arrow.lineTo(8, 12);
    arrow.lineTo(13, 12);
    arrow.closeSubpath();
    // The white outline keeps the black arrow visible on dark backgrounds.
    g.setPen(QPen(Qt::white, 1));
    g.setBrush(Qt::black);
    g.drawPath(arrow);
    // A small list beside the arrow: this button opens one.
    g.setPen(Qt::black);
    g.setBrush(Qt::white);
    g.drawRect(15, 16, 12, 11);
    g.drawLine(17, 19, 25, 19);
    g.drawLine(17, 22, 25, 22);
    g.drawLine(17, 25, 25, 25);
    // The hot spot is the arrow's tip, where the path starts; move both together.
    return QCursor(p, 1, 1);
}

QIcon ProgramIcon()
{
    QPixmap p = Blank(QSize(32, 32));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(kTeal);
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(1, 1, 30, 30, 5, 5);
    // A small family tree.
    g.setPen(QPen(Qt::white, 2));
    g.drawLine(16, 9, 16, 16);
    g.drawLine(8, 16, 24, 16);
    g.drawLine(8, 16, 8, 22);
    g.drawLine(24, 16, 24, 22);
    g.setBrush(Qt::white);
    g.setPen(Qt::NoPen);
    // The circles come after the lines so that they cover the line ends.
    g.drawEllipse(QPoint(16, 7), 4, 4);
    g.drawEllipse(QPoint(8, 24), 4, 4);
    g.drawEllipse(QPoint(24, 24), 4, 4);
    return QIcon(p);
}

QPixmap SplashPicture(QSize size)
{
    QPixmap p(size);
    QPainter g(&p);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0, 96, 112));
    sky.setColorAt(1, QColor(200, 230, 220));
    g.fillRect(p.rect(), sky);
    // Branches of a tree across the lower half.
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(255, 255, 255, 70), 3));
    const int w = size.width();
    const int h = size.height();
    // The trunk forks at two thirds of the height and again at half, and ends in four twigs at
    // three eighths. At 400 x 320 the twigs end at x = 50, 150, 250 and 350, y = 120.
    g.drawLine(w / 2, h, w / 2, h * 2 / 3);
    g.drawLine(w / 2, h * 2 / 3, w / 4, h / 2);
    g.drawLine(w / 2, h * 2 / 3, 3 * w / 4, h / 2);
    g.drawLine(w / 4, h / 2, w / 8, h * 3 / 8);
    g.drawLine(w / 4, h / 2, 3 * w / 8, h * 3 / 8);
    g.drawLine(3 * w / 4, h / 2, 5 * w / 8, h * 3 / 8);
    g.drawLine(3 * w / 4, h / 2, 7 * w / 8, h * 3 / 8);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255, 60));
    for (const QPoint c : {QPoint(w / 8, h * 3 / 8), QPoint(3 * w / 8, h * 3 / 8), QPoint(5 * w / 8, h * 3 / 8),
             QPoint(7 * w / 8, h * 3 / 8)})
        g.drawEllipse(c, 10, 10);
    return p;
}

QPixmap FeaturePicture(int page, QSize size)
{
    QPixmap p(size);
    p.fill(Qt::white);
    QPainter g(&p);
    const QRect all = p.rect().adjusted(8, 8, -9, -9);
    switch (page) {
    case 1: { // pedigree: four generations
        // Four boxes and three gaps of a third of a box make five box widths, which fills the
        // area. With a width of 300, boxes are 60 wide and start 0, 80, 160 and 240 from the left.
        const int bw = all.width() / 5;
        const int bh = 26;
        for (int gen = 0; gen < 4; ++gen) {
            const int count = 1 << gen;
            const int x = all.left() + gen * (bw + bw / 3);
            for (int i = 0; i < count; ++i) {
                // Each generation splits the height into equal bands and centres a box in each:
                // one at 1/2, two at 1/4 and 3/4, four at 1/8, 3/8, 5/8 and 7/8.
                const int y = all.top() + (2 * i + 1) * all.height() / (2 * count) - bh / 2;
                Box(g, x, y, bw, bh);
                if (gen > 0) {
                    const int px = x - bw / 3;
                    // Box leaves its grey pen set, so the connector has to choose black again.
                    g.setPen(Qt::black);
                    g.drawLine(px, y + bh / 2, x, y + bh / 2);
                }
            }
            if (gen < 3) {
                for (int i = 0; i < count; ++i) {
                    // y1 and y2 are the centres of boxes 2i and 2i + 1 in the next generation, and
                    // their mean is the centre of this box. For the first box they lie at 1/4 and
                    // 3/4 of the height.
                    const int y1 = all.top() + (4 * i + 1) * all.height() / (4 * count);
                    const int y2 = all.top() + (4 * i + 3) * all.height() / (4 * count);
                    const int lx = x + bw + bw / 6;
                    g.setPen(Qt::black);
                    g.drawLine(x + bw, (y1 + y2) / 2, lx, (y1 + y2) / 2);
                    g.drawLine(lx, y1, lx, y2);
                }
            }
        }
        break;
    }
    case 2: { // descendants: an indented tree
        int y = all.top();
        for (int i = 0; i < 12 && y < all.bottom() - 20; ++i) {
            // A fixed pattern that looks irregular: the depths run 0, 2, 4, 1, 3 and repeat, so
            // the indents are 0, 80, 160, 40 and 120 pixels.
            const int depth = (i * 7 % 5);
            Box(g, all.left() + depth * 40, y, 180, 18);
            y += 24;
        }
        break;
    }
    case 3:
    case 6:
        ListRows(g, all, 6, false);
        break;
    case 4:
        ListRows(g, all, 5, true);
        break;
    case 5: { // islands: groups of related people
        for (int i = 0; i < 3; ++i) {
            const QRect group(
                all.left() + i * all.width() / 3 + 6, all.top() + 10, all.width() / 3 - 12, all.height() - 20);
            g.setPen(QPen(kTeal, 2));
            g.setBrush(QColor(230, 245, 245));
            g.drawRoundedRect(group, 10, 10);
            // These offsets are fixed and do not scale with the picture: the fourth box ends 138
            // pixels below the group's top.
            for (int b = 0; b < 4; ++b)
                Box(g, group.left() + 10, group.top() + 12 + b * 34, group.width() - 20, 24);
        }
        break;
    }
    default: { // a window with a form and a list
        g.fillRect(all.left(), all.top(), all.width(), 20, kNavy);
        g.setPen(Qt::white);
        g.drawText(all.left() + 6, all.top() + 14, QStringLiteral("Stirpex"));
        ListRows(g, all.adjusted(0, 30, 0, 0), 3, false);
        break;
    }
    }
    return p;
}

QIcon UpdateTreeIcon(int picture)
{
    QPixmap p = Blank(QSize(16, 16));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case 0: // heading: a folder
        g.setPen(QColor(128, 96, 0));
        g.setBrush(QColor(255, 210, 80));
        g.drawRect(1, 4, 14, 10);
        g.drawRect(1, 2, 6, 2);
        break;
    case 2: // zip archive
        g.setPen(Qt::black);
        g.setBrush(QColor(200, 200, 255));
        g.drawRect(2, 1, 12, 14);
        for (int y = 2; y < 14; y += 2)
            g.drawLine(8, y, 9, y);
        break;
    case 3: // program
        g.setPen(Qt::black);
        g.setBrush(QColor(230, 230, 230));
        g.drawRect(1, 2, 14, 12);
        g.fillRect(2, 3, 13, 3, kNavy);
        break;
    // Picture 1 and any unknown number end up here.
    default: // link: a globe
        g.setPen(QPen(kTeal, 1.2));
        g.setBrush(QColor(220, 240, 255));
        g.drawEllipse(2, 2, 12, 12);
        g.drawLine(2, 8, 14, 8);
        g.drawEllipse(5, 2, 6, 12);
        break;
    }
    return QIcon(p);
}

QIcon RefreshGlyph()
{
    QPixmap p = Blank(QSize(16, 16));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 128, 0), 2));
    // Angles count in sixteenths of a degree, counterclockwise from three o'clock. The arc starts
    // at the top, runs 270 degrees and leaves the upper right quarter open, where the triangle
    // forms the arrowhead.
    g.drawArc(3, 3, 10, 10, 90 * 16, 270 * 16);
    Triangle(g, 8, 0, 5, 7, QColor(0, 128, 0));
    return QIcon(p);
}

} // namespace sx
