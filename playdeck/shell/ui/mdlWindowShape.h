#pragma once

class QWidget;

// The player's window shape.
namespace mdlWindowShape {

// Shape 1: the window's current outer size as a rounded rectangle with
// 50 x 50-pixel corner ellipses; any other value gives the window its plain
// rectangle back.
void SetWindowShape(QWidget* window, int shape);

} // namespace mdlWindowShape
