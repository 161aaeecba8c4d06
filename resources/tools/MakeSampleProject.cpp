// Draws and writes what the main program ships for a new user: the sample
// project (record files and pictures), the image and sound libraries, and the
// splash window's picture.
//
// Run through resources/tools/make-sample-project.sh; the results are
// committed, so a build never needs this tool.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>

namespace {

// Set once in main before any writer runs. Paths below are built by appending to this with a
// leading slash, so a relative argument works from the current folder.
QString g_firstRun; // resources/first-run
QString g_splash; // resources/splash

const QColor kSlate(61, 94, 109);
const QColor kBeige(232, 220, 196);
const QColor kCream(250, 244, 230);
const QColor kGold(196, 160, 82);
const QColor kGreen(74, 140, 92);
const QColor kSepiaDark(74, 52, 34);
const QColor kSepiaLight(226, 204, 166);

// Stateless integer mixer built from shifts and wrapping unsigned multiplies. The same input gives
// the same output on any machine, which is what keeps the pictures repeatable from run to run.
// Note that 0 maps to 0, so callers usually scale or offset their index first.
quint32 Hash(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// The size is in pixels, not points, so the text fills the same part of the picture whatever the
// screen resolution reports.
QFont Font(const char* family, int px, bool bold = false, bool italic = false)
{
    QFont f {QString::fromLatin1(family)};
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Does not return: the process ends with exit code 1. That is why the writers below have no error
// result and their callers check nothing. Wrong arguments give exit code 2 in main instead.
void Fail(const QString& what)
{
    std::fprintf(stderr, "cannot write %s\n", qPrintable(what));
    std::exit(1);
}

// Replaces the whole file. A missing parent folder is created first; if that does not work, the
// open below fails and ends the run. A short write counts as a failure too.
void Bytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail(path);
}

void Picture(const QImage& img, const QString& path, const char* format = "JPG")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The view compares the text of the format, not the pointers. JPG gets quality 85. For PNG,
    // which is lossless, the 9 changes only how hard the file is compressed, not how it looks.
    if (!img.save(path, format, QByteArrayView(format) == "JPG" ? 85 : 9))
        Fail(path);
}

// Fine deterministic grain, so flat areas look like paper or film.
void Grain(QImage& img, int strength)
{
    for (int y = 0; y < img.height(); ++y) {
        // The cast needs a format with 32 bits per pixel, so images passed here must be RGB32 or
        // ARGB32, as Canvas makes them.
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Gives a step from -strength to +strength: with strength 6 the remainder is 0 to 12,
            // and taking off 6 leaves -6 to 6. The seed y * 7919 + x is different for each pixel
            // as long as the image is no wider than 7919, and the odd multiplier keeps the seeds
            // distinct when it wraps.
            const int n = int(Hash(quint32(y * 7919 + x) * 2654435761U) % (2 * strength + 1)) - strength;
            const QRgb c = line[x];
            // One step is added to all three channels, so the grain changes brightness and not
            // hue. The bounds stop near-black and near-white pixels from wrapping round. Alpha is
            // kept.
            line[x] = qRgba(
                qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255), qAlpha(c));
        }
    }
}

// Old photographs: brown tones and a soft dark edge.
void Sepia(QImage& img)
{
    // Callers run this before Grain. The other way round, the edge darkening and the narrower tone
    // range would also weaken the grain. The result is opaque, since the pixels are rebuilt with
    // qRgb.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // Brightness from 0 to 1; the three weights add up to 1, so white gives 1 and black
            // gives 0.
            const double l = (0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)) / 255.0;
            const double dx = (x - img.width() / 2.0) / (img.width() / 2.0);
            const double dy = (y - img.height() / 2.0) / (img.height() / 2.0);
            // Darkening by distance from the centre, with dx and dy running from about -1 to 1.
            // The centre keeps 1.0; the middle of a side has distance 1, so 1 - 0.35 * 0.8 * 0.8 =
            // 0.776; a corner passes the cap and gets 0.65.
            const double v = 1.0 - 0.35 * std::pow(std::min(1.0, std::hypot(dx, dy) / 1.25), 2.0);
            auto mix = [&](int dark, int light) {
                // Picks a tone between the dark and light browns by brightness, then applies the
                // darkening. White in a corner has red 226 * 0.65, rounded to 147.
                return qBound(0, int(std::lround((dark + (light - dark) * l) * v)), 255);
            };
            line[x] = qRgb(mix(kSepiaDark.red(), kSepiaLight.red()), mix(kSepiaDark.green(), kSepiaLight.green()),
                mix(kSepiaDark.blue(), kSepiaLight.blue()));
        }
    }
}

