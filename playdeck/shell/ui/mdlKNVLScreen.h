#pragma once

class QWidget;

// The player's screen-position procedures.
namespace mdlKNVL {

// The screen position, in pixels, of the top left corner of the control's
// inner area; off-screen positions come back as they are.
int GetScreenX(const QWidget* control);
int GetScreenY(const QWidget* control);

} // namespace mdlKNVL
