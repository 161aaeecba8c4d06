#pragma once

#include "PictureGeometry.h"

#include <QImage>
#include <QString>

// The pictures the viewer paints: a picture file read into memory, the
// canvas of exactly the picture box's size with the picture fitted on it,
// and the zoomed view painted from the full-size picture.
namespace PictureCanvas {

struct Loaded {
    QImage picture; // Format_RGB32; null when the file could not be shown
    QSize size; // the picture's own size, as its file says
    QString error; // why not, for the error view
    bool Reduced() const { return !picture.isNull() && picture.size() != size; }
};

// Reads the picture file at its own size. A picture whose pixels would take
// more than the image readers' allocation limit is refused before decoding.
// With fitBox (the picture box's size) a JPEG that will be fitted into it is
// decoded straight at about the fitted size instead; its own size stays in
// Loaded::size.
Loaded LoadPicture(const QString& path, const QSize& fitBox = QSize());

// The box-sized canvas: the background, the one-pixel white frame when
// asked, the picture scaled (smoothly) into its fitted place.
QImage BuildCanvas(const QImage& picture, const PictureGeometry::Fit& fit, QRgb background, bool whiteBorder);

// Paints the zoomed view into target (the box's back image): the background,
// the source part of the picture scaled into its place (smoothly or fast),
// and the white outline round it when asked.
void PaintZoomed(QImage& target, const QImage& picture, const PictureGeometry::Zoomed& view, QRgb background,
    bool whiteBorder, bool smooth);

} // namespace PictureCanvas