// The fill is needed because a new QImage holds undefined pixels, and some pictures do not paint
// over the whole area. The format has no transparency, which suits JPG.
QImage Canvas(int w, int h, QColor fill)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// A plain top-to-bottom blend over r. The pictures also use it for grass and water, calling it
// once above the horizon and once below.
void Sky(QPainter& p, QRect r, QColor top, QColor bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// A person seen from the waist up: head and shoulders.
void Figure(QPainter& p, QPointF base, double height, QColor body, QColor head)
{
    // base is the middle of the figure's bottom edge, and y grows downwards, so the negative
    // offsets go up. The body is 0.64 of the height wide. The head's top lands at 0.62 + 0.144 +
    // 0.16 = 0.924 of the height, slightly below the nominal size.
    const double headR = height * 0.16;
    QPainterPath torso;
    torso.moveTo(base + QPointF(-height * 0.32, 0));
    torso.cubicTo(base + QPointF(-height * 0.32, -height * 0.55), base + QPointF(-height * 0.12, -height * 0.62),
        base + QPointF(0, -height * 0.62));
    torso.cubicTo(base + QPointF(height * 0.12, -height * 0.62), base + QPointF(height * 0.32, -height * 0.55),
        base + QPointF(height * 0.32, 0));
    torso.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(torso);
    p.setBrush(head);
    // The head is raised by 0.9 of its radius, not the full radius, so it overlaps the shoulders a
    // little and no gap shows. On return the painter is left with no pen, which callers rely on
    // for what they draw next.
    p.drawEllipse(base + QPointF(0, -height * 0.62 - headR * 0.9), headR * 0.85, headR);
}

void Tree(QPainter& p, QPointF foot, double h, QColor leaves)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 70, 46));
    p.drawRect(QRectF(foot.x() - h * 0.05, foot.y() - h * 0.45, h * 0.1, h * 0.45));
    p.setBrush(leaves);
    p.drawEllipse(QPointF(foot.x(), foot.y() - h * 0.7), h * 0.32, h * 0.3);
    p.setBrush(leaves.darker(115));
    p.drawEllipse(QPointF(foot.x() - h * 0.18, foot.y() - h * 0.55), h * 0.2, h * 0.18);
    p.drawEllipse(QPointF(foot.x() + h * 0.2, foot.y() - h * 0.58), h * 0.2, h * 0.17);
}

// r is the wall alone. The roof rises 0.55 of its height above r and overhangs 8% of its width on
// both sides: the 190 by 130 wall at (150, 140) in OldHouse has its ridge at y 68.5 and eaves from
// x 134.8 to 355.2. Leave room for that when placing a house.
void House(QPainter& p, QRectF r, QColor wall, QColor roof)
{
    p.setPen(QPen(wall.darker(160), 1.5));
    p.setBrush(wall);
    p.drawRect(r);
    QPolygonF roofShape({QPointF(r.left() - r.width() * 0.08, r.top()),
        QPointF(r.center().x(), r.top() - r.height() * 0.55), QPointF(r.right() + r.width() * 0.08, r.top())});
    p.setBrush(roof);
    p.drawPolygon(roofShape);
    p.setBrush(QColor(240, 226, 160));
    // Windows are 0.16 of the width. Starting at 0.14 and 0.7, they leave equal margins, because
    // 0.7 + 0.16 is 0.86. The door takes 0.42 to 0.58, which fits between the two columns.
    const double w = r.width() * 0.16, h = r.height() * 0.22;
    for (double fx : {0.14, 0.7})
        for (double fy : {0.18, 0.55})
            p.drawRect(QRectF(r.left() + r.width() * fx, r.top() + r.height() * fy, w, h));
    p.setBrush(wall.darker(170));
    p.drawRect(QRectF(r.center().x() - w * 0.5, r.bottom() - r.height() * 0.4, w, r.height() * 0.4));
    p.setBrush(roof.darker(130));
    // The chimney is drawn last, over the roof. Its foot is 0.17 of the wall height above the
    // eaves, inside the roof's slope, and its top at 0.42 stands clear of the slope at that point.
    p.drawRect(QRectF(r.right() - r.width() * 0.25, r.top() - r.height() * 0.42, r.width() * 0.08, r.height() * 0.25));
}

// --- The sample project's pictures -------------------------------------------------

QImage Wedding()
{
    QImage img = Canvas(480, 360, QColor(180, 170, 160));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Sky(p, img.rect(), QColor(205, 200, 190), QColor(150, 140, 130));
    p.setBrush(QColor(120, 110, 100));
    p.setPen(Qt::NoPen);
    p.drawRect(QRect(0, 290, 480, 70));
    Figure(p, QPointF(190, 330), 260, QColor(40, 38, 36), QColor(215, 190, 170));
    Figure(p, QPointF(300, 330), 240, QColor(245, 242, 236), QColor(220, 196, 176));
    // Partly transparent and drawn after the figure, so the face still shows through. Its position
    // is fixed by hand: the head of a 240-high figure standing at y 330 is centred near y 147.
    // Moving the figure means moving this as well.
    p.setBrush(QColor(250, 250, 245, 190));
    p.drawEllipse(QPointF(300, 168), 46, 30); // veil
    p.setBrush(QColor(235, 220, 230));
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(248 + i * 7, 262 - (i % 2) * 6), 7, 7); // bouquet
    // The painter is ended before the pixels are changed directly and the image is returned, so no
    // drawing is still open on it.
    p.end();
    Sepia(img);
    Grain(img, 6);
    return img;
}

QImage Clara()
{
    QImage img = Canvas(360, 450, QColor(170, 160, 150));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(180, 200), 260);
    g.setColorAt(0, QColor(215, 210, 200));
    g.setColorAt(1, QColor(110, 100, 92));
    p.fillRect(img.rect(), g);
    Figure(p, QPointF(180, 450), 330, QColor(70, 64, 80), QColor(236, 214, 196));
    p.setBrush(QColor(60, 48, 40));
    // Qt measures these angles in sixteenths of a degree, anticlockwise from the right, so 0 to
    // 180 * 16 is the upper half of the ellipse.
    p.drawChord(QRectF(130, 138, 100, 46), 0, 180 * 16); // hair
    p.setBrush(QColor(245, 240, 230));
    // The step 0.39 takes the sine from 0 to about pi over nine pearls, which is one hanging
    // curve: the ends sit near y 262 and the middle one, i = 4, near 272.
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QPointF(150 + i * 7.5, 262 + std::sin(i * 0.39) * 10), 3.2, 3.2); // pearls
    p.end();
    Sepia(img);
    Grain(img, 6);
    return img;
}

