// Draws every picture of the common look (backgrounds, shadows, icons,
// tool-bar buttons, progress-bar pieces, product pictures) and writes the
// Qt resource list that builds them into the programs.
//
// Run through resources/tools/make-pictures.sh; the results are committed,
// so a build never needs this tool.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

QString g_root; // resources/pictures
QStringList g_written; // paths relative to g_root, for the resource list

const QColor kSlate(61, 94, 109);
const QColor kBeige(232, 220, 196);
const QColor kSand(194, 181, 160);
const QColor kGreen(74, 140, 92);
const QColor kCream(250, 244, 230);

QImage NewImage(int w, int h, QColor fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void Save(const QImage& img, const QString& rel)
{
    const QString path = g_root + QLatin1Char('/') + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!img.save(path, "PNG", 9)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    g_written << rel;
}

// Deterministic noise, so every run writes the same bytes.
quint32 Hash(quint32 x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

QFont SansFont(int px, bool bold = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// --- the look --------------------------------------------------------------

void Background()
{
    // Warm linen: fine noise plus faint threads that wrap at the tile edge.
    QImage img = NewImage(64, 64, kBeige);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int n = int(Hash(quint32(y * 64 + x) * 2654435761U) % 9) - 4;
            const int thread = ((x + y) % 16 == 0 || (x - y + 64) % 16 == 0) ? -5 : 0;
            QColor c = kBeige;
            c.setRgb(qBound(0, c.red() + n + thread, 255), qBound(0, c.green() + n + thread, 255),
                qBound(0, c.blue() + n + thread, 255));
            img.setPixelColor(x, y, c);
        }
    }
    Save(img, QStringLiteral("theme/background.png"));
}

// Shadow opacity at a distance from the shadowed edge, 0..20 px.
int ShadowAlpha(double d)
{
    if (d < 0 || d >= 20)
        return 0;
    const double t = 1.0 - d / 20.0;
    return int(std::lround(120.0 * t * t));
}

void PutShadow(QImage& img, int x, int y, int alpha)
{
    img.setPixelColor(x, y, QColor(0, 0, 0, alpha));
}

void Shadows()
{
    QImage right = NewImage(20, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 20; ++x)
            PutShadow(right, x, y, ShadowAlpha(x));
    Save(right, QStringLiteral("theme/shadow_right.png"));

    QImage bottom = NewImage(64, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 64; ++x)
            PutShadow(bottom, x, y, ShadowAlpha(y));
    Save(bottom, QStringLiteral("theme/shadow_bottom.png"));

    // The top end fades in over 40 px, starting a little below the edge.
    QImage topRight = NewImage(20, 40);
    for (int y = 0; y < 40; ++y) {
        const double k = qBound(0.0, (y - 6) / 34.0, 1.0);
        for (int x = 0; x < 20; ++x)
            PutShadow(topRight, x, y, int(std::lround(ShadowAlpha(x) * k)));
    }
    Save(topRight, QStringLiteral("theme/shadow_top_right.png"));

    QImage bottomLeft = NewImage(40, 20);
    for (int x = 0; x < 40; ++x) {
        const double k = qBound(0.0, (x - 6) / 34.0, 1.0);
        for (int y = 0; y < 20; ++y)
            PutShadow(bottomLeft, x, y, int(std::lround(ShadowAlpha(y) * k)));
    }
    Save(bottomLeft, QStringLiteral("theme/shadow_bottom_left.png"));

    // The corner sits 14 px left of and 13 px above the control's corner;
    // the part over the control stays clear.
    QImage corner = NewImage(34, 33);
    for (int y = 0; y < 33; ++y) {
        for (int x = 0; x < 34; ++x) {
            int a = 0;
            if (x >= 14 && y < 13)
                a = ShadowAlpha(x - 14);
            else if (x < 14 && y >= 13)
                a = ShadowAlpha(y - 13);
            else if (x >= 14 && y >= 13)
                a = ShadowAlpha(std::hypot(x - 14, y - 13));
            PutShadow(corner, x, y, a);
        }
    }
    Save(corner, QStringLiteral("theme/shadow_bottom_right.png"));
}

void Hand()
{
    // A pointing hand; the finger tip is the hot spot at (13, 6).
    QImage img = NewImage(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(10.5, 4.5, 6, 14), 3, 3); // finger
    path.addRoundedRect(QRectF(9.5, 14.5, 16, 13), 4, 4); // palm
    path.addRoundedRect(QRectF(16.5, 11.5, 4.5, 7), 2, 2); // knuckles
    path.addRoundedRect(QRectF(20.5, 12.5, 4.5, 7), 2, 2);
    path.addRoundedRect(QRectF(5.5, 15.5, 6, 4), 2, 2); // thumb
    path = path.simplified();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.end();
    Save(img, QStringLiteral("theme/hand.png"));
}

void Bullet()
{
    QImage img = NewImage(28, 27);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(11, 10), 12);
    g.setColorAt(0, kGreen.lighter(170));
    g.setColorAt(1, kGreen.darker(130));
    p.setPen(QPen(kGreen.darker(170), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(4.5, 4, 19, 19));
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(9, 14), QPointF(13, 18), QPointF(19, 10)}));
    p.end();
    Save(img, QStringLiteral("theme/bullet.png"));
}

void HelpIcon(const QString& name, QColor base)
{
    QImage img = NewImage(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(9, 8), 14);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(1, base);
    p.setPen(QPen(base.darker(160), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    p.setPen(Qt::white);
    p.setFont(SansFont(16, true));
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
    p.end();
    Save(img, QStringLiteral("theme/") + name + QStringLiteral(".png"));
}

// A rounded, slightly raised face used by many small buttons.
void Face(QPainter& p, QRectF r, QColor base, bool pressed, bool enabled = true)
{
    if (!enabled)
        base = QColor(170, 170, 170);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pressed ? base.darker(125) : base.lighter(135));
    g.setColorAt(1, pressed ? base.darker(105) : base.darker(115));
    p.setPen(QPen(base.darker(170), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 4, 4);
}

void Glyph(QPainter& p, const QString& kind, QRectF r, QColor c)
{
    p.save();
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c);
    const QPointF m = r.center();
    const double s = std::min(r.width(), r.height()) / 2.0;
    if (kind == QLatin1String("play")) {
        p.drawPolygon(
            QPolygonF({m + QPointF(-s * 0.5, -s * 0.6), m + QPointF(s * 0.6, 0), m + QPointF(-s * 0.5, s * 0.6)}));
    } else if (kind == QLatin1String("record")) {
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(m, s * 0.5, s * 0.5);
    } else if (kind == QLatin1String("stop")) {
        p.drawRect(QRectF(m.x() - s * 0.45, m.y() - s * 0.45, s * 0.9, s * 0.9));
    } else if (kind == QLatin1String("pause")) {
        p.drawRect(QRectF(m.x() - s * 0.5, m.y() - s * 0.5, s * 0.35, s));
        p.drawRect(QRectF(m.x() + s * 0.15, m.y() - s * 0.5, s * 0.35, s));
    } else {
        p.setFont(SansFont(int(s * 1.1), true));
        p.drawText(r, Qt::AlignCenter, kind);
    }
    p.restore();
}

void SoundButtons()
{
    const QStringList play
        = {QStringLiteral("play"), QStringLiteral("record"), QStringLiteral("stop"), QStringLiteral("pause")};
    for (int i = 0; i < 4; ++i) {
        const QSize size = i == 0 ? QSize(30, 27) : QSize(25, 24);
        const QString n = QString::number(i);
        for (int state = 0; state < 3; ++state) {
            QImage img = NewImage(size.width(), size.height());
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            Face(p, QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), kSlate.lighter(130), state == 1, state != 2);
            Glyph(p, play[i], QRectF(2, 2, size.width() - 4, size.height() - 4),
                state == 2 ? QColor(120, 120, 120) : QColor(255, 255, 255));
            p.end();
            static const char* names[] = {"up", "down", "disabled"};
            Save(img, QStringLiteral("theme/sound_play_%1_%2.png").arg(QLatin1String(names[state]), n));
        }
    }
    const QStringList source
        = {QStringLiteral("Library"), QStringLiteral("CD"), QStringLiteral("File"), QStringLiteral("More")};
    for (int i = 0; i < 4; ++i) {
        for (int state = 0; state < 2; ++state) {
            QImage img = NewImage(52, 26);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            Face(p, QRectF(0.5, 0.5, 51, 25), kSand, state == 1);
            p.setPen(QColor(40, 40, 40));
            p.setFont(SansFont(11, true));
            p.drawText(QRect(0, state, 52, 26), Qt::AlignCenter, source[i]);
            p.end();
            Save(img,
                QStringLiteral("theme/sound_button_%1_%2.png")
                    .arg(QLatin1String(state ? "down" : "up"), QString::number(i)));
        }
    }
    for (int state = 0; state < 2; ++state) {
        QImage img = NewImage(32, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kSlate.darker(150), 1));
        p.setBrush(state ? kSlate.darker(120) : kSlate.lighter(140));
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        Glyph(p, QStringLiteral("play"), QRectF(7, 6, 20, 20), Qt::white);
        p.end();
        Save(img, QStringLiteral("theme/movie_play_%1.png").arg(QLatin1String(state ? "down" : "up")));
    }
}

void StereoPanel()
{
    // Large sound panel: 3570 x 1425 twips.
    QImage panel = NewImage(238, 95);
    {
        QPainter p(&panel);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 95);
        g.setColorAt(0, kSlate.lighter(120));
        g.setColorAt(1, kSlate.darker(120));
        p.setPen(QPen(kSlate.darker(180), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, 237, 94), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 30, 36));
        p.drawRoundedRect(QRectF(132, 13, 90, 30), 3, 3); // time display well
    }
    Save(panel, QStringLiteral("theme/stereo_panel.png"));

    QImage small = NewImage(215, 69);
    {
        QPainter p(&small);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 69);
        g.setColorAt(0, kSlate.lighter(120));
        g.setColorAt(1, kSlate.darker(120));
        p.setPen(QPen(kSlate.darker(180), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, 214, 68), 6, 6);
    }
    Save(small, QStringLiteral("theme/small_stereo.png"));

    for (int lit = 0; lit < 2; ++lit) {
        QImage vol = NewImage(69, 24);
        QPainter p(&vol);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 10; ++i) {
            const double h = 4 + i * 1.8;
            p.setPen(Qt::NoPen);
            p.setBrush(lit ? QColor(120, 220, 120) : QColor(40, 60, 70));
            p.drawRect(QRectF(2 + i * 6.6, 22 - h, 4.5, h));
        }
        p.end();
        Save(vol, lit ? QStringLiteral("theme/volume_on.png") : QStringLiteral("theme/volume_off.png"));
    }
    QImage knob = NewImage(16, 24);
    {
        QPainter p(&knob);
        p.setRenderHint(QPainter::Antialiasing);
        Face(p, QRectF(3.5, 0.5, 9, 23), kSand, false);
    }
    Save(knob, QStringLiteral("theme/volume_knob.png"));
    QImage speaker = NewImage(16, 16);
    {
        QPainter p(&speaker);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygonF({QPointF(2, 6), QPointF(5, 6), QPointF(9, 2), QPointF(9, 14), QPointF(5, 10), QPointF(2, 10)}));
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(7, 4, 6, 8), -60 * 16, 120 * 16);
    }
    Save(speaker, QStringLiteral("theme/speaker.png"));
}

