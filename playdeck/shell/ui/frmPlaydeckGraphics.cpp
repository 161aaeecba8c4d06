/*
 * Draws the splash in memory, loads the player's other pictures from the built-in resources and
 * keeps them in one object for the rest of the run. The first call of Get() does all the loading,
 * so it must come after the application object exists, because a QPixmap needs one.
 */
#include "frmPlaydeckGraphics.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QtGlobal>

#include <utility>

namespace {

// The splash: a deep blue card with the player's name and a strip of film.
QPixmap DrawSplash()
{
    QImage image(367, 184, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 184);
    sky.setColorAt(0, QColor(28, 52, 96));
    sky.setColorAt(1, QColor(10, 20, 44));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(232, 196, 120));
    // Nine holes, 24 wide, at a step of 36: the last starts at 24 + 8 * 36 = 312 and ends at 336,
    // inside the width of 367.
    for (int i = 0; i < 9; ++i)
        p.drawRoundedRect(QRectF(24 + i * 36, 136, 24, 16), 3, 3);
    p.setPen(QColor(250, 246, 232));
    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 30, 367, 64), Qt::AlignCenter, QStringLiteral("Playdeck"));
    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(14);
    p.setFont(line);
    p.setPen(QColor(200, 210, 230));
    p.drawText(QRect(0, 92, 367, 24), Qt::AlignCenter, QStringLiteral("Loading the presentation..."));
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

frmPlaydeckGraphics& frmPlaydeckGraphics::Get()
{
    static frmPlaydeckGraphics graphics;
    return graphics;
}

frmPlaydeckGraphics::frmPlaydeckGraphics()
{
    // Registers the resource data with Qt, which is needed before the :/pictures paths below when
    // that data is linked in from a static library.
    Q_INIT_RESOURCE(CorvantaPictures);
    pctSliderHi = QPixmap(QStringLiteral(":/pictures/playdeck/slider_hi.png"));
    pctSliderNormal = QPixmap(QStringLiteral(":/pictures/playdeck/slider_normal.png"));
    pctSplash = DrawSplash();
    const std::pair<QPixmap*, const char*> buttons[]
        = {{imgLeft, "left"}, {imgRight, "right"}, {imgPlay, "play"}, {imgPause, "pause"}};
    // Each pair points at the first of four pixmaps, so look 2 of "left" is read from left_2.png.
    for (const auto& [looks, name] : buttons)
        for (int look = 0; look < 4; ++look)
            looks[look] = QPixmap(QStringLiteral(":/pictures/playdeck/%1_%2.png").arg(QLatin1String(name)).arg(look));
    imgProgressForSlider = QPixmap(QStringLiteral(":/pictures/playdeck/progress_face.png"));
}
