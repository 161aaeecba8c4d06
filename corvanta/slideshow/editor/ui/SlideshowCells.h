#pragma once

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// The pieces the editor draws itself: the transition cell, the colour
// swatch of the options.
namespace slideshow {

// One transition: the group's picture, the group and the variant, and
// "(click here to select)" in grey (left as the pen's colour). An empty
// text draws nothing.
void DrawTransitionCell(const QString& transition, QPainter& painter, const QRect& rect);
// A black-framed swatch 16 pixels wide, 4 pixels in from the cell's edges.
void DrawColorSwatch(QPainter& painter, const QRect& cell, qint32 colour);
QColor FromColorValue(qint32 colour);

} // namespace slideshow