void Clock()
{
    QImage img = NewImage(48, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(20, 18), 26);
    g.setColorAt(0, kCream);
    g.setColorAt(1, kSand);
    p.setPen(QPen(kSlate.darker(130), 3));
    p.setBrush(g);
    p.drawEllipse(QRectF(3.5, 3.5, 41, 41));
    p.setPen(QPen(kSlate.darker(150), 1.5));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        p.drawLine(QPointF(24 + 16 * std::sin(a), 24 - 16 * std::cos(a)),
            QPointF(24 + 18.5 * std::sin(a), 24 - 18.5 * std::cos(a)));
    }
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 24), QPointF(24, 12));
    p.setPen(QPen(QColor(40, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 24), QPointF(33, 29));
    p.end();
    Save(img, QStringLiteral("theme/big_clock.png"));
}

void Placeholder(const QString& rel, QSize size, const QString& text, QColor tone)
{
    QImage img = NewImage(size.width(), size.height(), kCream);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(tone, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    p.setPen(tone);
    p.setFont(SansFont(std::max(10, size.height() / 7), true));
    p.drawText(img.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, text);
    p.end();
    Save(img, rel);
}

void MiscTheme()
{
    Placeholder(QStringLiteral("theme/loading_thumb.png"), QSize(90, 67), QStringLiteral("Loading..."), kSlate);
    Placeholder(
        QStringLiteral("theme/cant_find_thumb.png"), QSize(90, 67), QStringLiteral("Not found"), QColor(150, 60, 50));
    QImage box = NewImage(120, 90);
    {
        QPainter p(&box);
        p.setPen(QPen(kSlate, 3));
        p.setBrush(QColor(20, 20, 20));
        p.drawRect(QRectF(1.5, 1.5, 117, 87));
    }
    Save(box, QStringLiteral("theme/small_box.png"));
    for (int hi = 0; hi < 2; ++hi) {
        QImage img = NewImage(180, 135, hi ? kCream : kBeige);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(hi ? kGreen : kSlate, hi ? 3 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 177, 132));
        p.setPen(hi ? kGreen.darker(130) : kSlate);
        p.setFont(SansFont(15, true));
        p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("No Menu Page"));
        p.end();
        Save(img, hi ? QStringLiteral("theme/no_front_page_hi.png") : QStringLiteral("theme/no_front_page.png"));
    }
    for (int hi = 0; hi < 2; ++hi) {
        QImage img = NewImage(100, 24);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 24);
        g.setColorAt(0, hi ? kCream : kSand.lighter(105));
        g.setColorAt(1, hi ? kBeige : kSand.darker(110));
        p.setPen(QPen(kSlate.darker(120), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, 99, 30), 6, 6);
        p.end();
        Save(img, hi ? QStringLiteral("theme/tab_hi.png") : QStringLiteral("theme/tab_low.png"));
    }
    QImage swatch = NewImage(24, 24, QColor(200, 200, 200));
    {
        QPainter p(&swatch);
        p.setPen(QPen(QColor(150, 150, 150), 1));
        for (int i = -24; i < 24; i += 4)
            p.drawLine(i, 24, i + 24, 0);
        p.drawRect(0, 0, 23, 23);
    }
    Save(swatch, QStringLiteral("theme/color_disabled.png"));
    // Two sample pictures for transition previews: a sunrise and a lake.
    for (int n = 1; n <= 2; ++n) {
        QImage img = NewImage(102, 102);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 102);
        sky.setColorAt(0, n == 1 ? QColor(250, 170, 90) : QColor(110, 170, 230));
        sky.setColorAt(1, n == 1 ? QColor(250, 230, 170) : QColor(220, 240, 250));
        p.fillRect(img.rect(), sky);
        p.setPen(Qt::NoPen);
        p.setBrush(n == 1 ? QColor(255, 240, 120) : QColor(255, 255, 255));
        p.drawEllipse(QPointF(n == 1 ? 51 : 78, n == 1 ? 62 : 24), 16, 16);
        p.setBrush(n == 1 ? QColor(90, 70, 60) : QColor(60, 120, 80));
        p.drawPolygon(QPolygonF(
            {QPointF(0, 102), QPointF(0, 70), QPointF(30, 55), QPointF(60, 72), QPointF(102, 60), QPointF(102, 102)}));
        p.end();
        Save(img, QStringLiteral("theme/transition%1.png").arg(n));
    }
}

// --- progress bars -----------------------------------------------------------

void Bar(const QString& rel, QSize size, QColor top, QColor bottom, bool stripes, bool full)
{
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(0.5, full ? top.darker(108) : bottom);
    g.setColorAt(1, bottom);
    p.setPen(QPen(full ? bottom.darker(150) : QColor(30, 40, 45), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
    if (stripes) {
        p.setClipRect(r.adjusted(1, 1, -1, -1));
        p.setPen(QPen(full ? QColor(255, 255, 255, 55) : QColor(255, 255, 255, 18), 3));
        for (int x = -size.height(); x < size.width(); x += 8)
            p.drawLine(QPointF(x, size.height()), QPointF(x + size.height(), 0));
        p.setClipping(false);
    }
    if (full) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawRoundedRect(QRectF(2, 2, size.width() - 4, size.height() / 2.5), 2, 2);
    }
    p.end();
    Save(img, rel);
}

void ProgressPieces()
{
    const QColor emptyTop(34, 48, 55), emptyBottom(58, 78, 88);
    const QColor fullTop(128, 206, 150), fullBottom(52, 130, 80);
    Bar(QStringLiteral("product/progress_full.png"), QSize(359, 15), fullTop, fullBottom, false, true);
    Bar(QStringLiteral("product/progress_empty.png"), QSize(359, 15), emptyTop, emptyBottom, false, false);
    Bar(QStringLiteral("product/progress_full_short.png"), QSize(141, 15), fullTop, fullBottom, false, true);
    Bar(QStringLiteral("product/progress_empty_short.png"), QSize(141, 15), emptyTop, emptyBottom, false, false);
    Bar(QStringLiteral("product/progress_full_brown.png"), QSize(264, 17), QColor(214, 168, 110), QColor(132, 86, 44),
        false, true);
    Bar(QStringLiteral("product/progress_empty_brown.png"), QSize(264, 17), QColor(70, 52, 38), QColor(104, 80, 60),
        false, false);
    Bar(QStringLiteral("product/progress_full_short_texture.png"), QSize(164, 17), fullTop, fullBottom, true, true);
    Bar(QStringLiteral("product/progress_empty_short_texture.png"), QSize(164, 17), emptyTop, emptyBottom, true, false);
    Bar(QStringLiteral("product/progress_red.png"), QSize(164, 17), QColor(238, 128, 112), QColor(164, 42, 36), true,
        true);
}

// --- product pictures ----------------------------------------------------------

void ToolGlyph(QPainter& p, const QString& stem, QRectF r, QColor ink, QColor fill);

// A 48 x 48 product picture: a line drawing in the tool bars' look.
void ProductIcon(int index, const QString& stem)
{
    QImage img = NewImage(48, 48);
    QPainter p(&img);
    ToolGlyph(p, stem, QRectF(4, 4, 40, 40), kSlate.darker(125), kSand);
    p.end();
    Save(img, QStringLiteral("product/picture_%1.png").arg(index, 2, 10, QLatin1Char('0')));
}

void ProductDisc(int index)
{
    QImage img = NewImage(48, 48);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient g(QPointF(24, 24), 30);
    g.setColorAt(0, QColor(230, 230, 240));
    g.setColorAt(0.25, QColor(180, 210, 235));
    g.setColorAt(0.5, QColor(240, 220, 200));
    g.setColorAt(0.75, QColor(190, 230, 200));
    g.setColorAt(1, QColor(230, 230, 240));
    p.setPen(QPen(QColor(120, 120, 130), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(2.5, 2.5, 43, 43));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 24), 6, 6);
    p.end();
    Save(img, QStringLiteral("product/picture_%1.png").arg(index, 2, 10, QLatin1Char('0')));
}

