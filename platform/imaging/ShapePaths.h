#pragma once

#include <QPainterPath>
#include <QRectF>

#include <optional>

// The figures of the shape codes, each as one path that fills its box (the
// parts of an ellipse keep their place in the ellipse that fills the box).
namespace cv::shapes {

// The path of a shape code inside box; nothing for an unknown code.
std::optional<QPainterPath> ShapePath(int code, const QRectF& box);

// Every shape code there is, in code order.
const QList<int>& AllShapeCodes();

} // namespace cv::shapes