QImage Picnic()
{
    QImage img = Canvas(480, 360, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Sky(p, QRect(0, 0, 480, 200), QColor(120, 170, 215), QColor(200, 225, 240));
    Sky(p, QRect(0, 200, 480, 160), QColor(110, 170, 90), QColor(70, 130, 60));
    Tree(p, QPointF(390, 230), 210, QColor(60, 125, 60));
    p.setBrush(QColor(200, 60, 60));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(110, 270), QPointF(300, 262), QPointF(330, 320), QPointF(90, 330)}));
    p.setPen(QPen(QColor(245, 240, 235), 3));
    // The stripes step 40 pixels along the back edge and 48 along the front, spreading with the
    // cloth, which is wider at the front. The small i terms follow the slope of the two edges.
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(110 + i * 40, 268 - i * 1.5), QPointF(90 + i * 48, 330 - i * 2));
    // Figures come after the blanket so that they sit on it. They also turn the pen off, so the
    // sun below gets no outline from the stripe pen.
    Figure(p, QPointF(150, 292), 110, QColor(60, 90, 150), QColor(235, 200, 170));
    Figure(p, QPointF(215, 288), 95, QColor(230, 190, 60), QColor(240, 205, 175));
    Figure(p, QPointF(270, 292), 70, QColor(120, 60, 130), QColor(240, 210, 180));
    p.setBrush(QColor(250, 240, 200));
    p.drawEllipse(QPointF(70, 60), 30, 30);
    p.end();
    // No Sepia call here, so this picture stays in colour; Farm and Garden do the same. The grain
    // is weaker than on the brown pictures.
    Grain(img, 3);
    return img;
}

QImage MainStreet()
{
    QImage img = Canvas(480, 360, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Sky(p, QRect(0, 0, 480, 220), QColor(150, 180, 205), QColor(220, 225, 225));
    p.fillRect(QRect(0, 250, 480, 110), QColor(120, 118, 112));
    const QColor fronts[] = {
        QColor(170, 90, 70), QColor(200, 180, 140), QColor(120, 140, 150), QColor(180, 150, 100), QColor(150, 110, 90)};
    for (int i = 0; i < 5; ++i) {
        // Odd fronts start 30 pixels lower and are 30 pixels shorter, so the roofs vary while the
        // bottoms all meet at y 250, where the road begins. The last front spans x 386 to 472,
        // inside the 480 width.
        const QRectF r(10 + i * 94, 90 + (i % 2) * 30, 86, 160 - (i % 2) * 30);
        p.setPen(QPen(fronts[i].darker(150), 1.5));
        p.setBrush(fronts[i]);
        p.drawRect(r);
        p.setBrush(QColor(60, 70, 80));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(r.left() + 10 + col * 25, r.top() + 12 + row * 34, 14, 20));
        // The door has to follow the windows. On the 130-high fronts it starts 96 below the top,
        // while the last window row ends at 100, so it covers the lower edge of the middle window.
        p.setBrush(QColor(90, 60, 40));
        p.drawRect(QRectF(r.center().x() - 10, r.bottom() - 34, 20, 34));
    }
    p.setPen(QPen(QColor(235, 225, 170), 4, Qt::DashLine));
    p.drawLine(0, 310, 480, 310);
    p.end();
    Sepia(img);
    Grain(img, 5);
    return img;
}

QImage Farm()
{
    QImage img = Canvas(480, 360, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Sky(p, QRect(0, 0, 480, 210), QColor(240, 190, 120), QColor(250, 230, 190));
    p.fillRect(QRect(0, 210, 480, 150), QColor(170, 160, 75));
    p.setPen(Qt::NoPen);
    // Field strips in perspective: 80 wide at the bottom and 90 apart, but 15 wide and 12 apart at
    // the horizon, y 210. At the horizon they overlap by 3 pixels, so no gaps show there.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? QColor(190, 170, 80) : QColor(150, 150, 70));
        p.drawPolygon(QPolygonF({QPointF(-40 + i * 90, 360), QPointF(40 + i * 90, 360), QPointF(250 + i * 12, 210),
            QPointF(235 + i * 12, 210)}));
    }
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(380, 120), 40, 40);
    // This pen stays in force for the barn, its roof, the door and the two crossing lines. The
    // tree is drawn after them because Tree switches the pen off.
    p.setPen(QPen(QColor(90, 30, 25), 2));
    p.setBrush(QColor(160, 45, 35));
    p.drawRect(QRectF(90, 140, 120, 90));
    p.drawPolygon(QPolygonF({QPointF(80, 142), QPointF(150, 95), QPointF(220, 142)}));
    p.setBrush(QColor(245, 235, 220));
    p.drawRect(QRectF(130, 175, 40, 55));
    p.drawLine(QPointF(130, 175), QPointF(170, 230));
    p.drawLine(QPointF(170, 175), QPointF(130, 230));
    Tree(p, QPointF(300, 215), 110, QColor(90, 120, 60));
    p.end();
    Grain(img, 3);
    return img;
}

