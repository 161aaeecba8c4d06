// Draws the menu designer's own pictures into resources/pictures: the shape
// chooser's 40 x 40 picture of every shape (the page's own shape renderer,
// a blue gradient with a dark outline) and the lock tool's blink picture.
#include "FakeRenderHost.h"
#include "ImageControl.h"
#include "MenuPage.h"
#include "ObjectRenderers.h"
#include "ShapeChooserLayout.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

using namespace cv::menu;

namespace {

// Creates the parent folder first, because QImage::save does not; the picture format follows from
// the suffix of the path. A failure is printed and returned, so main can go on with the other
// pictures.
bool Save(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path)) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Each shape goes through the same slot, shape 0 of the page, and is then copied into a picture of
// its own. When nothing was composed, the result is a fully transparent picture, not a null one.
QImage DrawChooserPicture(MenuPage& page, ObjectRenderers& renderers, int code)
{
    constexpr int side = 34;
    page.UnloadObject(ItemShape, 0);
    CanvasControl& c = page.LoadControl(ItemShape, 0);
    // Control sizes count 15 units to a pixel: 34 pixels become 510.
    c.width = c.height = side * 15;
    page.LoadBitmaps(ItemShape, 0);
    ShapeInfo& s = page.FrontPageShapes[0];
    // Starts from the defaults, so a field that is not set below cannot carry over from the shape
    // drawn before.
    s = ShapeInfo();
    s.shape = code;
    s.fill.fillType = FillFade;
    s.fill.fadeStyle = 4001;
    s.fill.fadeFrom = cv::MakeRgbLong(150, 200, 250);
    s.fill.fadeTo = cv::MakeRgbLong(20, 70, 160);
    s.border = {cv::MakeRgbLong(20, 30, 60), true, 1};
    renderers.DrawShape(0);
    QImage out(kShapePictureSide, kShapePictureSide, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const cv::ImageControl* composed = page.Composed(ItemShape, 0);
    if (composed && composed->HasImage()) {
        // The composed colours are already blended onto black through the
        // alpha plane, as the page compositor draws them.
        const cv::ImageBitmap b = composed->ImageHandle();
        QImage figure(b.width(), b.height(), QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < b.height(); ++y) {
            const QRgb* c = reinterpret_cast<const QRgb*>(b.color.constScanLine(y));
            const uchar* a = b.alpha.isNull() ? nullptr : b.alpha.constScanLine(y);
            QRgb* o = reinterpret_cast<QRgb*>(figure.scanLine(y));
            for (int x = 0; x < b.width(); ++x) {
                const int alpha = a ? a[x] : 255;
                // In a premultiplied format no colour may exceed its alpha, so each one is capped:
                // red 130 at alpha 100 is stored as 100.
                o[x] = qRgba(std::min(qRed(c[x]), alpha), std::min(qGreen(c[x]), alpha), std::min(qBlue(c[x]), alpha), alpha);
            }
        }
        // The composed bitmap leaves room for effects: keep what is drawn.
        QRect drawn;
        // Grows the bounding box pixel by pixel; the first drawn pixel replaces the null
        // rectangle. With no drawn pixel the box stays invalid and the figure is kept whole.
        for (int y = 0; y < figure.height(); ++y)
            for (int x = 0; x < figure.width(); ++x)
                if (qAlpha(figure.pixel(x, y)) != 0)
                    drawn |= QRect(x, y, 1, 1);
        if (drawn.isValid())
            figure = figure.copy(drawn);
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize fit = figure.size().scaled(QSize(38, 38), Qt::KeepAspectRatio);
        // Larger figures are shrunk, smaller ones keep their size: 76 x 38 becomes 38 x 19 and is
        // then placed at (1, 10).
        const QSize size = figure.width() > 38 || figure.height() > 38 ? fit : figure.size();
        p.drawImage(QRect(QPoint((40 - size.width()) / 2, (40 - size.height()) / 2), size), figure);
    }
    return out;
}

// The lock tool in its blink look: a bright padlock on an orange face.
QImage LockBlink()
{
    QImage img(56, 48, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(170, 80, 20), 1));
    p.setBrush(QColor(255, 170, 60));
    p.drawRoundedRect(QRectF(1.5, 1.5, 53, 45), 6, 6);
    p.setPen(QPen(QColor(90, 40, 10), 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this is the upper half: the shackle.
    p.drawArc(QRectF(20, 6, 16, 18), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 40, 10));
    p.drawRoundedRect(QRectF(16, 16, 24, 20), 3, 3);
    p.setBrush(QColor(255, 230, 120));
    p.drawEllipse(QPointF(28, 25), 3, 3);
    p.setPen(QColor(60, 30, 10));
    QFont f(QStringLiteral("Liberation Sans"), 8, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(0, 34, 56, 14), Qt::AlignCenter, QStringLiteral("Locked"));
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Usage: MakeDesignerPictures <pictures folder>\n");
        return 2;
    }
    const QString out = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    MenuPage page;
    FakeRenderHost host;
    ObjectRenderers renderers(page, host);
    renderers.workingFolder = scratch.path() + QLatin1Char('/');
    bool ok = true;
    QSet<int> done;
    for (const ShapePicture& s : ShapeChooserPictures()) {
        // The file is named by the code alone, so a code that is listed twice needs only one
        // drawing.
        if (done.contains(s.code))
            continue;
        done.insert(s.code);
        // Save stands left of the &&, so it runs even after an earlier failure, while ok stays
        // false once it has become false.
        ok = Save(DrawChooserPicture(page, renderers, s.code), out + QStringLiteral("shapes/shape%1.png").arg(s.code)) && ok;
    }
    ok = Save(LockBlink(), out + QStringLiteral("designer/pctLockBlink.png")) && ok;
    return ok ? 0 : 1;
}