void ProductTitle(int index, const QString& text)
{
    QImage img = NewImage(240, 36);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(SansFont(24, true));
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRect(2, 2, 240, 36), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setPen(kSlate);
    p.drawText(QRect(0, 0, 240, 36), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.end();
    Save(img, QStringLiteral("product/picture_%1.png").arg(index, 2, 10, QLatin1Char('0')));
}

void ProductPictures()
{
    // The numbered product pictures; what each stands for is fixed by the
    // windows that show them.
    ProductIcon(0, QStringLiteral("MaxSize")); // maximum picture size
    ProductIcon(1, QStringLiteral("Settings")); // general settings
    ProductIcon(2, QStringLiteral("Book")); // reader programs
    ProductDisc(3); // disc
    ProductIcon(4, QStringLiteral("pctScan")); // scanning
    ProductIcon(5, QStringLiteral("Update")); // updates
    ProductIcon(6, QStringLiteral("pctFind")); // search
    ProductDisc(7); // disc beside the space bar
    ProductIcon(8, QStringLiteral("pctImport")); // importers
    ProductIcon(9, QStringLiteral("pctAudioCD")); // audio CD grabbing
    ProductIcon(10, QStringLiteral("Library")); // image library
    ProductIcon(11, QStringLiteral("Product")); // the product, on the wait window
    ProductIcon(12, QStringLiteral("Picture")); // picture
    ProductIcon(13, QStringLiteral("pctMusic")); // sound to convert
    ProductIcon(14, QStringLiteral("pctSlideshow")); // slideshow
    ProductIcon(15, QStringLiteral("Speaker")); // sound
    ProductIcon(16, QStringLiteral("Document")); // text document
    ProductIcon(17, QStringLiteral("Film")); // video
    ProductTitle(18, QStringLiteral("Image Designer"));
    ProductTitle(19, QStringLiteral("DVD Menu"));
    ProductTitle(20, QStringLiteral("Disc Label"));
    ProductTitle(21, QStringLiteral("Presentation Menu"));
    ProductIcon(22, QStringLiteral("pctSave")); // save
    ProductIcon(23, QStringLiteral("pctSlideshow")); // slideshow editor

    // Arrow buttons in four looks: 0 disabled, 1 normal, 2 under the mouse, 3 pressed.
    const char* dirs[] = {"up", "down", "left", "right"};
    for (int d = 0; d < 4; ++d) {
        for (int look = 0; look < 4; ++look) {
            QImage img = NewImage(20, 20);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            QColor base = look == 2 ? kSlate.lighter(140) : kSlate;
            Face(p, QRectF(0.5, 0.5, 19, 19), base, look == 3, look != 0);
            p.setPen(Qt::NoPen);
            p.setBrush(look == 0 ? QColor(120, 120, 120) : QColor(255, 255, 255));
            QPolygonF tri({QPointF(10, 5), QPointF(15, 13), QPointF(5, 13)});
            QTransform t;
            t.translate(10, 10);
            t.rotate(d == 0 ? 0 : d == 1 ? 180 : d == 2 ? 270 : 90);
            t.translate(-10, -10);
            p.drawPolygon(t.map(tri));
            p.end();
            Save(img, QStringLiteral("product/arrow_%1_%2.png").arg(QLatin1String(dirs[d])).arg(look));
        }
    }
    for (int i = 0; i < 3; ++i) {
        QImage img = NewImage(32, 32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 32, 0);
        g.setColorAt(0, i == 0 ? QColor(255, 255, 255, 0) : kSlate);
        g.setColorAt(1, i == 0 ? QColor(255, 255, 255, 255) : (i == 1 ? kGreen : kSand));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
        p.end();
        Save(img, i == 0 ? QStringLiteral("product/fade.png") : QStringLiteral("product/effect_%1.png").arg(i));
    }
}

// --- settings categories -----------------------------------------------------

// The settings window's category list: a 24 x 24 picture per category, and
// a "_hi" form for the current row, lit in gold as the tool bars are.
void SettingsCategoryIcon(const QString& name, const QString& stem)
{
    for (const bool hi : {false, true}) {
        QImage img = NewImage(24, 24);
        QPainter p(&img);
        ToolGlyph(p, stem, QRectF(2, 2, 20, 20), kSlate.darker(hi ? 110 : 125), hi ? QColor(250, 222, 150) : kSand);
        p.end();
        Save(img, QStringLiteral("settings/") + name + (hi ? QStringLiteral("_hi.png") : QStringLiteral(".png")));
    }
}

void SettingsCategoryIcons()
{
    SettingsCategoryIcon(QStringLiteral("general"), QStringLiteral("Settings"));
    SettingsCategoryIcon(QStringLiteral("project_size"), QStringLiteral("Disc"));
    SettingsCategoryIcon(QStringLiteral("auto_update"), QStringLiteral("Update"));
    SettingsCategoryIcon(QStringLiteral("scanning"), QStringLiteral("pctScan"));
    SettingsCategoryIcon(QStringLiteral("max_picture_size"), QStringLiteral("MaxSize"));
    SettingsCategoryIcon(QStringLiteral("file_readers"), QStringLiteral("Book"));
}

// --- tool-bar buttons ----------------------------------------------------------

struct ToolButton {
    const char* window;
    const char* stem;
    const char* caption;
    bool toggle;
    bool large;
};

const ToolButton kToolButtons[] = {
    {"frmOrganizer", "pctHelp", "Help", false, false},
    {"frmOrganizer", "pctImport", "Import", false, false},
    {"frmOrganizer", "pctText", "Text", false, false},
    {"frmOrganizer", "pctNewImageDesigner", "Design", false, false},
    {"frmOrganizer", "pctButtonFunction", "Button", false, false},
    {"frmOrganizer", "pctEdit", "Edit", false, false},
    {"frmOrganizer", "pctBrowse", "Browse", false, false},
    {"frmOrganizer", "pctFind", "Find", false, false},
    {"frmOrganizer", "pctSlideshow", "Slides", false, false},
    {"frmOrganizer", "pctAudioCD", "Audio CD", false, false},
    {"frmOrganizer", "pctScan", "Scan", false, false},
    {"mdiFrontPage", "pctMusic", "Music", false, false},
    {"mdiFrontPage", "pctLock", "Lock", true, false},
    {"mdiFrontPage", "pctViewObjectList", "Objects", true, false},
    {"mdiFrontPage", "pctBringToFront", "Front", false, false},
    {"mdiFrontPage", "pctSendToBack", "Back", false, false},
    {"mdiFrontPage", "pctSaveAsImage", "Image", false, false},
    {"mdiFrontPage", "pctLoadFromTemplate", "Load", false, false},
    {"mdiFrontPage", "pctSaveAsTemplate", "Template", false, false},
    {"mdiFrontPage", "pctGrid", "Grid", true, false},
    {"mdiFrontPage", "pctHideButtons", "Hide", true, false},
    {"mdiFrontPage", "pctCDGuide", "Guide", true, false},
    {"mdiFrontPage", "pctDelete", "Delete", false, false},
    {"mdiFrontPage", "pctSave", "Save", false, false},
    {"mdiFrontPage", "pctButton", "Button", false, true},
    {"mdiFrontPage", "pctShapes", "Shapes", false, true},
    {"mdiFrontPage", "pctCamera", "Picture", false, true},
    {"mdiFrontPage", "pctText", "Text", false, true},
    {"frmSlideShow", "pctSave", "Save", false, false},
    {"frmPicEdit", "pctSaveAs", "Save As", false, false},
    {"frmPicEdit", "pctPrintPicture", "Print", false, false},
};

// The picture of a tool-bar button: line drawings in the ink of the main
// window's pictures, filled with sand (or gold when lit), in the square r.
void ToolGlyph(QPainter& p, const QString& stem, QRectF r, QColor ink, QColor fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
    const double pen = std::max(1.6, w / 14.0);
    p.setPen(QPen(ink, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    auto P = [&](double fx, double fy) { return QPointF(x + w * fx, y + h * fy); };
    auto R = [&](double fx, double fy, double fw, double fh) { return QRectF(x + w * fx, y + h * fy, w * fw, h * fh); };
    auto poly = [&](std::initializer_list<std::pair<double, double>> pts) {
        QPolygonF g;
        for (const auto& [fx, fy] : pts)
            g << P(fx, fy);
        return g;
    };
    auto arrowDown = [&](double cx, double top, double bottom) {
        p.drawLine(P(cx, top), P(cx, bottom));
        p.drawPolyline(poly({{cx - 0.14, bottom - 0.14}, {cx, bottom}, {cx + 0.14, bottom - 0.14}}));
    };
    auto page = [&](double l, double t, double rr, double b) {
        QPainterPath path;
        path.moveTo(P(l, t));
        path.lineTo(P(rr - 0.18, t));
        path.lineTo(P(rr, t + 0.18));
        path.lineTo(P(rr, b));
        path.lineTo(P(l, b));
        path.closeSubpath();
        p.drawPath(path);
    };
    auto picture = [&](QRectF frame) {
        p.drawRect(frame);
        const double fx = frame.left(), fy = frame.top(), fw = frame.width(), fh = frame.height();
        p.save();
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(fx + fw * 0.08, fy + fh * 0.9), QPointF(fx + fw * 0.38, fy + fh * 0.45),
            QPointF(fx + fw * 0.6, fy + fh * 0.72), QPointF(fx + fw * 0.72, fy + fh * 0.58),
            QPointF(fx + fw * 0.92, fy + fh * 0.9)}));
        p.drawEllipse(QPointF(fx + fw * 0.74, fy + fh * 0.28), fw * 0.09, fw * 0.09);
        p.restore();
    };
    auto disc = [&](QRectF d) {
        p.drawEllipse(d);
        p.save();
        p.setBrush(Qt::NoBrush);
        const QPointF c = d.center();
        p.drawEllipse(c, d.width() * 0.12, d.height() * 0.12);
        p.setPen(QPen(ink, pen * 0.5));
        p.drawArc(QRectF(c.x() - d.width() * 0.32, c.y() - d.height() * 0.32, d.width() * 0.64, d.height() * 0.64),
            30 * 16, 60 * 16);
        p.restore();
    };
    auto floppy = [&](QRectF f) {
        const double fx = f.left(), fy = f.top(), fw = f.width(), fh = f.height();
        QPainterPath body;
        body.moveTo(fx, fy);
        body.lineTo(fx + fw * 0.8, fy);
        body.lineTo(fx + fw, fy + fh * 0.2);
        body.lineTo(fx + fw, fy + fh);
        body.lineTo(fx, fy + fh);
        body.closeSubpath();
        p.drawPath(body);
        p.save();
        p.setBrush(Qt::white);
        p.drawRect(QRectF(fx + fw * 0.22, fy + fh * 0.55, fw * 0.56, fh * 0.45));
        p.setBrush(ink);
        p.drawRect(QRectF(fx + fw * 0.25, fy, fw * 0.44, fh * 0.28));
        p.restore();
    };
    auto note = [&](double cx, double cy, double s) {
        p.save();
        p.setBrush(ink);
        p.drawEllipse(P(cx, cy), w * s, h * s * 0.75);
        p.restore();
        p.drawLine(P(cx + s * 0.9, cy - 0.02), P(cx + s * 0.9, cy - 0.5));
    };
    auto text = [&](const QString& s, QRectF box, bool serif) {
        p.save();
        QFont f(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Sans"));
        f.setPixelSize(int(box.height()));
        f.setBold(true);
        p.setFont(f);
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, s);
        p.restore();
    };
    auto pointer = [&](double px, double py, double s) {
        p.save();
        p.setBrush(Qt::white);
        p.setPen(QPen(ink, pen * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolygon(poly({{px, py}, {px, py + 0.5 * s}, {px + 0.12 * s, py + 0.38 * s}, {px + 0.22 * s, py + 0.6 * s},
            {px + 0.3 * s, py + 0.56 * s}, {px + 0.2 * s, py + 0.34 * s}, {px + 0.36 * s, py + 0.34 * s}}));
        p.restore();
    };

    if (stem == QLatin1String("pctHelp")) {
        p.drawEllipse(R(0.08, 0.08, 0.84, 0.84));
        text(QStringLiteral("?"), R(0.1, 0.14, 0.8, 0.72), false);
    } else if (stem == QLatin1String("pctImport")) {
        p.drawPolygon(poly({{0.08, 0.55}, {0.3, 0.55}, {0.36, 0.68}, {0.64, 0.68}, {0.7, 0.55}, {0.92, 0.55},
            {0.92, 0.92}, {0.08, 0.92}}));
        arrowDown(0.5, 0.06, 0.56);
    } else if (stem == QLatin1String("pctText")) {
        text(QStringLiteral("A"), R(0.02, 0.0, 0.62, 0.8), true);
        p.drawLine(P(0.62, 0.36), P(0.94, 0.36));
        p.drawLine(P(0.62, 0.58), P(0.94, 0.58));
        p.drawLine(P(0.08, 0.88), P(0.94, 0.88));
    } else if (stem == QLatin1String("pctNewImageDesigner")) {
        QPainterPath palette;
        palette.addEllipse(R(0.06, 0.16, 0.88, 0.7));
        QPainterPath hole;
        hole.addEllipse(R(0.52, 0.56, 0.16, 0.14));
        p.drawPath(palette.subtracted(hole));
        p.save();
        p.setPen(Qt::NoPen);
        const QColor dots[] = {QColor(190, 60, 50), QColor(60, 120, 190), QColor(70, 150, 80), QColor(220, 180, 60)};
        const std::pair<double, double> at[] = {{0.26, 0.4}, {0.42, 0.3}, {0.6, 0.32}, {0.27, 0.62}};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(P(at[i].first, at[i].second), w * 0.07, w * 0.07);
        }
        p.restore();
    } else if (stem == QLatin1String("pctButtonFunction") || stem == QLatin1String("pctButton")) {
        p.drawRoundedRect(R(0.06, 0.18, 0.8, 0.44), w * 0.14, w * 0.14);
        p.drawLine(P(0.22, 0.4), P(0.62, 0.4));
        pointer(0.52, 0.42, 1.0);
    } else if (stem == QLatin1String("pctEdit")) {
        p.drawPolygon(poly({{0.2, 0.66}, {0.66, 0.2}, {0.8, 0.34}, {0.34, 0.8}}));
        p.drawPolygon(poly({{0.2, 0.66}, {0.34, 0.8}, {0.12, 0.88}}));
        p.drawLine(P(0.58, 0.28), P(0.72, 0.42));
    } else if (stem == QLatin1String("pctBrowse")) {
        picture(R(0.06, 0.1, 0.64, 0.56));
        p.drawEllipse(R(0.46, 0.46, 0.34, 0.34));
        p.drawLine(P(0.76, 0.76), P(0.93, 0.93));
    } else if (stem == QLatin1String("pctFind")) {
        p.drawEllipse(R(0.1, 0.08, 0.56, 0.56));
        p.save();
        p.setPen(QPen(ink, pen * 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(P(0.6, 0.6), P(0.9, 0.9));
        p.restore();
    } else if (stem == QLatin1String("pctSlideshow")) {
        p.drawRect(R(0.3, 0.08, 0.62, 0.5));
        p.drawRect(R(0.18, 0.2, 0.62, 0.5));
        p.drawRect(R(0.06, 0.32, 0.62, 0.56));
        p.save();
        p.setBrush(ink);
        p.drawPolygon(poly({{0.28, 0.46}, {0.5, 0.6}, {0.28, 0.74}}));
        p.restore();
    } else if (stem == QLatin1String("pctAudioCD")) {
        disc(R(0.04, 0.04, 0.74, 0.74));
        note(0.74, 0.84, 0.09);
    } else if (stem == QLatin1String("pctScan")) {
        p.drawRoundedRect(R(0.06, 0.44, 0.88, 0.36), 2, 2);
        p.drawPolygon(poly({{0.06, 0.44}, {0.12, 0.16}, {0.9, 0.16}, {0.94, 0.44}}));
        p.save();
        p.setPen(QPen(QColor(90, 170, 110), pen));
        p.drawLine(P(0.16, 0.62), P(0.84, 0.62));
        p.restore();
    } else if (stem == QLatin1String("pctMusic")) {
        p.save();
        p.setBrush(ink);
        p.drawEllipse(P(0.26, 0.78), w * 0.13, h * 0.1);
        p.drawEllipse(P(0.72, 0.68), w * 0.13, h * 0.1);
        p.drawPolygon(poly({{0.36, 0.78}, {0.36, 0.2}, {0.84, 0.1}, {0.84, 0.68}, {0.82, 0.68}, {0.82, 0.3},
            {0.38, 0.38}, {0.38, 0.78}}));
        p.restore();
    } else if (stem == QLatin1String("pctLock")) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, pen * 1.3));
        p.drawArc(R(0.26, 0.06, 0.48, 0.6), 0, 180 * 16);
        p.drawLine(P(0.26, 0.36), P(0.26, 0.46));
        p.drawLine(P(0.74, 0.36), P(0.74, 0.46));
        p.restore();
        p.drawRoundedRect(R(0.14, 0.44, 0.72, 0.48), 2, 2);
        p.save();
        p.setBrush(ink);
        p.drawEllipse(P(0.5, 0.64), w * 0.06, w * 0.06);
        p.restore();
    } else if (stem == QLatin1String("pctViewObjectList")) {
        p.drawRect(R(0.08, 0.08, 0.84, 0.84));
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.setBrush(ink);
            p.drawRect(R(0.2, 0.22 + 0.22 * i, 0.1, 0.1));
            p.restore();
            p.drawLine(P(0.4, 0.27 + 0.22 * i), P(0.8, 0.27 + 0.22 * i));
        }
    } else if (stem == QLatin1String("pctBringToFront") || stem == QLatin1String("pctSendToBack")) {
        const bool front = stem == QLatin1String("pctBringToFront");
        p.save();
        p.setBrush(front ? QColor(Qt::white) : fill);
        p.drawRect(R(0.08, 0.08, 0.52, 0.52));
        p.setBrush(front ? fill : QColor(Qt::white));
        if (!front)
            p.setPen(QPen(ink, pen, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRect(R(0.4, 0.4, 0.52, 0.52));
        p.restore();
        if (!front) {
            p.save();
            p.setBrush(fill);
            p.drawRect(R(0.08, 0.08, 0.52, 0.52));
            p.restore();
        }
    } else if (stem == QLatin1String("pctSaveAsImage")) {
        picture(R(0.06, 0.08, 0.76, 0.62));
        arrowDown(0.78, 0.5, 0.94);
    } else if (stem == QLatin1String("pctLoadFromTemplate")) {
        page(0.1, 0.06, 0.7, 0.94);
        p.save();
        p.setBrush(ink);
        p.drawRect(R(0.2, 0.2, 0.3, 0.14));
        p.restore();
        p.drawLine(P(0.2, 0.48), P(0.5, 0.48));
        p.drawLine(P(0.56, 0.72), P(0.94, 0.72));
        p.drawPolyline(poly({{0.7, 0.58}, {0.56, 0.72}, {0.7, 0.86}}));
    } else if (stem == QLatin1String("pctSaveAsTemplate")) {
        page(0.1, 0.06, 0.7, 0.94);
        p.save();
        p.setBrush(ink);
        p.drawRect(R(0.2, 0.2, 0.3, 0.14));
        p.restore();
        p.drawLine(P(0.2, 0.48), P(0.5, 0.48));
        p.drawLine(P(0.56, 0.72), P(0.94, 0.72));
        p.drawPolyline(poly({{0.8, 0.58}, {0.94, 0.72}, {0.8, 0.86}}));
    } else if (stem == QLatin1String("pctGrid")) {
        p.drawRect(R(0.08, 0.08, 0.84, 0.84));
        for (int i = 1; i < 3; ++i) {
            p.drawLine(P(0.08 + 0.28 * i, 0.08), P(0.08 + 0.28 * i, 0.92));
            p.drawLine(P(0.08, 0.08 + 0.28 * i), P(0.92, 0.08 + 0.28 * i));
        }
    } else if (stem == QLatin1String("pctHideButtons")) {
        p.drawRoundedRect(R(0.08, 0.3, 0.84, 0.4), w * 0.12, w * 0.12);
        p.save();
        p.setPen(QPen(QColor(180, 60, 50), pen * 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(P(0.14, 0.86), P(0.86, 0.14));
        p.restore();
    } else if (stem == QLatin1String("pctCDGuide")) {
        disc(R(0.06, 0.06, 0.88, 0.88));
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, pen * 0.6, Qt::DashLine));
        p.drawRect(R(0.22, 0.22, 0.56, 0.56));
        p.restore();
    } else if (stem == QLatin1String("pctDelete")) {
        p.drawPolygon(poly({{0.2, 0.28}, {0.8, 0.28}, {0.74, 0.92}, {0.26, 0.92}}));
        p.drawLine(P(0.1, 0.2), P(0.9, 0.2));
        p.drawLine(P(0.4, 0.1), P(0.6, 0.1));
        for (const double fx : {0.38, 0.5, 0.62})
            p.drawLine(P(fx, 0.4), P(fx, 0.8));
    } else if (stem == QLatin1String("pctSave")) {
        floppy(R(0.1, 0.1, 0.8, 0.8));
    } else if (stem == QLatin1String("pctSaveAs")) {
        floppy(R(0.04, 0.04, 0.68, 0.68));
        p.drawPolygon(poly({{0.5, 0.9}, {0.56, 0.72}, {0.86, 0.42}, {0.96, 0.52}, {0.66, 0.82}}));
    } else if (stem == QLatin1String("pctShapes")) {
        p.save();
        p.setBrush(QColor(120, 160, 200));
        p.drawRect(R(0.06, 0.38, 0.46, 0.46));
        p.setBrush(QColor(220, 180, 90));
        p.drawEllipse(R(0.42, 0.08, 0.5, 0.5));
        p.setBrush(QColor(200, 110, 90));
        p.drawPolygon(poly({{0.66, 0.5}, {0.94, 0.92}, {0.38, 0.92}}));
        p.restore();
    } else if (stem == QLatin1String("pctCamera")) {
        p.drawRoundedRect(R(0.06, 0.28, 0.88, 0.58), 3, 3);
        p.drawPolygon(poly({{0.32, 0.28}, {0.38, 0.14}, {0.62, 0.14}, {0.68, 0.28}}));
        p.save();
        p.setBrush(Qt::white);
        p.drawEllipse(P(0.5, 0.57), w * 0.19, w * 0.19);
        p.setBrush(ink);
        p.drawEllipse(P(0.5, 0.57), w * 0.08, w * 0.08);
        p.restore();
    } else if (stem == QLatin1String("pctPrintPicture")) {
        p.save();
        p.setBrush(Qt::white);
        p.drawRect(R(0.26, 0.06, 0.48, 0.3));
        p.restore();
        p.drawRoundedRect(R(0.06, 0.34, 0.88, 0.38), 2, 2);
        p.save();
        p.setBrush(Qt::white);
        p.drawRect(R(0.26, 0.6, 0.48, 0.32));
        p.restore();
        p.drawLine(P(0.34, 0.72), P(0.66, 0.72));
        p.drawLine(P(0.34, 0.82), P(0.6, 0.82));
    } else if (stem == QLatin1String("New") || stem == QLatin1String("Document") || stem == QLatin1String("Page")) {
        page(0.16, 0.06, 0.84, 0.94);
        if (stem == QLatin1String("New")) {
            p.drawLine(P(0.5, 0.38), P(0.5, 0.78));
            p.drawLine(P(0.3, 0.58), P(0.7, 0.58));
        } else if (stem == QLatin1String("Document")) {
            for (const double fy : {0.36, 0.54, 0.72})
                p.drawLine(P(0.3, fy), P(fy > 0.7 ? 0.56 : 0.7, fy));
        }
    } else if (stem == QLatin1String("Open") || stem == QLatin1String("Folder") || stem == QLatin1String("FolderNew")) {
        p.drawPolygon(poly({{0.06, 0.2}, {0.38, 0.2}, {0.46, 0.3}, {0.94, 0.3}, {0.94, 0.86}, {0.06, 0.86}}));
        if (stem == QLatin1String("Open")) {
            p.save();
            p.setBrush(fill.lighter(112));
            p.drawPolygon(poly({{0.06, 0.86}, {0.2, 0.44}, {0.98, 0.44}, {0.84, 0.86}}));
            p.restore();
        } else if (stem == QLatin1String("FolderNew")) {
            p.drawLine(P(0.5, 0.42), P(0.5, 0.76));
            p.drawLine(P(0.33, 0.59), P(0.67, 0.59));
        } else {
            p.drawLine(P(0.06, 0.42), P(0.94, 0.42));
        }
    } else if (stem == QLatin1String("Build") || stem == QLatin1String("EntireProject")) {
        for (int i = 2; i >= 0; --i)
            p.drawRect(R(0.08 + 0.14 * i, 0.38 - 0.15 * i, 0.56, 0.5));
    } else if (stem == QLatin1String("DesignMenu")) {
        p.drawRoundedRect(R(0.06, 0.12, 0.88, 0.76), w * 0.06, w * 0.06);
        p.save();
        p.setBrush(ink);
        for (int i = 0; i < 3; ++i)
            p.drawRect(R(0.2, 0.26 + 0.18 * i, 0.22, 0.08));
        p.restore();
        p.drawEllipse(R(0.54, 0.3, 0.28, 0.36));
    } else if (stem == QLatin1String("Disc")) {
        disc(R(0.06, 0.06, 0.88, 0.88));
    } else if (stem == QLatin1String("Settings")) {
        // A cog: eight teeth round a wheel with a hole.
        QPainterPath cog;
        const QPointF c = P(0.5, 0.5);
        const double outer = w * 0.44, inner = w * 0.32;
        for (int i = 0; i < 16; ++i) {
            const double a0 = (i * 22.5 - 8) * M_PI / 180, a1 = (i * 22.5 + 8) * M_PI / 180;
            const double rr = i % 2 == 0 ? outer : inner;
            const QPointF from = c + QPointF(std::cos(a0) * rr, std::sin(a0) * rr);
            const QPointF to = c + QPointF(std::cos(a1) * rr, std::sin(a1) * rr);
            if (i == 0)
                cog.moveTo(from);
            else
                cog.lineTo(from);
            cog.lineTo(to);
        }
        cog.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(c, w * 0.13, w * 0.13);
        p.drawPath(cog.subtracted(hole));
    } else if (stem == QLatin1String("Web") || stem == QLatin1String("WebSite")) {
        p.drawEllipse(R(0.06, 0.06, 0.88, 0.88));
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, pen * 0.7));
        p.drawEllipse(R(0.3, 0.06, 0.4, 0.88));
        p.drawLine(P(0.06, 0.5), P(0.94, 0.5));
        p.drawLine(P(0.5, 0.06), P(0.5, 0.94));
        p.drawLine(P(0.14, 0.28), P(0.86, 0.28));
        p.drawLine(P(0.14, 0.72), P(0.86, 0.72));
        p.restore();
    } else if (stem == QLatin1String("Update") || stem == QLatin1String("RotateRight") || stem == QLatin1String("RotateLeft")) {
        // Arrows round a circle: two for a renewal, one for a turn.
        const bool both = stem == QLatin1String("Update");
        const bool clockwise = stem == QLatin1String("RotateRight");
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, pen * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF ring = R(0.16, 0.16, 0.68, 0.68);
        auto head = [&](double degrees, bool withClock) {
            const double a = degrees * M_PI / 180;
            const QPointF tip = ring.center() + QPointF(std::cos(a) * ring.width() / 2, -std::sin(a) * ring.height() / 2);
            // Along the circle, the way the arrow turns.
            const QPointF along = withClock ? QPointF(std::sin(a), std::cos(a)) : QPointF(-std::sin(a), -std::cos(a));
            const QPointF out(std::cos(a), -std::sin(a));
            const double s = w * 0.16;
            p.setBrush(ink);
            p.drawPolygon(QPolygonF({tip + along * s, tip + out * s * 0.8, tip - out * s * 0.8}));
            p.setBrush(Qt::NoBrush);
        };
        if (both) {
            p.drawArc(ring, 20 * 16, 140 * 16);
            p.drawArc(ring, 200 * 16, 140 * 16);
            head(20, true);
            head(200, true);
        } else {
            // Three quarters round, the head at the lower right for a turn
            // with the clock, at the lower left against it.
            p.drawArc(ring, clockwise ? 240 * 16 : 300 * 16, clockwise ? -270 * 16 : 270 * 16);
            head(clockwise ? 330 : 210, clockwise);
        }
        p.restore();
    } else if (stem == QLatin1String("Speaker") || stem == QLatin1String("ToggleMusic")) {
        p.drawPolygon(poly({{0.08, 0.36}, {0.28, 0.36}, {0.54, 0.12}, {0.54, 0.88}, {0.28, 0.64}, {0.08, 0.64}}));
        p.save();
        p.setBrush(Qt::NoBrush);
        p.drawArc(R(0.44, 0.3, 0.3, 0.4), -50 * 16, 100 * 16);
        p.drawArc(R(0.4, 0.14, 0.52, 0.72), -50 * 16, 100 * 16);
        p.restore();
    } else if (stem == QLatin1String("MaxSize")) {
        picture(R(0.2, 0.2, 0.6, 0.6));
        p.drawPolyline(poly({{0.06, 0.22}, {0.06, 0.06}, {0.22, 0.06}}));
        p.drawPolyline(poly({{0.78, 0.94}, {0.94, 0.94}, {0.94, 0.78}}));
        p.drawPolyline(poly({{0.78, 0.06}, {0.94, 0.06}, {0.94, 0.22}}));
        p.drawPolyline(poly({{0.06, 0.78}, {0.06, 0.94}, {0.22, 0.94}}));
    } else if (stem == QLatin1String("Picture") || stem == QLatin1String("SingleItem")) {
        picture(R(0.06, 0.14, 0.88, 0.72));
    } else if (stem == QLatin1String("Copy")) {
        page(0.06, 0.06, 0.6, 0.7);
        page(0.38, 0.3, 0.94, 0.94);
    } else if (stem == QLatin1String("Paste")) {
        p.drawRoundedRect(R(0.12, 0.14, 0.62, 0.8), w * 0.05, w * 0.05);
        p.save();
        p.setBrush(ink);
        p.drawRect(R(0.3, 0.06, 0.26, 0.14));
        p.restore();
        p.save();
        p.setBrush(Qt::white);
        page(0.42, 0.38, 0.94, 0.96);
        p.restore();
    } else if (stem == QLatin1String("Sort")) {
        for (int i = 0; i < 4; ++i)
            p.drawLine(P(0.08, 0.16 + 0.22 * i), P(0.08 + 0.5 - 0.1 * i, 0.16 + 0.22 * i));
        arrowDown(0.8, 0.1, 0.9);
    } else if (stem == QLatin1String("SelectAll")) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, pen * 0.8, Qt::DashLine));
        p.drawRect(R(0.04, 0.04, 0.92, 0.92));
        p.restore();
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                p.drawRect(R(0.18 + 0.36 * i, 0.18 + 0.36 * j, 0.28, 0.28));
    } else if (stem == QLatin1String("Down")) {
        p.save();
        p.setBrush(ink);
        p.drawPolygon(poly({{0.36, 0.08}, {0.64, 0.08}, {0.64, 0.46}, {0.86, 0.46}, {0.5, 0.86}, {0.14, 0.46},
            {0.36, 0.46}}));
        p.restore();
        p.drawLine(P(0.12, 0.94), P(0.88, 0.94));
    } else if (stem == QLatin1String("Label")) {
        p.drawPolygon(poly({{0.06, 0.3}, {0.62, 0.3}, {0.94, 0.5}, {0.62, 0.7}, {0.06, 0.7}}));
        p.save();
        p.setBrush(Qt::white);
        p.drawEllipse(P(0.64, 0.5), w * 0.06, w * 0.06);
        p.restore();
    } else if (stem == QLatin1String("Tree") || stem == QLatin1String("Genealogy")) {
        // Two parents over a child.
        p.drawLine(P(0.26, 0.3), P(0.26, 0.44));
        p.drawLine(P(0.74, 0.3), P(0.74, 0.44));
        p.drawLine(P(0.26, 0.44), P(0.74, 0.44));
        p.drawLine(P(0.5, 0.44), P(0.5, 0.62));
        p.drawRect(R(0.06, 0.08, 0.4, 0.24));
        p.drawRect(R(0.54, 0.08, 0.4, 0.24));
        p.drawRect(R(0.3, 0.64, 0.4, 0.26));
    } else if (stem == QLatin1String("Email")) {
        p.drawRect(R(0.06, 0.2, 0.88, 0.6));
        p.drawPolyline(poly({{0.06, 0.2}, {0.5, 0.56}, {0.94, 0.2}}));
    } else if (stem == QLatin1String("Exit")) {
        p.drawRect(R(0.14, 0.08, 0.44, 0.84));
        p.save();
        p.setBrush(ink);
        p.drawEllipse(P(0.48, 0.52), w * 0.04, w * 0.04);
        p.restore();
        p.drawLine(P(0.5, 0.5), P(0.94, 0.5));
        p.drawPolyline(poly({{0.8, 0.36}, {0.94, 0.5}, {0.8, 0.64}}));
    } else if (stem == QLatin1String("Film") || stem == QLatin1String("Movie")) {
        p.drawRect(R(0.1, 0.06, 0.8, 0.88));
        p.save();
        p.setBrush(Qt::white);
        p.drawRect(R(0.3, 0.22, 0.4, 0.56));
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.drawRect(R(0.15, 0.14 + 0.2 * i, 0.09, 0.1));
            p.drawRect(R(0.76, 0.14 + 0.2 * i, 0.09, 0.1));
        }
        p.restore();
    } else if (stem == QLatin1String("Book") || stem == QLatin1String("InstallReader")) {
        // An open book; the reader to install has an arrow down onto it.
        const double top = stem == QLatin1String("Book") ? 0.2 : 0.42;
        p.drawPolygon(poly({{0.5, top + 0.1}, {0.06, top}, {0.06, 0.92}, {0.5, 0.96}}));
        p.drawPolygon(poly({{0.5, top + 0.1}, {0.94, top}, {0.94, 0.92}, {0.5, 0.96}}));
        if (stem == QLatin1String("InstallReader"))
            arrowDown(0.5, 0.04, 0.38);
    } else if (stem == QLatin1String("Library")) {
        // Books on a shelf.
        const double lefts[] = {0.1, 0.3, 0.5};
        const double tops[] = {0.16, 0.1, 0.22};
        for (int i = 0; i < 3; ++i)
            p.drawRect(R(lefts[i], tops[i], 0.16, 0.76 - tops[i]));
        p.drawPolygon(poly({{0.66, 0.28}, {0.8, 0.22}, {0.96, 0.84}, {0.82, 0.88}}));
        p.drawLine(P(0.04, 0.94), P(0.96, 0.94));
    } else if (stem == QLatin1String("Product")) {
        // A family picture and the disc it goes onto.
        disc(R(0.38, 0.34, 0.6, 0.6));
        p.save();
        p.setBrush(Qt::white);
        p.drawRect(R(0.04, 0.06, 0.58, 0.48));
        p.restore();
        picture(R(0.1, 0.12, 0.46, 0.36));
    } else if (stem == QLatin1String("Other")) {
        page(0.16, 0.06, 0.84, 0.94);
        p.save();
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        for (const double fx : {0.34, 0.5, 0.66})
            p.drawEllipse(P(fx, 0.56), w * 0.05, w * 0.05);
        p.restore();
    } else if (stem == QLatin1String("Blank")) {
        // Nothing: a position of the list no task uses.
    } else if (stem == QLatin1String("RichText")) {
        page(0.12, 0.04, 0.88, 0.96);
        text(QStringLiteral("A"), R(0.18, 0.12, 0.4, 0.44), true);
        p.drawLine(P(0.26, 0.64), P(0.74, 0.64));
        p.drawLine(P(0.26, 0.8), P(0.66, 0.8));
    } else if (stem == QLatin1String("MovieNeedToPrepare")) {
        p.save();
        p.setBrush(QColor(240, 196, 70));
        p.setPen(QPen(QColor(150, 100, 20), pen * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolygon(poly({{0.5, 0.06}, {0.95, 0.9}, {0.05, 0.9}}));
        p.setPen(QPen(QColor(60, 40, 10), pen * 1.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(P(0.5, 0.34), P(0.5, 0.6));
        p.drawPoint(P(0.5, 0.76));
        p.restore();
    } else if (stem == QLatin1String("MoviePrepared")) {
        p.save();
        p.setBrush(kGreen);
        p.setPen(QPen(kGreen.darker(140), pen * 0.8));
        p.drawEllipse(R(0.04, 0.04, 0.92, 0.92));
        p.setPen(QPen(Qt::white, pen * 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(poly({{0.26, 0.52}, {0.43, 0.7}, {0.75, 0.32}}));
        p.restore();
    } else {
        std::fprintf(stderr, "no picture for %s\n", qPrintable(stem));
        std::exit(1);
    }
    p.restore();
}

void ToolButtonPicture(const ToolButton& b, const QString& state, bool on)
{
    // The organizer's bar holds its pictures at 32 x 32.
    const bool compact = QLatin1String(b.window) == QLatin1String("frmOrganizer");
    const QSize size = b.large ? QSize(72, 64) : (compact ? QSize(32, 32) : QSize(56, 48));
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const bool disabled = state == QLatin1String("Disabled");
    const bool down = state == QLatin1String("Down");
    const bool hi = state == QLatin1String("Hi");
    const QRectF face(1.5, 1.5, size.width() - 3, size.height() - 3);
    if (on || hi || down) {
        QColor back = on ? QColor(250, 226, 150) : kCream;
        if (down)
            back = back.darker(115);
        p.setPen(QPen(on ? QColor(190, 150, 60) : kSlate.lighter(150), 1));
        p.setBrush(back);
        p.drawRoundedRect(face, 6, 6);
    }
    const int shift = down ? 1 : 0;
    // The picture of the button above its caption, greyed when disabled. On
    // a window's dark bar an unlit button is drawn light, as the main
    // window's bar is; a lit one has its own light face.
    const QString window = QLatin1String(b.window);
    const bool onDark = !(on || hi || down)
        && (window == QLatin1String("frmOrganizer") || window == QLatin1String("frmSlideShow"));
    QColor ink = disabled ? QColor(150, 150, 150) : kSlate.darker(hi || down ? 110 : 125);
    QColor fill = disabled ? QColor(226, 226, 226) : (hi || down || on ? QColor(250, 222, 150) : kSand);
    QColor caption = disabled ? QColor(128, 128, 128) : QColor(30, 40, 45);
    if (onDark) {
        ink = disabled ? QColor(132, 152, 160) : kCream;
        fill = disabled ? kSlate.lighter(112) : kSlate.lighter(150);
        caption = disabled ? QColor(140, 160, 168) : kCream;
    }
    const double side = b.large ? 34 : (compact ? 17 : 26);
    ToolGlyph(p, QString::fromLatin1(b.stem),
        QRectF((size.width() - side) / 2.0 + shift, (b.large ? 6 : (compact ? 1 : 3)) + shift, side, side), ink, fill);
    p.setPen(caption);
    QFont font = SansFont(b.large ? 12 : (compact ? 9 : 10), !compact);
    if (compact) {
        // A long caption is narrowed to the button rather than cut.
        const int width = QFontMetrics(font).horizontalAdvance(QString::fromLatin1(b.caption));
        if (width > size.width() - 1)
            font.setStretch(std::max(60, 100 * (size.width() - 1) / width));
    }
    p.setFont(font);
    p.drawText(QRectF(shift, size.height() - (b.large ? 20 : (compact ? 13 : 16)) + shift, size.width(), compact ? 13 : 14),
        Qt::AlignCenter, QString::fromLatin1(b.caption));
    p.end();
    QString key = QString::fromLatin1(b.stem) + QLatin1Char('_') + state;
    if (on)
        key += QStringLiteral("_On");
    const QString list = b.large ? QStringLiteral("imgListToolbar_Large") : QStringLiteral("imgListToolbar");
    Save(img, QStringLiteral("toolbar/%1/%2/%3.png").arg(QLatin1String(b.window), list, key));
}

// Small pictures of single commands and states: the item editor's rich-text
// button and the movie item's prepared / to-prepare marks in the organizer.
void CommandPictures()
{
    const struct {
        const char* stem;
        const char* file;
        int side;
    } pictures[] = {
        {"RichText", "organizer/commands/RichText.png", 16},
        {"MovieNeedToPrepare", "organizer/commands/MovieNeedToPrepare.png", 18},
        {"MoviePrepared", "organizer/commands/MoviePrepared.png", 18},
    };
    for (const auto& c : pictures) {
        QImage img = NewImage(c.side, c.side);
        QPainter p(&img);
        ToolGlyph(p, QLatin1String(c.stem), QRectF(0, 0, c.side, c.side), kSlate.darker(125), kSand);
        p.end();
        Save(img, QLatin1String(c.file));
    }
}

void ToolButtons()
{
    const QStringList states
        = {QStringLiteral("Normal"), QStringLiteral("Hi"), QStringLiteral("Down"), QStringLiteral("Disabled")};
    for (const ToolButton& b : kToolButtons) {
        for (const QString& s : states) {
            ToolButtonPicture(b, s, false);
            if (b.toggle && s != QLatin1String("Disabled"))
                ToolButtonPicture(b, s, true);
        }
    }
}

// --- Organizer: task-panel icons, item-kind icons, narration symbols ----------

// A 16 x 16 task icon: a line drawing in the tool bars' look.
void TaskIcon(int position, const QString& stem)
{
    QImage img = NewImage(16, 16);
    QPainter p(&img);
    ToolGlyph(p, stem, QRectF(1, 1, 14, 14), kSlate.darker(125), kSand);
    p.end();
    Save(img, QStringLiteral("organizer/explorer/%1.png").arg(position, 2, 10, QLatin1Char('0')));
}

void OrganizerTaskIcons()
{
    // By position, the picture of each key of the task list (new, open,
    // delete, details, ...); position 12 has none.
    const char* const stems[] = {"New", "Open", "pctDelete", "pctViewObjectList", "Build", "DesignMenu", "Disc",
        "pctFind", "Settings", "pctHelp", "pctNewImageDesigner", "Blank", "pctImport", "Web", "Disc", "Open", "Update",
        "Document", "Speaker", "pctButtonFunction", "pctSlideshow", "pctCamera", "MaxSize", "RotateRight",
        "RotateLeft", "pctEdit", "Copy", "Paste", "Sort", "SelectAll", "Down", "FolderNew", "New", "Label", "Tree",
        "Email", "Exit"};
    for (int position = 1; position <= int(std::size(stems)); ++position)
        TaskIcon(position, QString::fromLatin1(stems[position - 1]));
}

// The item-kind icons of the item grid, keyed by the grid's "icon" values,
// with a variant lit in gold for a selected row.
void OrganizerKindIcons()
{
    const struct {
        const char* key;
        const char* stem;
    } kinds[] = {
        {"Picture", "Picture"},
        {"ImageDesigner", "pctNewImageDesigner"},
        {"Sound", "Speaker"},
        {"Video", "Film"},
        {"Genealogy", "Tree"},
        {"Slide", "pctSlideshow"},
        {"Document", "Document"},
        {"Other", "Other"},
    };
    for (const auto& k : kinds) {
        for (int hi = 0; hi < 2; ++hi) {
            QImage img = NewImage(24, 24);
            QPainter p(&img);
            ToolGlyph(p, QLatin1String(k.stem), QRectF(2, 2, 20, 20), kSlate.darker(hi ? 110 : 125),
                hi ? QColor(250, 222, 150) : kSand);
            p.end();
            Save(img, QStringLiteral("organizer/kinds/%1%2.png").arg(QLatin1String(k.key), hi ? QStringLiteral("Hi") : QString()));
        }
    }
}

// The pictures of a menu button's functions (the button-function dialog,
// the property panel), 48 x 48 and lit in gold for the chosen row.
void FunctionPictures()
{
    const struct {
        const char* key;
        const char* stem;
    } functions[] = {
        {"EntireProject", "EntireProject"}, {"Folder", "Folder"}, {"SingleItem", "SingleItem"}, {"Search", "pctFind"},
        {"InstallReader", "InstallReader"}, {"ToggleMusic", "ToggleMusic"}, {"WebSite", "WebSite"},
        {"Email", "Email"}, {"Exit", "Exit"}, {"Movie", "Movie"},
    };
    for (const auto& f : functions)
        for (int hi = 0; hi < 2; ++hi) {
            QImage img = NewImage(48, 48);
            QPainter p(&img);
            ToolGlyph(p, QLatin1String(f.stem), QRectF(4, 4, 40, 40), kSlate.darker(hi ? 110 : 125),
                hi ? QColor(250, 222, 150) : kSand);
            p.end();
            Save(img, QStringLiteral("functions/%1%2.png").arg(QLatin1String(f.key), hi ? QStringLiteral("Hi") : QString()));
        }
}

// The narration symbols of the grid: play or stop on white or on the
// selected-row colour.
void OrganizerPlayIcons()
{
    const QColor highBack(192, 207, 207);
    for (int stop = 0; stop < 2; ++stop) {
        for (int hi = 0; hi < 2; ++hi) {
            QImage img = NewImage(16, 16, hi ? highBack : Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            Glyph(p, stop ? QStringLiteral("stop") : QStringLiteral("play"), QRectF(1, 1, 14, 14),
                stop ? QColor(176, 60, 50) : kGreen);
            p.end();
            Save(img, QStringLiteral("organizer/play/%1_%2.png")
                          .arg(stop ? QStringLiteral("TINYSTOP") : QStringLiteral("TINYPLAY"),
                              hi ? QStringLiteral("HIGHBACK") : QStringLiteral("WHITEBACK")));
        }
    }
}

// --- the main window -------------------------------------------------------------

// A simple line drawing for each of the main window's picture buttons.
void MainIcon(QPainter& p, const QString& kind, QRectF r, QColor ink, QColor fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
    if (kind == QLatin1String("New")) {
        QPainterPath page;
        page.moveTo(x + w * 0.22, y + h * 0.08);
        page.lineTo(x + w * 0.62, y + h * 0.08);
        page.lineTo(x + w * 0.80, y + h * 0.28);
        page.lineTo(x + w * 0.80, y + h * 0.92);
        page.lineTo(x + w * 0.22, y + h * 0.92);
        page.closeSubpath();
        p.drawPath(page);
        p.drawLine(QPointF(x + w * 0.51, y + h * 0.40), QPointF(x + w * 0.51, y + h * 0.76));
        p.drawLine(QPointF(x + w * 0.33, y + h * 0.58), QPointF(x + w * 0.69, y + h * 0.58));
    } else if (kind == QLatin1String("Open") || kind == QLatin1String("ImportMedia")) {
        QPainterPath folder;
        folder.moveTo(x + w * 0.08, y + h * 0.22);
        folder.lineTo(x + w * 0.38, y + h * 0.22);
        folder.lineTo(x + w * 0.46, y + h * 0.32);
        folder.lineTo(x + w * 0.92, y + h * 0.32);
        folder.lineTo(x + w * 0.92, y + h * 0.86);
        folder.lineTo(x + w * 0.08, y + h * 0.86);
        folder.closeSubpath();
        p.drawPath(folder);
        if (kind == QLatin1String("ImportMedia")) {
            p.drawLine(QPointF(x + w * 0.5, y + h * 0.42), QPointF(x + w * 0.5, y + h * 0.76));
            p.drawPolyline(QPolygonF({QPointF(x + w * 0.36, y + h * 0.62), QPointF(x + w * 0.5, y + h * 0.76),
                QPointF(x + w * 0.64, y + h * 0.62)}));
        } else {
            p.drawLine(QPointF(x + w * 0.08, y + h * 0.44), QPointF(x + w * 0.92, y + h * 0.44));
        }
    } else if (kind == QLatin1String("Exit")) {
        p.drawRect(QRectF(x + w * 0.18, y + h * 0.10, w * 0.42, h * 0.80));
        p.drawLine(QPointF(x + w * 0.48, y + h * 0.5), QPointF(x + w * 0.92, y + h * 0.5));
        p.drawPolyline(QPolygonF({QPointF(x + w * 0.78, y + h * 0.36), QPointF(x + w * 0.92, y + h * 0.5),
            QPointF(x + w * 0.78, y + h * 0.64)}));
    } else if (kind == QLatin1String("Build")) {
        for (int i = 2; i >= 0; --i)
            p.drawRect(QRectF(x + w * (0.14 + 0.1 * i), y + h * (0.40 - 0.12 * i), w * 0.56, h * 0.46));
    } else if (kind == QLatin1String("DesignMenu")) {
        p.drawRoundedRect(QRectF(x + w * 0.10, y + h * 0.14, w * 0.80, h * 0.72), 3, 3);
        p.setBrush(ink);
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(x + w * 0.22, y + h * (0.28 + 0.18 * i), w * 0.18, h * 0.08));
        p.setBrush(fill);
        p.drawEllipse(QRectF(x + w * 0.52, y + h * 0.30, w * 0.26, h * 0.40));
    } else if (kind == QLatin1String("Publish")) {
        p.drawEllipse(QRectF(x + w * 0.10, y + h * 0.10, w * 0.80, h * 0.80));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(x + w * 0.40, y + h * 0.40, w * 0.20, h * 0.20));
    } else if (kind == QLatin1String("TestProject")) {
        p.drawRoundedRect(QRectF(x + w * 0.08, y + h * 0.16, w * 0.84, h * 0.68), 4, 4);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(x + w * 0.40, y + h * 0.32), QPointF(x + w * 0.66, y + h * 0.50),
            QPointF(x + w * 0.40, y + h * 0.68)}));
    } else { // MoreOptions
        p.setBrush(ink);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(x + w * (0.24 + 0.26 * i), y + h * 0.5), w * 0.08, w * 0.08);
    }
    p.restore();
}

