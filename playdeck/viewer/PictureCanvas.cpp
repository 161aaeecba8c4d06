/*
 * Reads a picture file into pixels and paints those pixels for the picture box. The places come
 * from PictureGeometry: BuildCanvas is given a Fit and PaintZoomed a Zoomed, while LoadPicture
 * works out a Fit of its own just to choose a decoding size. A failed load leaves the picture null
 * with the reason in Loaded::error, and both painters then show plain background.
 */
#include "PictureCanvas.h"

#include "ImageControl.h"
#include "ImageFiles.h"

#include <QFile>
#include <QPainter>

namespace PictureCanvas {

Loaded LoadPicture(const QString& path, const QSize& fitBox)
{
    Loaded out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("The picture file could not be opened.");
        return out;
    }
    const QByteArray data = file.readAll();
    cv::imagefiles::FileInfo info;
    if (const cv::imagefiles::Result r = cv::imagefiles::ReadInfoFromData(data, path, info); !r.ok()) {
        out.error = r.message;
        return out;
    }
    // The decoder's limits are the organizer's: a picture the project took
    // is shown, decoded scaled where only its fitted view is needed.
    out.size = QSize(info.width, info.height);
    // Stays invalid unless a JPEG has to shrink. A very thin picture can have a fitted side of 0
    // (4000 x 2 in a box 1000 wide gives height 0), so each side is raised to at least 1.
    QSize atLeast;
    if (fitBox.isValid() && info.format == cv::ImgFormatJpeg) {
        const PictureGeometry::Fit fit
            = PictureGeometry::FitPicture(float(fitBox.width()), float(fitBox.height()), info.width, info.height);
        if (fit.scaled)
            atLeast = QSize(std::max(fit.fitWidth, 1), std::max(fit.fitHeight, 1));
    }
    cv::ImageBitmap bitmap;
    if (const cv::imagefiles::Result r = cv::imagefiles::Decode(data, path, 32, atLeast, bitmap); !r.ok()) {
        out.error = r.message;
        return out;
    }
    out.picture = bitmap.color.convertToFormat(QImage::Format_RGB32);
    if (out.picture.isNull())
        out.error = QStringLiteral("There is not enough memory for the picture.");
    return out;
}

QImage BuildCanvas(const QImage& picture, const PictureGeometry::Fit& fit, QRgb background, bool whiteBorder)
{
    QImage canvas(std::max(fit.canvasWidth, 1), std::max(fit.canvasHeight, 1), QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    canvas.fill(background);
    if (picture.isNull())
        return canvas;
    QPainter p(&canvas);
    // The frame is a filled rectangle, so it must go down before the picture, which then covers
    // all but its one-pixel rim.
    if (whiteBorder)
        p.fillRect(fit.Border(), Qt::white);
    const QRect place(fit.fitLeft, fit.fitTop, fit.fitWidth, fit.fitHeight);
    // A picture that was decoded at a reduced size is still brought to the exact fitted size here.
    if (fit.scaled)
        p.drawImage(place.topLeft(), picture.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        p.drawImage(place.topLeft(), picture);
    return canvas;
}

void PaintZoomed(QImage& target, const QImage& picture, const PictureGeometry::Zoomed& view, QRgb background,
    bool whiteBorder, bool smooth)
{
    target.fill(background);
    if (picture.isNull())
        return;
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    const QRect dest(view.dest.left, view.dest.top, view.dest.Width(), view.dest.Height());
    const QRect source(view.source.left, view.source.top, view.source.Width(), view.source.Height());
    p.setClipRect(dest);
    p.drawImage(dest, picture, source);
    if (whiteBorder) {
        // A one-pixel pen draws the right and bottom lines just past dest, where the clip would
        // cut them off.
        p.setClipping(false);
        p.setPen(Qt::white);
        p.drawRect(QRect(dest.topLeft(), QSize(dest.width(), dest.height())));
    }
}

} // namespace PictureCanvas
