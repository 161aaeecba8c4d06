#pragma once

#include <QPointF>

#include <array>

// The geometry of turning an object by dragging its rotate handle: the box
// and the mouse's starting direction when the drag begins, then on each move
// the turned corners, the handle's place and the angle to show. Canvas
// coordinates (twips); angles run clockwise on the screen from the positive
// x axis. The circle constant is 3.1415 (6.283 a full turn) throughout: the
// angles shown depend on it.
namespace mdlRotate {

struct RotatingBox {
    // Set by the canvas before SetupRotatingBox.
    float BoxWidth = 0;
    float BoxHeight = 0;
    float BoxCenterX = 0;
    float BoxCenterY = 0;
    float HandleSize = 0;
    // Results.
    float HalfDiagonal = 0;
    float CornerAngle = 0; // radians
    float StartAngle = 0; // degrees
    // 0 lower right, 1 lower left, 2 upper left, 3 upper right before turning.
    std::array<QPointF, 4> Corner {};
    float HandleX = 0; // top left of the handle
    float HandleY = 0;
    float DragAngle = 0; // degrees, counter-clockwise turn of the drag
};

// Direction of the vector in degrees, 0 up to but excluding 360, one decimal.
float AngleFromVector(double dx, double dy);
void SetupRotatingBox(RotatingBox& box, float x, float y);
void RotatedBoxCorners(RotatingBox& box, float x, float y);

} // namespace mdlRotate