// One look of a picture button: the normal look is flat, the highlighted one
// lit on a raised face, the pressed one darker and one pixel lower.
void MainButton(const QString& kind, const QString& caption, QSize size, bool onBar, int look)
{
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = onBar ? kCream : kSlate.darker(120);
    const QColor gold(214, 170, 84);
    const int shift = look == 2 ? 1 : 0;
    const QRectF face = QRectF(1.5, 1.5 + shift, size.width() - 3, size.height() - 3 - shift);
    if (look > 0) {
        QLinearGradient g(face.topLeft(), face.bottomLeft());
        const QColor base = onBar ? kSlate.lighter(135) : QColor(246, 236, 214);
        g.setColorAt(0, look == 2 ? base.darker(118) : base.lighter(112));
        g.setColorAt(1, look == 2 ? base.darker(105) : base.darker(108));
        p.setPen(QPen(gold, look == 2 ? 2.0 : 1.5));
        p.setBrush(g);
        p.drawRoundedRect(face, 8, 8);
    }
    const QColor iconFill = look > 0 ? QColor(250, 222, 150) : (onBar ? kSlate.lighter(150) : kSand);
    const bool wide = size.width() > size.height() * 2;
    QRectF icon;
    QRectF text;
    if (wide) {
        const double s = size.height() - 20;
        icon = QRectF(12, 10 + shift, s, s);
        text = QRectF(s + 22, shift, size.width() - s - 26, size.height());
    } else {
        const double s = size.height() * 0.5;
        icon = QRectF((size.width() - s) / 2, 7 + shift, s, s);
        text = QRectF(2, 9 + s + shift, size.width() - 4, size.height() - s - 12);
    }
    MainIcon(p, kind, icon, look > 0 && !onBar ? kSlate.darker(140) : ink, iconFill);
    p.setPen(look > 0 && !onBar ? kSlate.darker(150) : ink);
    p.setFont(SansFont(wide ? 17 : 13, true));
    p.drawText(text, (wide ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, caption);
    p.end();
    static const char* const looks[] = {"Normal", "Hi", "Down"};
    Save(img, QStringLiteral("main/buttons/pct%1_%2.png").arg(kind, QLatin1String(looks[look])));
}

void MainWindowPictures()
{
    // The top bar: the program's name on slate, a gold rule below.
    QImage top = NewImage(900, 104);
    {
        QPainter p(&top);
        QLinearGradient g(0, 0, 0, 104);
        g.setColorAt(0, kSlate.lighter(118));
        g.setColorAt(1, kSlate.darker(125));
        p.fillRect(top.rect(), g);
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(QColor(255, 255, 255, 10 + 3 * i), 1));
            p.drawLine(0, 20 + 14 * i, 900, 6 + 14 * i);
        }
        p.setPen(QPen(QColor(196, 160, 82), 3));
        p.drawLine(0, 102, 900, 102);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f(QStringLiteral("Liberation Serif"));
        f.setPixelSize(54);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(20, 34, 42, 120));
        p.drawText(QRect(30, 3, 500, 100), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvanta"));
        p.setPen(kCream);
        p.drawText(QRect(28, 0, 500, 100), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvanta"));
        p.setFont(SansFont(14));
        p.setPen(QColor(230, 214, 170));
        p.drawText(QRect(32, 72, 500, 24), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("Family presentations on disc"));
    }
    Save(top, QStringLiteral("main/topbar.png"));

    // The left bar under it, down to the window's bottom.
    QImage left = NewImage(112, 456);
    {
        QPainter p(&left);
        QLinearGradient g(0, 0, 112, 0);
        g.setColorAt(0, kSlate.darker(125));
        g.setColorAt(1, kSlate.lighter(105));
        p.fillRect(left.rect(), g);
        p.setPen(QPen(QColor(196, 160, 82), 3));
        p.drawLine(110, 0, 110, 456);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i) {
            p.setBrush(QColor(255, 255, 255, 14 + 4 * i));
            p.drawEllipse(QPointF(56, 60 + 64 * i), 20 - 2 * i, 20 - 2 * i);
        }
    }
    Save(left, QStringLiteral("main/leftbar.png"));

    const struct {
        const char* kind;
        const char* caption;
        QSize size;
        bool onBar;
    } buttons[] = {
        {"New", "New", {96, 84}, true},
        {"Open", "Open", {96, 84}, true},
        {"ImportMedia", "Import", {96, 84}, true},
        {"Exit", "Exit", {88, 72}, true},
        {"Build", "Build Project", {176, 62}, false},
        {"DesignMenu", "Design Menu", {176, 62}, false},
        {"Publish", "Publish", {176, 62}, false},
        {"TestProject", "Test", {176, 62}, false},
        {"MoreOptions", "More Options", {176, 62}, false},
    };
    for (const auto& b : buttons)
        for (int look = 0; look < 3; ++look)
            MainButton(QLatin1String(b.kind), QLatin1String(b.caption), b.size, b.onBar, look);

    // The welcome panel shown while no project is open.
    QImage welcome = NewImage(340, 200);
    {
        QPainter p(&welcome);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(196, 160, 82), 2));
        p.setBrush(QColor(250, 244, 230, 235));
        p.drawRoundedRect(QRectF(2, 2, 336, 196), 14, 14);
        for (int i = 0; i < 3; ++i) {
            const QRectF r(40 + 34 * i, 24 + 6 * (2 - i), 100, 76);
            p.setPen(QPen(kSlate.darker(120), 1.5));
            p.setBrush(QColor(255, 255, 255));
            p.drawRect(r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(120 + 30 * i, 150, 170 - 25 * i));
            p.drawRect(r.adjusted(6, 6, -6, -18));
        }
        p.setPen(QPen(kSlate.darker(120), 1.5));
        p.setBrush(kSand);
        p.drawEllipse(QRectF(228, 26, 82, 82));
        p.setBrush(QColor(250, 244, 230));
        p.drawEllipse(QRectF(260, 58, 18, 18));
        p.setPen(kSlate.darker(130));
        p.setFont(SansFont(20, true));
        p.drawText(QRect(0, 116, 340, 32), Qt::AlignCenter, QStringLiteral("Welcome"));
    }
    Save(welcome, QStringLiteral("main/welcome.png"));

    // The eight pieces of the big thumbnail's shadow, at their own sizes; the
    // thumbnail covers their inner parts. Each piece knows where the box it
    // frames lies in it.
    const struct {
        QSize size;
        QPoint boxOrigin; // the box's top-left in the piece
    } pieces[] = {
        {{31, 32}, {12, 14}}, {{36, 33}, {-8, 14}}, {{31, 31}, {17 - 260, 14}}, {{22, 36}, {8 - 260, -14}},
        {{33, 30}, {19 - 260, 17 - 260}}, {{36, 24}, {-10, 11 - 260}}, {{24, 31}, {12, 18 - 260}},
        {{22, 36}, {12, -18}},
    };
    // Where the edge pieces lie around a 260 x 260 box at (0, 0): a corner
    // leaves clear what an edge piece already covers, so that no part of the
    // shadow is drawn twice.
    const QRect edges[] = {QRect(8, -14, 235, 33), QRect(252, 14, 22, 229), QRect(10, 249, 238, 24),
                           QRect(-12, 18, 22, 237)};
    for (int i = 0; i < 8; ++i) {
        QImage img = NewImage(pieces[i].size.width(), pieces[i].size.height());
        const QRect box(pieces[i].boxOrigin, QSize(260, 260));
        const bool corner = i % 2 == 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QPoint inBox(x - box.left(), y - box.top());
                bool covered = false;
                for (const QRect& e : edges)
                    covered = covered || (corner && e.contains(inBox));
                if (covered)
                    continue;
                // Distance outside the box; the light comes from the top left.
                const double dx = std::max({0.0, double(box.left() - x), double(x - box.right())});
                const double dy = std::max({0.0, double(box.top() - y), double(y - box.bottom())});
                const bool lit = x < box.left() || y < box.top();
                const double d = std::hypot(dx, dy) * (lit ? 2.2 : 1.3);
                PutShadow(img, x, y, int(std::lround(ShadowAlpha(d) * (lit ? 0.6 : 1.1))));
            }
        Save(img, QStringLiteral("main/shade%1.png").arg(i));
    }
}

