#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// The highlight a menu gets when it has no prepared one: each button's box
// outlined in yellow, two pixels wide, on a clear frame.
namespace cv::dvd::ButtonOutline {

// The picture, drawn on a whole frame.
QImage Draw(const QList<QRect>& boxes, QSize frame);
// The same picture written as an 8-bit RGBA PNG. Each outline is drawn on a
// picture of its own size and the rows are put together as they are
// compressed: on a fresh frame-sized picture, and on the copies that the
// general PNG writer makes of it, the memory's first touch costs more than
// the drawing.
bool Write(const QList<QRect>& boxes, QSize frame, const QString& path);

} // namespace cv::dvd::ButtonOutline
