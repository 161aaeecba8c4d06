/*
 * Follows a box being turned by dragging. SetupRotatingBox must run first: it stores the half
 * diagonal, the corner angle and the pointer's starting angle. RotatedBoxCorners then derives the
 * drag angle, corners and handle from each new pointer position.
 */
#include "mdlRotate.h"

#include <cmath>

namespace mdlRotate {

namespace {
constexpr double kPi = 3.1415;
constexpr double kTurn = 6.283;
} // namespace

// Answers degrees from 0 to below 360, in tenths, growing from +x towards +y: (0, 5) gives 90, (1,
// -1) gives 315 and a zero vector 0.
float AngleFromVector(double dx, double dy)
{
    double a = dx != 0 ? std::atan(std::abs(dy) / std::abs(dx)) : 0;
    if (dx > 0) {
        if (dy < 0)
            a = kTurn - a;
    } else if (dx < 0) {
        a = dy >= 0 ? kPi - a : a + kPi;
    } else {
        a = dy > 0 ? kPi / 2 : dy < 0 ? 9.4245 / 2 : 0;
    }
    const double t = std::nearbyint(((a - kPi / 2) / kPi * 180 + 90) * 10);
    return float(std::fmod(t, 3600.0) / 10.0);
}

void SetupRotatingBox(RotatingBox& box, float x, float y)
{
    if (box.BoxWidth == 0)
        box.BoxWidth = 1;
    if (box.BoxHeight == 0)
        box.BoxHeight = 1;
    box.HalfDiagonal = float(std::sqrt(double(box.BoxWidth) * box.BoxWidth + double(box.BoxHeight) * box.BoxHeight) / 2);
    // Converted back to radians for the cosines and sines of the corners.
    box.CornerAngle = float(AngleFromVector(box.BoxWidth / 2.0, box.BoxHeight / 2.0) * kTurn / 360);
    box.StartAngle = AngleFromVector(double(x) - box.BoxCenterX, double(y) - box.BoxCenterY);
}

void RotatedBoxCorners(RotatingBox& box, float x, float y)
{
    const float turn = AngleFromVector(double(x) - box.BoxCenterX, double(y) - box.BoxCenterY) - box.StartAngle;
    // The sign is opposite to turn: 90 gives 270, then -90.
    box.DragAngle = 360 - turn;
    if (box.DragAngle > 180)
        box.DragAngle -= 360;
    const double r = kTurn / 360 * turn;
    const double c = box.CornerAngle, R = box.HalfDiagonal;
    const double angles[4] = {c + r, kPi - c + r, r + kPi + c, r - c};
    for (int i = 0; i < 4; ++i)
        box.Corner[size_t(i)] = QPointF(R * std::cos(angles[i]) + box.BoxCenterX, R * std::sin(angles[i]) + box.BoxCenterY);
    box.HandleX = float(box.BoxWidth / 4.0 * std::cos(r) + box.BoxCenterX - box.HandleSize / 2.0);
    box.HandleY = float(box.BoxWidth / 4.0 * std::sin(r) + box.BoxCenterY - box.HandleSize / 2.0);
}

} // namespace mdlRotate
