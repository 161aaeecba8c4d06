#pragma once

// The small shared routines of the windows that ask the GUI application
// (the cursor, the screen). They live with the windows, so that the readers
// and the data model need nothing but QtCore.
namespace sx {

// Nested busy cursor: the wait cursor shows while more ons than offs were
// asked for. Does nothing without a GUI application.
void BusyCursor(bool on);
// The screen's horizontal density is exactly 120 dots per inch; measured once.
bool IsLargeFonts();

} // namespace sx