void WriteResourceList(const QString& qrcPath)
{
    QFile f(qrcPath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrcPath));
        std::exit(1);
    }
    QTextStream out(&f);
    out << "<!-- Written by resources/tools/make-pictures.sh; do not edit. -->\n";
    out << "<RCC>\n  <qresource prefix=\"/pictures\">\n";
    g_written.sort();
    const QString rel = QDir(QFileInfo(qrcPath).absolutePath()).relativeFilePath(g_root);
    for (const QString& w : g_written)
        out << "    <file alias=\"" << w << "\">" << rel << '/' << w << "</file>\n";
    out << "  </qresource>\n</RCC>\n";
}

void PlaydeckPictures(); // the player's, at the end of this file

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakePictures <resources/pictures> <resource list .qrc>\n");
        return 2;
    }
    g_root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir(g_root).removeRecursively();
    QDir().mkpath(g_root);
    Background();
    Shadows();
    Hand();
    Bullet();
    HelpIcon(QStringLiteral("help"), QColor(200, 150, 60));
    HelpIcon(QStringLiteral("help_green"), kGreen);
    HelpIcon(QStringLiteral("help_blue"), QColor(70, 110, 180));
    SoundButtons();
    StereoPanel();
    Clock();
    MiscTheme();
    ProgressPieces();
    ProductPictures();
    ToolButtons();
    CommandPictures();
    SettingsCategoryIcons();
    PlaydeckPictures();
    OrganizerTaskIcons();
    OrganizerKindIcons();
    FunctionPictures();
    OrganizerPlayIcons();
    MainWindowPictures();
    WriteResourceList(QString::fromLocal8Bit(argv[2]));
    std::printf("%lld pictures\n", static_cast<long long>(g_written.size()));
    return 0;
}