QImage Harbour()
{
    QImage img = Canvas(480, 360, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Sky(p, QRect(0, 0, 480, 200), QColor(110, 150, 190), QColor(215, 225, 230));
    Sky(p, QRect(0, 200, 480, 160), QColor(60, 100, 140), QColor(30, 60, 90));
    p.setPen(QPen(QColor(200, 215, 230, 150), 1.5));
    // Short wave lines, one every 11 pixels down. The remainder scatters them sideways: i = 9
    // starts at 477, and i = 10 wraps from 530 to 50.
    for (int i = 0; i < 12; ++i)
        p.drawLine(QPointF((i * 53) % 480, 220 + i * 11), QPointF((i * 53) % 480 + 40, 220 + i * 11));
    // x is the middle of the boat and y the top of its hull; s scales everything about that point.
    // The sails leave a gap of 5 * s between them where a mast would be. The pen is off
    // afterwards, so the block drawn after the boats has no outline.
    auto boat = [&](double x, double y, double s, QColor hull, QColor sail) {
        p.setPen(Qt::NoPen);
        p.setBrush(hull);
        p.drawPolygon(QPolygonF({QPointF(x - 50 * s, y), QPointF(x + 50 * s, y), QPointF(x + 35 * s, y + 18 * s),
            QPointF(x - 35 * s, y + 18 * s)}));
        p.setBrush(sail);
        p.drawPolygon(
            QPolygonF({QPointF(x + 2 * s, y - 4 * s), QPointF(x + 2 * s, y - 90 * s), QPointF(x + 45 * s, y - 8 * s)}));
        p.drawPolygon(
            QPolygonF({QPointF(x - 3 * s, y - 8 * s), QPointF(x - 3 * s, y - 70 * s), QPointF(x - 38 * s, y - 8 * s)}));
    };
    boat(140, 250, 1.2, QColor(120, 50, 40), QColor(245, 240, 225));
    // Smaller and closer to the horizon at y 200 than the first boat, which makes it look farther
    // away.
    boat(350, 230, 0.8, QColor(40, 60, 90), QColor(235, 220, 190));
    p.setBrush(QColor(90, 80, 70));
    p.drawRect(QRect(400, 180, 80, 22));
    p.end();
    Sepia(img);
    Grain(img, 5);
    return img;
}

QImage OldHouse()
{
    QImage img = Canvas(480, 360, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Sky(p, QRect(0, 0, 480, 250), QColor(140, 175, 200), QColor(225, 230, 225));
    Sky(p, QRect(0, 250, 480, 110), QColor(120, 150, 90), QColor(90, 120, 70));
    House(p, QRectF(150, 140, 190, 130), QColor(225, 215, 190), QColor(110, 70, 60));
    Tree(p, QPointF(70, 280), 200, QColor(80, 120, 70));
    Tree(p, QPointF(420, 275), 150, QColor(90, 130, 75));
    // The pen must be set after the trees, since Tree leaves it off and the fence lines would not
    // appear.
    p.setPen(QPen(QColor(250, 250, 245), 3));
    for (int i = 0; i < 10; ++i)
        p.drawLine(QPointF(130 + i * 26, 285), QPointF(130 + i * 26, 305)); // picket fence
    p.drawLine(QPointF(125, 292), QPointF(370, 292));
    p.end();
    Sepia(img);
    Grain(img, 5);
    return img;
}

QImage Garden()
{
    QImage img = Canvas(480, 360, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Sky(p, QRect(0, 0, 480, 160), QColor(150, 190, 220), QColor(220, 235, 240));
    Sky(p, QRect(0, 160, 480, 200), QColor(100, 160, 80), QColor(60, 110, 50));
    p.setPen(Qt::NoPen);
    const QColor blooms[] = {QColor(220, 70, 90), QColor(250, 200, 60), QColor(200, 120, 220), QColor(250, 250, 250)};
    for (int i = 0; i < 90; ++i) {
        // A single hash supplies all the scatter for one flower. The shifts take x, y and colour
        // from different parts of it, so they do not visibly move together. The flowers stand in
        // the same places on each run.
        const quint32 h = Hash(quint32(i) * 97 + 13);
        const double x = h % 480, y = 190 + (h >> 9) % 170;
        // Flowers lower in the picture are larger, as if nearer: the radius grows from 3 at y 190
        // to about 8.6 at y 359.
        const double r = 3 + (y - 190) / 30.0;
        p.setBrush(QColor(50, 100, 40));
        p.drawRect(QRectF(x - 0.8, y, 1.6, r * 2.5));
        p.setBrush(blooms[(h >> 4) % 4]);
        p.drawEllipse(QPointF(x, y), r, r);
    }
    Figure(p, QPointF(330, 300), 120, QColor(90, 110, 140), QColor(235, 205, 180));
    p.setBrush(QColor(200, 180, 120));
    p.drawEllipse(QPointF(330, 196), 26, 8); // sun hat
    p.end();
    Grain(img, 3);
    return img;
}

// --- Record text of the sample project ---------------------------------------------

QString Field(int depth, const QString& name, const QString& value)
{
    // One line of a record, for example a tab, then title &{Main Street}& and a CR LF. depth is
    // the number of leading tabs. The value goes in unescaped, so it must not contain the closing
    // }& itself.
    return QString(depth, QLatin1Char('\t')) + name + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
}

// key is also the folder's name on disk, and parent is another folder's key or (root). The title
// is for display and can hold any wording without affecting paths.
QString FolderRecord(const QString& key, const QString& title, const QString& parent, bool opened)
{
    return QStringLiteral("!~{Folder\r\n") + Field(1, QStringLiteral("name"), key)
        + Field(1, QStringLiteral("title"), title) + Field(1, QStringLiteral("parent"), parent)
        + Field(1, QStringLiteral("default opened"), opened ? QStringLiteral("True") : QStringLiteral("False"))
        + Field(1, QStringLiteral("free"), QStringLiteral("False")) + QStringLiteral("Folder}~!\r\n");
}

// Filled by position in SampleProject, so changing the order of the fields here would silently put
// text in the wrong record field; four of them share a type.
struct Item {
    QString file;
    QString title;
    QString description;
    QString date;
    QImage picture; // null for a document
};

QString ItemRecord(const Item& item)
{
    // The kind is used for both the opening and the closing tag, so the two must come from the
    // same value.
    const QString kind = item.picture.isNull() ? QStringLiteral("File") : QStringLiteral("Picture");
    return QStringLiteral("!~{") + kind + QStringLiteral("\r\n") + Field(1, QStringLiteral("filename"), item.file)
        + Field(1, QStringLiteral("title"), item.title) + Field(1, QStringLiteral("description"), item.description)
        + Field(1, QStringLiteral("date"), item.date) + Field(1, QStringLiteral("original filename"), QString())
        + Field(1, QStringLiteral("item thumbnail"), QString()) + kind + QStringLiteral("}~!\r\n");
}

// A record file as the programs write it: the text and one closing line end.
void Record(const QString& path, const QString& text)
{
    // The records in text already end with CR LF, so the extra one leaves an empty line at the end
    // of the file.
    Bytes(path, (text + QStringLiteral("\r\n")).toUtf8());
}

void SampleProject()
{
    const QString root = g_firstRun + QStringLiteral("/Sample Project/");
    Record(root + QStringLiteral("project.knvl"),
        Field(0, QStringLiteral("title"), QStringLiteral("Sample Project"))
            + Field(0, QStringLiteral("author"), QStringLiteral("The Corvanta team"))
            + Field(0, QStringLiteral("notes"),
                QStringLiteral("A small family project to look around in: portraits, the places the family "
                               "lived, and a page of notes."))
            + Field(0, QStringLiteral("Corvanta version"), QStringLiteral("1.0.0")));

    const QString files = root + QStringLiteral("Files/");
    // Nesting exists only in the parent field. On disk the three folders lie side by side under
    // Files, so The Old House is in Files/FILES00000003 and not inside FILES00000002.
    Record(files + QStringLiteral("Folders.knvl"),
        FolderRecord(
            QStringLiteral("FILES00000001"), QStringLiteral("Family Portraits"), QStringLiteral("(root)"), true)
            + FolderRecord(
                QStringLiteral("FILES00000002"), QStringLiteral("Places We Lived"), QStringLiteral("(root)"), true)
            + FolderRecord(QStringLiteral("FILES00000003"), QStringLiteral("The Old House"),
                QStringLiteral("FILES00000002"), false));

    // The keys must match those in Folders.knvl above, because they name the directories written
    // below. Building this list draws all eight pictures in memory before the first one is saved.
    const QList<std::pair<QString, QList<Item>>> folders = {
        {QStringLiteral("FILES00000001"),
            {{QStringLiteral("wedding.jpg"), QStringLiteral("Grandparents' Wedding"),
                 QStringLiteral("Ellen and Thomas on their wedding day, outside the chapel."),
                 QStringLiteral("June 1948"), Wedding()},
                {QStringLiteral("clara.jpg"), QStringLiteral("Aunt Clara"),
                    QStringLiteral("Clara in her good dress, with the pearls she later gave to her niece."),
                    QStringLiteral("about 1955"), Clara()},
                {QStringLiteral("picnic.jpg"), QStringLiteral("Family Picnic"),
                    QStringLiteral("Sunday by the river: Mum, Dad and little Ann."), QStringLiteral("Summer 1962"),
                    Picnic()},
                {QStringLiteral("family notes.txt"), QStringLiteral("Family Notes"),
                    QStringLiteral("What we know so far, written down by Ann."), QString(), QImage()}}},
        {QStringLiteral("FILES00000002"),
            {{QStringLiteral("main street.jpg"), QStringLiteral("Main Street"),
                 QStringLiteral("The shops where Thomas worked as a clerk."), QStringLiteral("1950s"), MainStreet()},
                {QStringLiteral("farm.jpg"), QStringLiteral("The Farm"),
                    QStringLiteral("Ellen's parents' farm at harvest."), QStringLiteral("1940"), Farm()},
                {QStringLiteral("harbour.jpg"), QStringLiteral("The Harbour"),
                    QStringLiteral("Where the family's boat was kept."), QStringLiteral("about 1958"), Harbour()}}},
        {QStringLiteral("FILES00000003"),
            {{QStringLiteral("old house.jpg"), QStringLiteral("The Old House"),
                 QStringLiteral("The house on Elm Lane, home for thirty years."), QStringLiteral("1951"), OldHouse()},
                {QStringLiteral("garden.jpg"), QStringLiteral("The Garden"),
                    QStringLiteral("Ellen's flower garden behind the house."), QStringLiteral("May 1965"), Garden()}}},
    };
    for (const auto& [key, items] : folders) {
        QString list;
        for (const Item& item : items) {
            list += ItemRecord(item);
            const QString path = files + key + QLatin1Char('/') + item.file;
            // An item without a picture gets this fixed text, whatever its file name. A second
            // document in the list would need text of its own here.
            if (item.picture.isNull())
                Bytes(path,
                    QByteArrayLiteral("Family notes\r\n\r\n"
                                      "Thomas Reed (1921-1990) married Ellen Hart (1925-2004) in June 1948.\r\n"
                                      "Their daughter Ann was born in 1957.\r\n"
                                      "Clara Hart (1919-1999) was Ellen's elder sister.\r\n"
                                      "The family lived on Elm Lane from 1951 to 1981.\r\n"));
            else
                Picture(item.picture, path);
        }
        // Written beside the files it lists, with the records in the same order as the table
        // above.
        Record(files + key + QStringLiteral("/Items.knvl"), list);
    }
}

// --- Libraries ------------------------------------------------------------------------

void ImageLibrary()
{
    const QString root = g_firstRun + QStringLiteral("/Images/");
    {
        QImage img = Canvas(640, 480, kBeige);
        Grain(img, 6);
        Picture(img, root + QStringLiteral("Backgrounds/Linen.jpg"));
    }
    {
        QImage img = Canvas(640, 480, kSlate);
        QPainter p(&img);
        QRadialGradient g(QPointF(320, 200), 480);
        // The centre is above the middle, and the farthest corners are about 425 pixels away. With
        // a radius of 480 the darkest colour is therefore not quite reached.
        g.setColorAt(0, kSlate.lighter(150));
        g.setColorAt(1, kSlate.darker(160));
        p.fillRect(img.rect(), g);
        p.end();
        Grain(img, 2);
        Picture(img, root + QStringLiteral("Backgrounds/Slate Glow.jpg"));
    }
    {
        QImage img = Canvas(640, 480, Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        Sky(p, QRect(0, 0, 640, 300), QColor(130, 175, 215), QColor(215, 232, 240));
        Sky(p, QRect(0, 300, 640, 180), QColor(120, 175, 95), QColor(80, 135, 65));
        Tree(p, QPointF(520, 320), 240, QColor(70, 130, 65));
        p.end();
        Grain(img, 2);
        Picture(img, root + QStringLiteral("Backgrounds/Meadow.jpg"));
    }
    auto button = [&](const QString& name, QColor base, bool round) {
        // Buttons need an alpha channel for the clear area around the shape, hence ARGB32 and PNG
        // instead of Canvas and JPG. The transparent fill also clears the undefined starting
        // pixels.
        QImage img(160, 60, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 60);
        g.setColorAt(0, base.lighter(150));
        g.setColorAt(0.5, base);
        g.setColorAt(1, base.darker(140));
        // The outline is 2 wide and centred on the shape's edge. The shapes are inset by 2, so the
        // outline stays within the 160 by 60 image.
        p.setPen(QPen(base.darker(200), 2));
        p.setBrush(g);
        if (round)
            p.drawEllipse(QRectF(2, 2, 156, 56));
        else
            p.drawRoundedRect(QRectF(2, 2, 156, 56), 14, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawRoundedRect(QRectF(12, 6, 136, 18), 9, 9);
        p.end();
        Picture(img, root + QStringLiteral("Buttons/") + name, "PNG");
    };
    button(QStringLiteral("Gold Oval.png"), kGold, true);
    button(QStringLiteral("Slate Bar.png"), kSlate, false);
    button(QStringLiteral("Green Bar.png"), kGreen, false);
    {
        // A picture edge: opaque in the middle, fading to clear at the border.
        QImage img(400, 300, QImage::Format_ARGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                // Distance to the nearest border, in units of 30 pixels. Alpha is 0 on the border,
                // 128 at 15 pixels in, and 255 from 30 pixels on. Using 399 - x and 299 - y makes
                // opposite sides match.
                const double d = std::min({x, y, 399 - x, 299 - y}) / 30.0;
                img.setPixel(x, y, qRgba(0, 0, 0, qBound(0, int(std::lround(255 * std::min(1.0, d))), 255)));
            }
        Picture(img, root + QStringLiteral("Edges/Soft Edge.png"), "PNG");
    }
    // More edges: the mask's grey (through its alpha) says how much of the
    // picture shows.
    auto edge = [&](const QString& name, const std::function<int(int, int)>& cover) {
        // cover returns the alpha for a pixel and is called for all 400 by 300 of them. Results
        // outside 0 to 255 are clamped. The functions passed in have the image size written into
        // their own numbers, so a new size means changing those too.
        QImage img(400, 300, QImage::Format_ARGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                img.setPixel(x, y, qRgba(0, 0, 0, qBound(0, cover(x, y), 255)));
        Picture(img, root + QStringLiteral("Edges/") + name, "PNG");
    };
    edge(QStringLiteral("Oval Vignette.png"), [](int x, int y) {
        // d is 0 in the centre and 1 on the ellipse that touches the borders. Up to 0.75 the mask
        // is solid, then it fades: d = 0.9 gives 0.1 / 0.25 = 0.4, which is alpha 102. The centre
        // is 199.5 because x runs from 0 to 399.
        const double d = std::hypot((x - 199.5) / 200.0, (y - 149.5) / 150.0);
        return int(std::lround(255 * std::clamp((1.0 - d) / 0.25, 0.0, 1.0)));
    });
    edge(QStringLiteral("Rounded Corners.png"), [](int x, int y) {
        const double r = 40;
        // The nearest point of the rectangle inset by 40, measured from the pixel's centre. Inside
        // that rectangle the distance is 0 and the mask is solid; near a corner it is the distance
        // to the corner's arc centre.
        const double cx = std::clamp(double(x) + 0.5, r, 400 - r), cy = std::clamp(double(y) + 0.5, r, 300 - r);
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        // A ramp one pixel wide, which smooths the arc. Pixel (0, 0) is about 55.9 from its centre
        // point and gets 0. On a straight side the outermost pixel is 39.5 away and gets 128, and
        // the next one in gets 255.
        return int(std::lround(255 * std::clamp(r - d, 0.0, 1.0)));
    });
    edge(QStringLiteral("Torn Paper.png"), [](int x, int y) {
        // A ragged border of steady hash noise, 6 to 22 pixels deep.
        const int depthX = 6 + int(Hash(quint32(y / 3) * 2654435761U + 17) % 17);
        // Dividing by 3 holds a depth for three pixels, so the tear has visible steps. The
        // remainder of 0 to 16 gives the range from 6 to 22. The multiplier and offset differ from
        // the line above, so the sides do not repeat the top and bottom.
        const int depthY = 6 + int(Hash(quint32(x / 3) * 2246822519U + 29) % 17);
        const bool in = x >= depthX && 399 - x >= depthX && y >= depthY && 299 - y >= depthY;
        return in ? 255 : 0;
    });
    button(QStringLiteral("Blue Round.png"), QColor(52, 96, 168), true);
    button(QStringLiteral("Burgundy Bar.png"), QColor(128, 36, 52), false);
    // Clip art in two subfolders.
    {
        QImage img(240, 240, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 250, 245));
        // Twelve petals at 30 degrees complete the circle. Saving and restoring around each petal
        // keeps the shifts and turns from adding up.
        for (int i = 0; i < 12; ++i) {
            p.save();
            p.translate(120, 120);
            p.rotate(i * 30);
            p.drawEllipse(QRectF(-16, -100, 32, 82));
            p.restore();
        }
        // The centre disc comes last. Its radius of 30 covers the inner ends of the petals, which
        // stop 18 from the middle.
        p.setBrush(QColor(236, 186, 40));
        p.drawEllipse(QPointF(120, 120), 30, 30);
        p.end();
        Picture(img, root + QStringLiteral("Clip Art/Flowers/Daisy.png"), "PNG");
    }
    {
        QImage img(320, 240, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 320, 240);
        g.setColorAt(0, kGold.lighter(140));
        g.setColorAt(0.5, kGold);
        g.setColorAt(1, kGold.darker(150));
        // Two outlines in one path: with the default odd-even fill the inner one becomes a hole,
        // leaving a border 30 wide and a clear middle. No brush is set, so drawPath below adds
        // only the edges and does not fill the hole.
        QPainterPath frame;
        frame.addRoundedRect(QRectF(4, 4, 312, 232), 10, 10);
        frame.addRoundedRect(QRectF(34, 34, 252, 172), 4, 4);
        p.fillPath(frame, g);
        p.setPen(QPen(kGold.darker(200), 2));
        p.drawPath(frame);
        p.end();
        Picture(img, root + QStringLiteral("Clip Art/Frames/Gold Frame.png"), "PNG");
    }
}

// A short chime as 16-bit mono PCM WAV.
void SoundLibrary()
{
    const int rate = 22050;
    // 22050 * 6 / 5 is 26460 samples, or 1.2 seconds, and takes 52920 bytes at two bytes a sample.
    // Multiplying first keeps the integer division exact.
    const int samples = rate * 6 / 5;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        // The sound rises over the first 10 milliseconds, which avoids a click at the start, and
        // then dies away to about 2% by the end.
        const double envelope = std::exp(-3.2 * t) * std::min(1.0, t / 0.01);
        const double v = envelope
            * (0.55 * std::sin(2 * M_PI * 880 * t) + 0.3 * std::sin(2 * M_PI * 1320 * t)
                + 0.15 * std::sin(2 * M_PI * 1760 * t));
        // The three weights add up to 1, so v stays within -1 to 1 and the scaled value within
        // 20000, below the 16-bit limit of 32767. WAV samples are little-endian, so the byte order
        // is set explicitly.
        qToLittleEndian<qint16>(qint16(std::lround(v * 20000)), pcm.data() + i * 2);
    }
    QByteArray wav;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8
    // for the data chunk's header, and the samples. Here that is 36 + 52920 = 52956.
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    // Length of the format chunk's body. The values after it must keep this order: PCM format, one
    // channel, sample rate, bytes per second, bytes per sample frame, bits per sample. Changing
    // the channels or the sample size affects several of them.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    Bytes(g_firstRun + QStringLiteral("/Sounds/Chimes/Gentle Chime.wav"), wav);
}

// --- The splash window's picture ------------------------------------------------------

void Branch(QPainter& p, QPointF from, double angle, double length, int depth, QList<QPointF>& tips)
{
    // The angle is in radians, with pi / 2 pointing up; the sine is negated because y grows
    // downwards in the image.
    const QPointF to = from + QPointF(std::cos(angle) * length, -std::sin(angle) * length);
    // Lines thin out with depth: 8 wide at depth 5, down to the minimum of 1 at depth 0. Round
    // caps close the notches where two lines meet at an angle.
    p.setPen(QPen(kCream, std::max(1.0, depth * 1.6), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    if (depth == 0) {
        // Ends the recursion. The end points are collected for the caller to put leaves on once
        // all branches are drawn; a start depth of 5 gives 2 to the 5th, 32 tips.
        tips << to;
        return;
    }
    // The two sides differ a little in angle and length so that the tree does not look mirrored.
    // The left side is drawn first, which fixes the order of tips and with it the colours of the
    // leaves.
    Branch(p, to, angle + 0.42, length * 0.72, depth - 1, tips);
    Branch(p, to, angle - 0.38, length * 0.7, depth - 1, tips);
}

// The installation's reader list: the genealogy viewer, which travels on
// every disc whose project holds a family file it opens.
void ReaderList()
{
    // The bytes are written directly, so the literal carries its own CR LF line ends and the
    // closing empty line that Record adds for the other record files.
    Bytes(g_firstRun + QStringLiteral("/Readers/readers.knvl"),
        QByteArrayLiteral("!~{Reader\r\n\tfilename &{StirpexLite}&\r\n\textensions &{ged,paf,sub,xxx,tmg,ftw,fdb}&\r\n"
                          "\tshort description &{StirpexLite genealogy viewer}&\r\n\tuse &{1}&\r\nReader}~!\r\n\r\n"));
}

void SplashPicture()
{
    QImage img(600, 280, QImage::Format_RGB32);
    img.fill(kBeige);
    // Grain comes before any painting, so only the beige background is roughened and the panel,
    // tree and lettering stay smooth.
    Grain(img, 4);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // The tree panel.
    QLinearGradient panel(0, 0, 0, 280);
    panel.setColorAt(0, kSlate.lighter(115));
    panel.setColorAt(1, kSlate.darker(125));
    p.fillRect(QRect(0, 0, 236, 280), panel);
    QList<QPointF> tips;
    Branch(p, QPointF(118, 262), M_PI / 2, 62, 5, tips);
    p.setPen(Qt::NoPen);
    // Drawn after the recursion, so the leaves lie on top of all the branches. Every third leaf is
    // gold, 11 of the 32, and the hash varies the radius between 4 and 6.
    for (int i = 0; i < tips.size(); ++i) {
        const quint32 h = Hash(quint32(i) + 77);
        p.setBrush(i % 3 == 0 ? kGold : QColor(150, 190, 120, 220));
        p.drawEllipse(tips[i], 4.0 + h % 3, 4.0 + h % 3);
    }
    // Four little portraits hanging in the branches.
    const QPointF frames[] = {QPointF(52, 74), QPointF(178, 70), QPointF(80, 150), QPointF(160, 142)};
    for (const QPointF& c : frames) {
        p.setPen(QPen(kGold, 2.5));
        p.setBrush(kSepiaLight);
        p.drawEllipse(c, 17, 21);
        p.setPen(Qt::NoPen);
        p.setBrush(kSepiaDark);
        p.drawEllipse(c + QPointF(0, -5), 6, 7);
        // The upper half of the ellipse makes the shoulders. They end 14 below the centre, where
        // the oval is still slightly wider than their 24 pixels, so they do not stick out of the
        // frame.
        p.drawChord(QRectF(c.x() - 12, c.y() + 3, 24, 22), 0, 180 * 16);
    }
    p.setPen(QPen(kGold, 2));
    p.drawLine(QPointF(236, 0), QPointF(236, 280));

    // The name and a line about what it is for.
    p.setPen(kSlate.darker(130));
    // Qt substitutes another font if this one is not installed, and the picture would then differ,
    // so the font should be present where the tool is run.
    p.setFont(Font("Liberation Serif", 64, true));
    p.drawText(QRect(262, 36, 330, 86), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvanta"));
    p.setPen(kSlate);
    p.setFont(Font("Liberation Serif", 20, false, true));
    p.drawText(QRect(266, 120, 330, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Family history, on disc"));
    p.setPen(QPen(kGold, 1.5));
    p.drawLine(QPointF(266, 160), QPointF(574, 160));
    p.end();
    Picture(img, g_splash + QStringLiteral("/splash.png"), "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any text is drawn, because Qt's font system depends on it. It also takes
    // Qt's own options out of argc and argv, so the count below sees just the program's arguments.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeSampleProject FIRST_RUN_FOLDER SPLASH_FOLDER\n");
        return 2;
    }
    g_firstRun = QString::fromLocal8Bit(argv[1]);
    g_splash = QString::fromLocal8Bit(argv[2]);
    // Deletes the whole folder, so files dropped from the sample do not linger. The first argument
    // must therefore name a folder that holds nothing but this tool's results. The splash folder
    // is not cleared; only splash.png in it is replaced.
    QDir(g_firstRun).removeRecursively();
    // The five writers do not depend on one another's output, so their order is free. A failure in
    // one ends the program at once and leaves what the earlier ones wrote.
    SampleProject();
    ImageLibrary();
    SoundLibrary();
    ReaderList();
    SplashPicture();
    return 0;
}
