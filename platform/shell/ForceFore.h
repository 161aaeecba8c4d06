#pragma once

class QWidget;

namespace ForceFore {

// Brings the window (or the window a widget sits in) to the front, restored
// when it was minimised, and asks the desktop to give it the focus. True when
// it is the active window, or is now shown and not minimised (the desktop may
// still keep the focus elsewhere); False for no window.
bool ForceForeground(QWidget* window);

} // namespace ForceFore