// --- the player's pictures ---------------------------------------------------

namespace {

// The knob of the player's progress slider, normal and lit under the pointer.
void PlaydeckSlider(bool hi)
{
    QImage img = NewImage(15, 15);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(5.5, 5.0), 8.0);
    shine.setColorAt(0, hi ? QColor(255, 255, 255) : QColor(225, 225, 225));
    shine.setColorAt(1, hi ? QColor(250, 200, 90) : QColor(140, 140, 140));
    p.setPen(QPen(hi ? QColor(190, 140, 40) : QColor(80, 80, 80), 1));
    p.setBrush(shine);
    p.drawEllipse(QRectF(1.5, 1.5, 12, 12));
    p.end();
    Save(img, hi ? QStringLiteral("playdeck/slider_hi.png") : QStringLiteral("playdeck/slider_normal.png"));
}

// One picture of the control bar's previous, play, pause and next buttons:
// look 0 normal, 1 under the pointer, 2 disabled, 3 pressed. A rounded dark
// face on the bar's grey, its symbol light; lit, the rim and the symbol
// take the knob's warm highlight; pressed, the face sinks and the symbol
// moves one pixel down and right.
void PlaydeckBarButton(const QString& kind, QSize size, int look)
{
    QImage img = NewImage(size.width(), size.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hi = look == 1, disabled = look == 2, pressed = look == 3;
    const QRectF face(3.5, 3.5, size.width() - 7, size.height() - 7);
    QLinearGradient g(0, face.top(), 0, face.bottom());
    if (pressed) {
        g.setColorAt(0, QColor(0x24, 0x24, 0x24));
        g.setColorAt(1, QColor(0x46, 0x46, 0x46));
    } else if (hi) {
        g.setColorAt(0, QColor(0x84, 0x84, 0x84));
        g.setColorAt(1, QColor(0x4a, 0x4a, 0x4a));
    } else if (disabled) {
        g.setColorAt(0, QColor(0x48, 0x48, 0x48));
        g.setColorAt(1, QColor(0x40, 0x40, 0x40));
    } else {
        g.setColorAt(0, QColor(0x68, 0x68, 0x68));
        g.setColorAt(1, QColor(0x32, 0x32, 0x32));
    }
    const QColor rim = hi ? QColor(250, 200, 90) : pressed ? QColor(190, 140, 40) : disabled ? QColor(0x5c, 0x5c, 0x5c)
                                                                                           : QColor(0x28, 0x28, 0x28);
    p.setPen(QPen(rim, hi || pressed ? 1.5 : 1));
    p.setBrush(g);
    p.drawRoundedRect(face, 8, 8);
    if (!pressed && !disabled) {
        p.setPen(QPen(QColor(255, 255, 255, hi ? 90 : 50), 1));
        p.drawLine(QPointF(face.left() + 7, face.top() + 1.5), QPointF(face.right() - 7, face.top() + 1.5));
    }
    const QColor ink = hi ? QColor(255, 255, 255) : pressed ? QColor(250, 214, 130) : disabled ? QColor(0x6c, 0x6c, 0x6c)
                                                                                             : QColor(222, 222, 222);
    QPointF m = face.center();
    if (pressed)
        m += QPointF(1, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPainterPath path;
    if (kind == QLatin1String("pause")) {
        path.addRoundedRect(QRectF(m.x() - 8, m.y() - 10, 6, 20), 1, 1);
        path.addRoundedRect(QRectF(m.x() + 2, m.y() - 10, 6, 20), 1, 1);
    } else if (kind == QLatin1String("play")) {
        path.moveTo(m.x() - 6, m.y() - 11);
        path.lineTo(m.x() + 10, m.y());
        path.lineTo(m.x() - 6, m.y() + 11);
        path.closeSubpath();
    } else {
        // Previous and next: two arrow heads and a stop bar.
        const double s = kind == QLatin1String("left") ? -1 : 1;
        const double x = m.x() - s * 1.5;
        path.setFillRule(Qt::WindingFill);
        for (double off : {-5.0, 5.0}) {
            path.moveTo(x + off - s * 6, m.y() - 9);
            path.lineTo(x + off + s * 6, m.y());
            path.lineTo(x + off - s * 6, m.y() + 9);
            path.closeSubpath();
        }
        path.addRect(QRectF(x + s * 12.5 - 1.5, m.y() - 9, 3, 18));
    }
    p.drawPath(path);
    p.end();
    Save(img, QStringLiteral("playdeck/%1_%2.png").arg(kind).arg(look));
}

// The face of the progress track, stretched over it: a sunken blue groove.
void PlaydeckProgressFace()
{
    QImage img = NewImage(16, 12);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 12);
    g.setColorAt(0, QColor(0x1e, 0x3a, 0x58));
    g.setColorAt(0.45, QColor(0x4a, 0x7e, 0xb4));
    g.setColorAt(1, QColor(0x2c, 0x5a, 0x86));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(0x14, 0x20, 0x2c));
    p.drawLine(0, 0, 15, 0);
    p.setPen(QColor(0x80, 0xa8, 0xd0));
    p.drawLine(0, 11, 15, 11);
    p.end();
    Save(img, QStringLiteral("playdeck/progress_face.png"));
}

void PlaydeckPictures()
{
    PlaydeckSlider(false);
    PlaydeckSlider(true);
    const std::pair<const char*, QSize> buttons[]
        = {{"left", QSize(55, 46)}, {"right", QSize(53, 46)}, {"play", QSize(48, 46)}, {"pause", QSize(48, 46)}};
    for (const auto& [kind, size] : buttons)
        for (int look = 0; look < 4; ++look)
            PlaydeckBarButton(QString::fromLatin1(kind), size, look);
    PlaydeckProgressFace();
}

} // namespace
